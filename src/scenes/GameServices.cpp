/*
 * Builds the analytics, reminder, advert and save-notice objects in a given scene, and offers a
 * guarded entry that does so in the persistent scene only when a search finds none of them.
 */
#include "scenes/GameServices.h"

#include "ads/TapdaqHandler.h"
#include "ads/TapdaqManager.h"
#include "social/FBAnalyticsManager.h"
#include "platform/widgets/Widget.h"
#include "scenes/SceneAuthoring.h"
#include "social/NotificationTest.h"
#include "ui/SaveNotice.h"

namespace game {

void AuthorGameServices(engine::Scene& scene) {
  engine::GameObject* services = scene.CreateObject("Services");
  services->AddComponent<FBAnalyticsManager>();
  services->AddComponent<NotificationTest>();
  engine::GameObject* ads = scene.CreateObject("Ad Services");
  ads->AddComponent<TapdaqManager>();
  ads->AddComponent<TapdaqHandler>();

  // A failed save, said over whatever scene is showing: a banner at the top, taking no pointer.
  engine::GameObject* overlay = scene.CreateObject("Save Notice Canvas");
  overlay->AddComponent<engine::Widget>()->Stretch();
  // Sits on the canvas, not on the banner, so hiding the banner leaves this component's own object
  // active.
  auto* notice = overlay->AddComponent<SaveNotice>();
  // Middle 330 below the top edge, 190 high: it spans 235 to 425, just under the 220-high top bar.
  engine::GameObject* banner =
      authoring::Panel(overlay, "Save Notice", {0.5f, 1}, {1040, 190}, {0, -330}, engine::Color{0.45f, 0.05f, 0.05f, 0.95f});
  banner->GetComponent<engine::Image>()->pointerTarget = false;
  notice->text = authoring::Label(banner, "Save Notice Text", "", {0.5f, 0.5f}, {1000, 170}, 38);
  notice->banner = banner;
  banner->SetActive(false);
}

bool GameServicesExist() {
  // One hit is enough: a partial set counts as existing and is not topped up.
  return engine::FindObjectOfType<TapdaqHandler>(true) || engine::FindObjectOfType<FBAnalyticsManager>(true) ||
         engine::FindObjectOfType<NotificationTest>(true) || engine::FindObjectOfType<SaveNotice>(true);
}

void EnsureGameServices() {
  if (GameServicesExist()) return;
  // Lives until the function returns, so it spans the whole authoring, including the notice's
  // fields, which are set after its component is added.
  engine::DeferredAwake hold;
  AuthorGameServices(*engine::SceneManager::persistentScene());
}

}  // namespace game
