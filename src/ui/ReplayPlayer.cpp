#include "ui/ReplayPlayer.h"

#include <algorithm>
#include <string>

#include "chaser/EnemyBehavior.h"
#include "core/Constants.h"
#include "gameplay/LevelModelScene.h"
#include "moves/MovesController.h"
#include "core/PreferenceManager.h"
#include "platform/Engine.h"
#include "platform/audio/AudioListener.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Scene.h"
#include "player/PlayerController.h"
#include "ui/AttemptRecorder.h"
#include "ui/UIManager.h"

namespace game {

namespace {

// Relies on the enum's order: any kind numbered up to swipeRight counts as a swipe, so a new
// non-swipe kind must come after it.
bool IsSwipe(ReplayEventKind kind) { return static_cast<int>(kind) <= static_cast<int>(ReplayEventKind::swipeRight); }

void Hide(const engine::Ref<engine::GameObject>& obj) {
  if (obj && obj->activeSelf()) obj->SetActive(false);
}

}  // namespace

ReplayPlayer* ReplayPlayer::Playing() {
  ReplayPlayer* p = engine::FindObjectOfType<ReplayPlayer>();
  return p && p->active() ? p : nullptr;
}

ReplayPlayer::ReplayPlayer() {
  RegisterMethod("Stop", [this] { Stop(); });
}

void ReplayPlayer::Awake() {
  replay_ = ReplaySession::Take(&continueAt_);
  if (!active()) continueAt_.reset();
  if (banner) banner->SetActive(active() && !continuing());
  if (!active()) return;
  if (continuing()) {
    engine::Log::Info("continuing an attempt at level " + std::to_string(replay_->level) + ": " +
                      std::to_string(replay_->events.size()) + " events, up to step " + std::to_string(*continueAt_));
    return;
  }
  if (bannerText) bannerText->SetText("REPLAY \xC2\xB7 LEVEL " + std::to_string(replay_->level));
  engine::Log::Info("watching a replay of level " + std::to_string(replay_->level) + ": " +
                    std::to_string(replay_->events.size()) + " events");
}

void ReplayPlayer::Stop() {
  if (ui) ui->OnHomeBtnPressed();
}

void ReplayPlayer::Start() {
  if (!active()) return;
  const AttemptRecorder* recorder = AttemptRecorder::Find();
  start_ = recorder ? recorder->startStep() : engine::Time::fixedStepCount();
  if (continuing()) {
    // Behind the cover and without a sound, as fast as the steps run.
    if (ui && ui->loadingScreen) ui->loadingScreen->SetActive(true);
    engine::AudioListener::SetVolume(0);
    engine::Engine::RunAheadTo(start_ + *continueAt_);
  }
  if (replay_->exactSteps) {
    for (size_t i = 0; i < replay_->events.size(); ++i)
      engine::Engine::AtFixedStep(this, StepOf(i), [this, i] { PerformAt(i); });
  } else if (!replay_->events.empty()) {
    engine::Engine::AtFixedStep(this, StepOf(0), [this] { PerformAt(0); });
  }
}

uint64_t ReplayPlayer::StepOf(size_t index) const { return start_ + replay_->events[index].step; }

void ReplayPlayer::PerformAt(size_t index) {
  if (!refusal_.empty() || !active()) return;
  if (index != next_) {
    // An earlier swipe still waits for the gate: this event follows it.
    return;
  }
  if (continuing()) {
    // A kept attempt plays exactly as it was played, or not at all.
    std::optional<std::string> why = Impossible(replay_->events[index]);
    if (!why && !Perform(replay_->events[index])) why = "its swipe found the hero not ready";
    if (why) {
      GiveUp("event " + std::to_string(index + 1) + ": " + *why);
      return;
    }
    ++next_;
    return;
  }
  if (std::optional<std::string> why = Impossible(replay_->events[index])) {
    // The rest is not played: from here on it would be no game a player could have played.
    refusal_ = "This replay stops here: " + *why + " (event " + std::to_string(index + 1) +
               "), which cannot happen in play.";
    engine::Log::Info(refusal_);
    if (bannerText) bannerText->SetText("REPLAY STOPPED \xC2\xB7 " + *why);
    return;
  }
  if (!Perform(replay_->events[index])) {
    if (replay_->exactSteps && !waiting_)
      engine::Log::Info("the replay went differently from the recorded attempt at event " + std::to_string(index + 1) +
                        ": its swipe waits for the hero's input gate");
    waiting_ = true;
    engine::Engine::AtFixedStep(this, engine::Time::fixedStepCount() + 1, [this, index] { PerformAt(index); });
    return;
  }
  ++next_;
  const bool wasWaiting = waiting_;
  waiting_ = false;
  if (next_ >= replay_->events.size()) return;
  if (!replay_->exactSteps || wasWaiting) {
    // Sequential play: the next event at its own step, or at once when that has passed.
    const uint64_t at = std::max(StepOf(next_), engine::Time::fixedStepCount() + 1);
    const size_t following = next_;
    if (replay_->exactSteps) {
      // Its own posting is still to come, unless its step has passed.
      if (StepOf(following) > engine::Time::fixedStepCount()) return;
    }
    engine::Engine::AtFixedStep(this, at, [this, following] { PerformAt(following); });
  }
}

std::optional<std::string> ReplayPlayer::Impossible(const ReplayEvent& e) const {
  switch (e.kind) {
    case ReplayEventKind::extraMoves:
      if (Constants::PLAYER_MOVES > 0) return "it adds extra moves while moves are left";
      return std::nullopt;
    case ReplayEventKind::revive: {
      const AttemptStanding standing = StandingNow();
      if (standing != AttemptStanding::trapped && standing != AttemptStanding::caught)
        return "it revives the hero with no trap or catch before";
      return std::nullopt;
    }
    case ReplayEventKind::freeze:
    case ReplayEventKind::slow: {
      const bool shown = ui && ui->freezeButton && ui->freezeButton->gameObject()->activeSelf() && ui->slowMoveButton &&
                         ui->slowMoveButton->gameObject()->activeSelf();
      if (!shown)
        return std::string("it uses ") + (e.kind == ReplayEventKind::freeze ? "a freeze" : "a slow") +
               " while the FREEZE and SLOW buttons are hidden";
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

bool ReplayPlayer::Perform(const ReplayEvent& e) {
  if (IsSwipe(e.kind)) {
    // As a finger would: only through the open input gate.
    if (!hero || !hero->InputGateOpen()) return false;
    // The replay's swipe kinds have the directions' own numbers.
    hero->TakeSwipe(PlayerController::Of(static_cast<SwipeDirection>(static_cast<int>(e.kind))));
    return true;
  }
  if (!ui) return true;
  switch (e.kind) {
    case ReplayEventKind::undo: MovesController::Instance()->UndoMove(); break;
    // The press hides both buttons (until a freeze runs out), the grant follows.
    case ReplayEventKind::freeze:
      ui->PowerUpButtons(false);
      ui->FreezeEnemy({});
      break;
    case ReplayEventKind::slow:
      ui->PowerUpButtons(false);
      ui->SlowEnemy({});
      break;
    case ReplayEventKind::revive:
      // The offer (or, with no advert, the failed screen it led to) gives way to the revive.
      ui->CancelInvoke("InvokeLevelFailed");
      Hide(ui->levelFailedScreen);
      ui->DoRevive({});
      break;
    case ReplayEventKind::extraMoves:
      ui->CancelInvoke("InvokeLevelFailed");
      Hide(ui->levelFailedScreen);
      ui->IncreaseStamina({});
      break;
    default: break;
  }
  return true;
}

void ReplayPlayer::HandOver() {
  const uint32_t step = *continueAt_;
  continueAt_.reset();
  replay_.reset();
  engine::Engine::RunAheadTo(0);
  if (ui && ui->loadingScreen) ui->loadingScreen->SetActive(false);
  engine::AudioListener::SetVolume(static_cast<float>(PreferenceManager::GetSoundStatus()));
  if (AttemptRecorder* recorder = AttemptRecorder::Find()) recorder->TakeOver();
  // As the game was put away: paused, the board in view, until the player resumes (a level in play; an
  // offer or an end screen up waits for its own answer).
  const bool inPlay = ui && ui->HudBtns && ui->HudBtns->activeInHierarchy() && engine::Time::timeScale() > 0;
  if (inPlay) ui->OnPauseBtnPressed();
  engine::Log::Info("the attempt at level " + std::to_string(Constants::CURRENT_LEVEL) + " goes on from step " +
                    std::to_string(step));
}

void ReplayPlayer::GiveUp(const std::string& why) {
  const int level = replay_->level;
  refusal_ = "the attempt did not play again as it was kept (" + why + ")";
  engine::Log::Info("the attempt at level " + std::to_string(level) + " cannot be continued: " + refusal_);
  engine::Engine::RunAheadTo(0);
  engine::AudioListener::SetVolume(static_cast<float>(PreferenceManager::GetSoundStatus()));
  PreferenceManager::SetKeptAttempt("");
  ReplaySession::GiveUp(level, "it went differently when it was played again");
  if (ui) ui->OnHomeBtnPressed();
}

void ReplayPlayer::Update() {
  if (!active()) return;
  if (continuing()) {
    if (hero) hero->isFingureDown = false;
    if (!refusal_.empty() || engine::Time::fixedStepCount() < start_ + *continueAt_) return;
    if (next_ < replay_->events.size()) {
      GiveUp("its events did not all come before the step it was left at");
      return;
    }
    HandOver();
    return;
  }
  // The viewer watches: the hero reads no finger and the HUD's buttons stay away.
  if (hero) hero->isFingureDown = false;
  if (ui && ui->HudBtns && ui->HudBtns->activeSelf()) ui->HudBtns->SetActive(false);
  if (finished() && refusal_.empty() && bannerText)
    bannerText->SetText("REPLAY \xC2\xB7 LEVEL " + std::to_string(replay_->level) + " \xC2\xB7 END");
}

}  // namespace game
