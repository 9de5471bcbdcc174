/*
 * Builds the run's service objects on two parents, social and adverts, and lets a late caller add
 * them only when a lookup finds none.
 */
#include "scenes/GameServices.h"

#include "ads/TapdaqHandler.h"
#include "ads/TapdaqManager.h"
#include "social/FBAnalyticsManager.h"
#include "social/NotificationTest.h"

namespace game {

// Does not check for an existing set, so a second call adds a second pair of objects.
void AuthorGameServices(engine::Scene& scene) {
  engine::GameObject* services = scene.CreateObject("Services");
  services->AddComponent<FBAnalyticsManager>();
  services->AddComponent<NotificationTest>();
  engine::GameObject* ads = scene.CreateObject("Ad Services");
  ads->AddComponent<TapdaqManager>();
  ads->AddComponent<TapdaqHandler>();
}

bool GameServicesExist() {
  // Any one of these three counts as the whole set, so a partial set is not topped up.
  return engine::FindObjectOfType<TapdaqHandler>(true) || engine::FindObjectOfType<FBAnalyticsManager>(true) ||
         engine::FindObjectOfType<NotificationTest>(true);
}

void EnsureGameServices() {
  if (GameServicesExist()) return;
  // Declared before the authoring call so that it lasts until all four components are attached.
  engine::DeferredAwake hold;
  AuthorGameServices(*engine::SceneManager::persistentScene());
}

}  // namespace game
