#include "menu/Splash.h"

#include "menu/ContinueOffer.h"
#include "platform/Scene.h"

namespace game {

void Splash::Start() {
  // The game has just started: its first menu offers to continue an attempt a reload broke off.
  ContinueOffer::OfferAtNextMenu();
  engine::SceneManager::LoadScene(kMenuScene);
}

}  // namespace game
