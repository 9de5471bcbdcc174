#include "ui/UIManager.h"

#include <cmath>
#include <exception>
#include <vector>

#include "ads/AdTypes.h"
#include "ads/TapdaqHandler.h"
#include "ads/TapdaqManager.h"
#include "chaser/EnemyBehavior.h"
#include "core/Constants.h"
#include "daily/DailySession.h"
#include "core/PreferenceManager.h"
#include "core/SoundManager.h"
#include "core/TileManager.h"
#include "moves/LevelSolution.h"
#include "moves/MovesController.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Widget.h"
#include "player/PlayerAnimationController.h"
#include "player/PlayerController.h"
#include "ui/AttemptRecorder.h"
#include "ui/TransitionScale1.h"
#include "ui/RescueOffer.h"
#include "ui/TutorialManager.h"

namespace game {

namespace {

constexpr const char* kMainMenuScene = "MainMenu";

void Play(SoundEffects effect) {
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(effect);
}

void HideSwipeTutorial() {
  if (auto* tutorials = engine::FindObjectOfType<TutorialManager>()) {
    tutorials->EnableTutorial1(false);
    tutorials->EnableTutorial2(false);
  }
}

// When the level ends the hints that were still up (the moves and undo hints, the power-ups overlay)
// close with the swipe tutorial, so that an end screen is the one panel on screen.
void CloseHints(const engine::Ref<engine::GameObject>& movesHint) {
  HideSwipeTutorial();
  if (movesHint) movesHint->SetActive(false);
  if (auto* tutorials = engine::FindObjectOfType<TutorialManager>()) {
    if (tutorials->undoParent) tutorials->undoParent->SetActive(false);
    if (tutorials->powerupsParent) tutorials->powerupsParent->SetActive(false);
  }
}

// The countdown's two formats: "0{min} : {sec}" and, with a single-digit second, "0{min} : 0{sec}".
std::string TimerText(int min, int sec, bool padSeconds) {
  return "0" + std::to_string(min) + " : " + (padSeconds ? "0" : "") + std::to_string(sec);
}

// Minutes component (0..59, signed like the seconds) of a time span of `seconds`.
int MinutesOf(int seconds) { return (seconds / 60) % 60; }

void SetShown(const engine::Ref<engine::GameObject>& obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

}  // namespace

UIManager::UIManager() {
  RegisterMethod("DisableMoveDeduction", [this] { DisableMoveDeduction(); });
  RegisterMethod("ShowLevelComplete", [this] { ShowLevelComplete(); });
  RegisterMethod("InvokeLevelFailed", [this] { InvokeLevelFailed(); });
  RegisterMethod("RestartLevel", [this] { RestartLevel(); });
  RegisterMethod("LoadGameplayScene", [this] { LoadGameplayScene(); });
  RegisterMethod("PreviousLevel", [this] { PreviousLevel(); });
  RegisterMethod("OnPauseBtnPressed", [this] { OnPauseBtnPressed(); });
  RegisterMethod("OnResumeBtnPressed", [this] { OnResumeBtnPressed(); });
  RegisterMethod("OnHomeBtnPressed", [this] { OnHomeBtnPressed(); });
  RegisterMethod("OnLevelDescriptionOkBtn", [this] { OnLevelDescriptionOkBtn(); });
  RegisterMethod("UndoMove", [this] { UndoMove(); });
  RegisterMethod("UndoMoveTutorial", [this] { UndoMoveTutorial(); });
  RegisterMethod("PlayCatchImpact", [this] { PlayCatchImpact(); });
  RegisterRescueMethods();
}

void UIManager::OnEnable() {
  engine::Ref<UIManager> self(this);
  adAvailableSubscription_ = engine::AdService::On(engine::AdEventType::AdAvailable, [self](const engine::AdEvent& e) {
    if (self) self->CheckRewardedAdLoaded(e);
  });
}

void UIManager::OnDisable() {
  if (adAvailableSubscription_ != 0) engine::AdService::Unsubscribe(adAvailableSubscription_);
  adAvailableSubscription_ = 0;
}

void UIManager::Start() {
  TapdaqManager* ads = TapdaqManager::Instance();
  if (!ads->IsRewardedAdReady()) ads->LoadAd(AdTypes::Rewarded);
  if (solutionButton && levelSolution && !levelSolution->HasCompleteSolution()) {
    engine::Log::Info("this level has no complete solution to play; the solution button is hidden");
    solutionButton->gameObject()->SetActive(false);
  }
}

void UIManager::Click() { Play(SoundEffects::BTN_CLICK); }

// [SECTION] moves

void UIManager::UpdateMoves(const std::string& playerMove) {
  try {
    if (moves) moves->SetText("<color=green>" + playerMove + "</color>");
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("moves display not updated: ") + e.what());
  }
  // A counted swipe (the count went down): watch where its slide ends.
  if (Constants::PLAYER_MOVES < Constants::LEVEL_MOVES)
    if (auto* hero = engine::FindObjectOfType<PlayerController>()) {
      watchingSwipe_ = true;
      swipeStart_ = hero->gameObject()->position();
    }
  // Every counted swipe shows its new count here, so the first move spent starts the countdown.
  if (!countdownStarted_ && Constants::TIME_TO_COMPLETE > 0 && Constants::PLAYER_MOVES < Constants::LEVEL_MOVES) {
    countdownStarted_ = true;
    countdown_ = StartRoutine(StartTimer());
  } else if (!countdownStarted_ && timer && Constants::TIME_TO_COMPLETE > 0) {
    // Until then the display shows the whole time limit.
    const int min = MinutesOf(Constants::TIME_TO_COMPLETE);
    const int sec = Constants::TIME_TO_COMPLETE - 60 * min;
    timer->SetText(TimerText(min, sec, sec < 10));
  }
}

void UIManager::PlayMoveDeductionAnimation() {
  if (!moveAnimator) return;
  engine::GameObject* label = moveAnimator.Get();
  // A deduction during the previous one starts afresh: the older motion must not end (and hide) it.
  engine::Tween::Cancel(label);
  auto* widget = label->GetComponent<engine::Widget>();
  if (widget) widget->SetOpacity(1);
  label->SetLocalPosition({133, 4, 0});
  label->SetActive(true);
  // On real time, so that it reads the same at any game speed: it holds its full colour long enough to be
  // read, then fades, while it sinks.
  if (widget) engine::Tween::Fade(widget, 0, kDeductionFade).SetDelay(kDeductionHold).SetIgnoreTimeScale(true);
  engine::Ref<UIManager> self(this);
  engine::Tween::MoveLocalY(label, -110.6f, kDeductionHold + kDeductionFade).SetIgnoreTimeScale(true).OnComplete([self] {
    if (self) self->DisableMoveDeduction();
  });
}

void UIManager::DisableMoveDeduction() {
  if (!moveAnimator) return;
  moveAnimator->SetActive(false);
  if (auto* widget = moveAnimator->GetComponent<engine::Widget>()) engine::Tween::Fade(widget, 1, 0.1f);
}

void UIManager::PlayCatchImpact() {
  lastImpact_ = engine::Time::realtimeAsDouble();
  if (catchSound) catchSound->Play();
  if (!catchFlash) return;
  engine::GameObject* flash = catchFlash.Get();
  engine::Tween::Cancel(flash);
  auto* widget = flash->GetComponent<engine::Widget>();
  if (!widget) return;
  widget->SetOpacity(1);
  flash->SetActive(true);
  engine::Ref<engine::GameObject> flashRef(flash);
  engine::Tween::Fade(widget, 0, kImpactSeconds).SetIgnoreTimeScale(true).OnComplete([flashRef] {
    if (flashRef) flashRef->SetActive(false);
  });
}

void UIManager::PlayBump() {
  lastBump_ = engine::Time::realtimeAsDouble();
  if (bumpSound) bumpSound->Play();
  if (!moves) return;
  // The moves display and its plate knock sideways three times and settle; on real time, so that it
  // shows whatever the game speed.
  std::vector<engine::Ref<engine::GameObject>> shaken{engine::Ref<engine::GameObject>(moves->gameObject())};
  if (engine::GameObject* hud = moves->gameObject()->parent())
    for (engine::GameObject* sibling : hud->children())
      if (sibling->name() == "Moves Plate") shaken.emplace_back(sibling);
  engine::Tween::Value(moves->gameObject(), 0, 1, 0.3f, [shaken](float t) {
    const float x = 14.0f * std::sin(t * 6 * 3.14159265f) * (1 - t);
    for (const auto& o : shaken)
      if (o) o->SetLocalPosition({x, 0, 0});
  }).SetIgnoreTimeScale(true);
}

void UIManager::Update() {
  if (!watchingSwipe_) return;
  auto* hero = engine::FindObjectOfType<PlayerController>();
  if (!hero) {
    watchingSwipe_ = false;
    return;
  }
  if (hero->isMove) return;
  watchingSwipe_ = false;
  // Less than half a cell: it did not leave its cell, only met the wall it stood by.
  const engine::Vec3 d = hero->gameObject()->position() - swipeStart_;
  const auto* board = engine::FindObjectOfType<TileManager>();
  const float half = 0.5f * (board ? board->nodeSpacing : 1.0f);
  if (hero->isAlive && d.x * d.x + d.z * d.z < half * half) PlayBump();
}

// [SECTION] countdown

engine::Routine UIManager::StartTimer() {
  const int total = Constants::TIME_TO_COMPLETE;
  int min = MinutesOf(total);
  int sec = total - 60 * min;
  if (timer) timer->SetText(TimerText(min, sec, sec < 10));
  int i = 0;
  while (i < total) {
    // Two seconds of simulation time (in fixed steps) during which no panel waited for the player's
    // answer: a player reading an offer or a tutorial prompt must not lose the level to the clock behind it.
    for (int64_t counted = 0; counted < engine::Time::StepsOf(2.0);) {
      co_await engine::WaitForFixedSteps(1);
      if (!AnswerPanelUp()) ++counted;
    }
    bool pad = false;
    if (sec <= 0) {
      if (min > 0) --min;
      sec = 59;
    } else {
      --sec;
      if (sec < 10) {
        pad = true;
        if (min <= 0 && timer) {
          timer->color = engine::Color{1, 0, 0, 1};
          if (auto* pulse = timer->gameObject()->GetComponent<TransitionScale1>()) pulse->startTween();
        }
      }
    }
    if (timer) timer->SetText(TimerText(min, sec, pad));
    ++i;
  }
  if (timer) timer->SetText("00 : 00");
  // The clock ends the attempt only if nothing else has (one outcome per attempt).
  auto* player = engine::FindObjectOfType<PlayerController>();
  if (player && !player->ReachOutcome(rules::Outcome::timeUp)) co_return;
  timeUp_ = true;
  ShowLevelFail(2);
  if (player) player->StopPlayer(PlayerAnimationController::AnimationsState::defeated);
  if (auto* chaser = engine::FindObjectOfType<EnemyBehavior>()) chaser->PlayerEscape();
  RestartLevel(Constants::LEVEL_RESTART_TIME);
}

bool UIManager::AnswerPanelUp() const {
  auto up = [](const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); };
  if (up(reviveScreen) || up(StaminaOffer) || up(levelDescriptionBG) || up(movesParent)) return true;
  if (rescueOffer && rescueOffer->shown()) return true;
  if (const TutorialManager* tutorials = engine::FindObjectOfType<TutorialManager>())
    return up(tutorials->solutionParent) || up(tutorials->undoParent) || up(tutorials->powerupsParent);
  return false;
}

std::string UIManager::LossReason() const {
  if (timeUp_) return "Time's up";
  std::string pose;
  if (const auto* animation = engine::FindObjectOfType<PlayerAnimationController>(); animation && animation->anim)
    pose = animation->anim->currentState();
  const auto* chaser = engine::FindObjectOfType<EnemyBehavior>();
  if (pose == "trapDeath") return "Trapped!";
  if (pose == "death" || (chaser && chaser->enemyAttack)) return "Caught!";
  if (Constants::PLAYER_MOVES <= 0) return "Out of moves";
  return "";
}

// [SECTION] HUD and rescue buttons

void UIManager::EnableHudBtns(bool status) { SetShown(HudBtns, status); }

void UIManager::PowerUpButtons(bool value) {
  if (freezeButton) freezeButton->gameObject()->SetActive(value);
  if (slowMoveButton) slowMoveButton->gameObject()->SetActive(value);
}

void UIManager::PowerupBtnsAnimations(bool status) {
  for (const engine::Ref<TransitionScale1>& pulse : {freezeScale, slowScale}) {
    if (!pulse) continue;
    pulse->SetEnabled(status);
    if (!status) pulse->gameObject()->SetLocalScale(pulse->from);
  }
  SetShown(freezeGlare, status);
  SetShown(slowGlare, status);
}

void UIManager::CheckRewardedAdLoaded(const engine::AdEvent& e) {
  if (e.adType == "REWARD_AD" || e.adType == "VIDEO" || e.adType == "INTERSTITIAL") PowerupBtnsAnimations(true);
}

// [SECTION] end screens

void UIManager::InvokeLevelComplete(int delay) {
  // The level is won: its countdown must not run out behind the complete screen and fail it.
  if (countdown_) StopRoutine(countdown_);
  countdown_ = 0;
  // The win is scored now; the complete screen shows the score when it opens.
  if (auto* recorder = AttemptRecorder::Find()) recorder->LevelWon();
  Invoke("ShowLevelComplete", static_cast<float>(delay));
}

void UIManager::ShowLevelComplete() {
  CloseHints(movesParent);
  SetShown(levelCompleteScreen, true);
}

void UIManager::ShowLevelFail(float delay) { Invoke("InvokeLevelFailed", delay); }

void UIManager::InvokeLevelFailed() {
  // The attempt is over: nothing of it is kept for a reload.
  if (auto* recorder = AttemptRecorder::Find()) recorder->AttemptOver();
  CloseHints(movesParent);
  if (failedReason) failedReason->SetText(LossReason());
  Play(SoundEffects::LEVEL_FAILED);
  SetShown(levelFailedScreen, true);
}

// [SECTION] restart and scene loads

void UIManager::RestartLevel(int delay) { Invoke("RestartLevel", static_cast<float>(delay)); }

void UIManager::RestartLevel() {
  engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
  Click();
  SetShown(loadingScreen, true);
  Constants::ENEMY_MOVE = 0;
  Constants::PLAYER_MOVES = 0;
  Invoke("LoadGameplayScene", 1.0f);
}

void UIManager::LoadGameplayScene() { engine::SceneManager::LoadSceneAsync(Constants::GAMEPLAY); }

void UIManager::PreviousLevel() {
  if (DailySession::Active()) return;  // the board of the day has no level before it (its button is hidden)
  if (Constants::CURRENT_LEVEL < 2)
    Constants::CURRENT_LEVEL = Constants::TOTAL_LEVELS;
  else
    Constants::CURRENT_LEVEL -= 1;
  RestartLevel();
}

void UIManager::OnHomeBtnPressed() {
  auto* handler = engine::FindObjectOfType<TapdaqHandler>();
  if (!handler) {
    engine::Log::Error("return home stopped: no advert start-up component (TapdaqHandler) is loaded");
    return;
  }
  handler->CloseMenuAd();
  engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
  Click();
  SetShown(loadingScreen, true);
  engine::SceneManager::LoadSceneAsync(kMainMenuScene);
}

// [SECTION] pause

void UIManager::OnPauseBtnPressed() {
  Click();
  engine::AudioListener::SetVolume(0);
  engine::Time::SetTimeScale(0);
  SetShown(pauseScreen, true);
}

void UIManager::OnResumeBtnPressed() {
  engine::AudioListener::SetVolume(static_cast<float>(PreferenceManager::GetSoundStatus()));
  Click();
  engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
  SetShown(pauseScreen, false);
}

// [SECTION] level description and undo

void UIManager::OnLevelDescriptionOkBtn() {
  Click();
  if (Constants::CURRENT_LEVEL == 1 && PreferenceManager::GetSwipeTutorialStatus() == 0) {
    if (auto* tutorials = engine::FindObjectOfType<TutorialManager>()) tutorials->EnableTutorial1(true);
  }
  SetShown(levelDescriptionBG, false);
  if (levelDescriptionText) levelDescriptionText->SetText("");
}

void UIManager::UndoMove() {
  Click();
  if (auto* recorder = AttemptRecorder::Find()) recorder->Note(ReplayEventKind::undo);
  MovesController::Instance()->UndoMove();
}

void UIManager::UndoMoveTutorial() {
  Click();
  if (auto* recorder = AttemptRecorder::Find()) recorder->Note(ReplayEventKind::undo, 1.5f);
  MovesController::Instance()->Invoke("UndoMove", 1.5f);
}

// [SECTION] offers (timed routines started by the outcome that asks for them)

// With no delay the offer changes at once (a routine's wait is whole fixed steps, and none run while an
// advert holds the game still).
engine::Routine UIManager::UpdateReviveScreen(bool status, float delay) {
  if (delay > 0) co_await engine::WaitForSeconds(delay);
  if (status) CloseHints(movesParent);
  if (status && reviveReason) reviveReason->SetText(LossReason());
  SetShown(reviveScreen, status);
}

engine::Routine UIManager::UpdateStaminaOffer(bool status, float delay) {
  if (delay > 0) co_await engine::WaitForSeconds(delay);
  const int amount = ExtraMovesAmount();
  if (movesToAdd) movesToAdd->SetText(std::to_string(amount));
  if (movesToAddCaption) movesToAddCaption->SetText(amount == 1 ? "extra move" : "extra moves");
  if (status) CloseHints(movesParent);
  if (status && staminaReason) staminaReason->SetText(LossReason());
  SetShown(StaminaOffer, status);
}

}  // namespace game
