#include "menu/Splash.h"

#include "menu/ContinueOffer.h"
#include "platform/Scene.h"

namespace game {

void Splash::Start() {
  // The game has just started: its first menu offers to continue an attempt a reload broke off.
  ContinueOffer::OfferAtNextMenu();
  StartRoutine(ShowTitle());
}

engine::Routine Splash::ShowTitle() {
  // Real time: the card stands as long whatever the game speed (and the speed is not yet the game's).
  co_await engine::WaitForSecondsRealtime(kTitleSeconds);
  engine::SceneManager::LoadScene(kMenuScene);
}

}  // namespace game
