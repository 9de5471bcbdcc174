// TapdaqHandler: starts the advert service once, and hides the menu's promotion object on request.
#include "ads/TapdaqHandler.h"

#include "ads/TapdaqManager.h"
#include "platform/GameObject.h"

namespace game {

TapdaqHandler::TapdaqHandler() {
  RegisterMethod("CloseMenuAd", [this] { CloseMenuAd(); });
  RegisterMethod("RequestAd", [this] { RequestAd(); });
}

void TapdaqHandler::Awake() {
  gameObject()->DontDestroyOnLoad();
  // Looked up first so that the wrapper is active and subscribed before the service starts.
  TapdaqManager* manager = TapdaqManager::Instance();
  manager->InitTapdaq(AdAvailableDelegate(this, &TapdaqHandler::OnAdAvailable),
                      TapdaqReadyDelegate(this, &TapdaqHandler::OnTapdaqReady));
}

void TapdaqHandler::CloseMenuAd() {
  if (engine::GameObject* o = mainMenuCPObject.Get()) o->SetActive(false);
}

void TapdaqHandler::RequestAd() { TapdaqManager::Instance()->LoadAd(AdTypes::Video); }

void TapdaqHandler::OnAdAvailable(AdTypes, AdSizes) {}

void TapdaqHandler::OnTapdaqReady() {}

}  // namespace game
