#include "ui/DailyCheckRun.h"

#include <cstdio>

#include "core/Constants.h"
#include "daily/DailySession.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "player/PlayerController.h"

namespace game {

void DailyCheckRun::Start() {
  making_ = Constants::CURRENT_LEVEL == DailySession::kLevelNumber && DailySession::State() == DailyState::making;
  running_ = DailySession::Active() && DailySession::State() == DailyState::checking && hero;
  if (cover) cover->SetActive(making_ || running_);
}

void DailyCheckRun::Update() {
  if (making_) {
    // One seed a frame, so that the cover is drawn and says how far it has got.
    DailySession::Step();
    if (coverText) {
      char text[80];
      std::snprintf(text, sizeof text, "Checking today's board\xE2\x80\xA6\n%d board%s tried", DailySession::SeedsTried(),
                    DailySession::SeedsTried() == 1 ? "" : "s");
      coverText->SetText(text);
    }
    if (DailySession::State() == DailyState::making) return;
    making_ = false;
    engine::SceneManager::LoadSceneAsync(Constants::GAMEPLAY);  // to check the board, or to say why there is none
    return;
  }
  if (!running_) return;
  engine::Time::SetTimeScale(kCheckSpeed);
  hero->isFingureDown = false;
  const rules::Outcome outcome = hero->outcome();
  if (outcome == rules::Outcome::won) return Verdict(true, "wins");
  if (outcome != rules::Outcome::none) {
    Verdict(false, outcome == rules::Outcome::trapped  ? "runs into a trap"
                   : outcome == rules::Outcome::caught ? "is caught"
                                                       : "runs out of moves");
    return;
  }
  const std::vector<SwipeDirection>& line = DailySession::Info()->board.line;
  if (posted_ || !hero->InputGateOpen()) return;
  if (next_ >= line.size()) return Verdict(false, "comes to rest short of the exit");
  posted_ = true;
  const SwipeDirection swipe = line[next_];
  engine::Engine::AtFixedStep(this, engine::Time::fixedStepCount() + 1, [this, swipe] {
    posted_ = false;
    if (!hero || !hero->InputGateOpen()) return;  // tried again at the next frame
    hero->TakeSwipe(PlayerController::Of(swipe));
    ++next_;
  });
}

void DailyCheckRun::Verdict(bool won, const char* why) {
  running_ = false;
  if (won) DailySession::ReplayWon();
  else DailySession::ReplayFailed(why);
  // The board to play, the next board to check, or (none left) the scene's error screen.
  engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
  engine::SceneManager::LoadSceneAsync(Constants::GAMEPLAY);
}

}  // namespace game
