// StaminaPanel: the watch-advert or retry choice, and the retry.
#include "ui/StaminaPanel.h"

#include "ads/TapdaqHandler.h"
#include "ads/TapdaqManager.h"
#include "platform/Scene.h"
#include "ui/UIManager.h"

namespace game {

StaminaPanel::StaminaPanel() { RegisterMethod("RetryLevelEvent", [this] { RetryLevelEvent(); }); }

void StaminaPanel::OnEnable() {
  UiManager = engine::FindObjectOfType<UIManager>();
  counter = kCounterValue;
  const TapdaqManager* ads = TapdaqManager::Instance();
  const bool anyAdvert = ads->IsRewardedAdLoaded || ads->IsVideoAdLoaded || ads->IsInterstitialAdLoaded;
  if (watchVideoBtn) watchVideoBtn->SetActive(anyAdvert);
  if (retryBtn) retryBtn->SetActive(!anyAdvert);
  for (auto& part : advertParts)
    if (part) part->SetActive(anyAdvert);
  for (auto& part : retryParts)
    if (part) part->SetActive(!anyAdvert);
  if (title) title->SetText(anyAdvert ? kAdvertTitle : kRetryTitle);
}

void StaminaPanel::RetryLevelEvent() {
  // The start-up component lives in the first scene of the run; a game started straight into a level
  // has none, and the retry goes on without it.
  if (auto* handler = engine::FindObjectOfType<TapdaqHandler>()) handler->CloseMenuAd();
  if (UiManager) UiManager->RestartLevel();
}

}  // namespace game
