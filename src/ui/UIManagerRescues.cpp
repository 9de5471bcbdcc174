// UIManager's rescue offers: the five rescues the game gives for watching an advert — a revive after a
// trap or a catch, extra moves (stamina) when the budget is spent, freezing the chaser, slowing it, and
// playing the level's solution.
//
// Every request takes the same three steps down the advert kinds: a rewarded video when the wrapper has
// one ready (the rescue is then granted by the reward handler, when the service confirms the reward —
// except the revive, granted at once whatever the viewer does); else a plain video, else an interstitial,
// each granting the rescue in the same call, right after the show request. Those grants run while the
// advert is on screen and the simulation stands still, so the delays they start (the visual burst, the
// solution's start) run on once the advert has closed. With no advert of any kind loaded the notice
// "no advert available" is shown for a few seconds, a second request restarting its time; the revive
// shows nothing and does nothing then.
//
// Freeze and slow first ask the rules model whether the attempt would still have a win after the grant
// (when it has one now); one that would take the win away is refused with a message, before any advert,
// and nothing is sold. This is the one rescue flow that does not follow the common pattern, on purpose: a
// rescue must never leave the player worse off than declining it.
#include <functional>
#include <utility>

#include "ads/AdTypes.h"
#include "ads/RewardUserDelegate.h"
#include "ads/TapdaqManager.h"
#include "chaser/DetectPlayerAndAttack.h"
#include "chaser/EnemyBehavior.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/ParticleSystemManager.h"
#include "core/ReplayCheck.h"
#include "core/SoundManager.h"
#include "moves/LevelSolution.h"
#include "moves/MovesController.h"
#include "platform/Log.h"
#include "platform/PlainText.h"
#include "platform/Scene.h"
#include "player/PlayerController.h"
#include "powerups/FreezeEnemyPowerUp.h"
#include "powerups/SlowSpeedPowerUp.h"
#include "ui/AdviceDisplay.h"
#include "ui/PlayAdvisor.h"
#include "ui/RescueOffer.h"
#include "ui/AttemptRecorder.h"
#include "ui/UIManager.h"

namespace game {

namespace {

// Seconds the no-advert notice stays up after a request.
constexpr float kNoticeTime = 5;
constexpr float kStaminaNoticeTime = 6;
// Seconds (simulation time) from a revive or extra-moves grant to its visual burst, and how long the
// burst shows.
constexpr float kBurstDelay = 3;
constexpr float kBurstTime = 10;
// Moves a revive gives back.
constexpr float kReviveMoves = ReplayCheck::kReviveMoves;

void Play(SoundEffects effect) {
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(effect);
}

std::string MovesText(float moves) { return engine::NumberText(moves); }

// The chaser's detection volume, switched off while a revive is being prepared so that the characters
// put back in place cannot be caught on the way.
void EnableDetection(bool on) {
  DetectPlayerAndAttack* detection = GameManager::Instance()->detectPlayerAndAttack.Get();
  if (!detection) detection = engine::FindObjectOfType<DetectPlayerAndAttack>(true);
  if (detection && detection->enemyDetectionCollider) detection->enemyDetectionCollider->SetEnabled(on);
}

// The advert step of a request. What the wrapper reports decides the path:
//   a rewarded video ready  -> prepare, show it with `handler`, then `afterRewarded`;
//   a plain video loaded    -> prepare, show it, grant;
//   an interstitial loaded  -> prepare, show it, grant;
//   nothing                 -> false (the caller shows the notice, or does nothing).
using Step = std::function<void()>;

bool OfferAdvert(const Step& prepareRewarded, RewardUserDelegate handler, const Step& afterRewarded,
                 const Step& prepareOther, const Step& grant) {
  TapdaqManager* ads = TapdaqManager::Instance();
  if (ads->IsRewardedAdReady()) {
    prepareRewarded();
    ads->ShowRewardedVideo(std::move(handler));
    afterRewarded();
    return true;
  }
  if (ads->IsVideoAdLoaded) {
    prepareOther();
    ads->ShowVideo();
    grant();
    return true;
  }
  if (ads->IsInterstitialAdLoaded) {
    prepareOther();
    ads->ShowInterstitial();
    grant();
    return true;
  }
  return false;
}

const Step kNothing = [] {};

}  // namespace

int UIManager::ExtraMovesAmount() {
  // The one formula, which the replay check also uses to follow a recorded attempt's budget.
  return ExtraMovesFor(Constants::LEVEL_MOVES, Constants::STAMINA_PERCENTAGE_TO_INCREASE);
}

void UIManager::RegisterRescueMethods() {
  RegisterMethod("ShowRadToRevive", [this] { ShowRadToRevive(); });
  RegisterMethod("ShowParticleEffects", [this] { ShowParticleEffects(); });
  RegisterMethod("WatchRadToIncreaseStamina", [this] { WatchRadToIncreaseStamina(); });
  RegisterMethod("OfferFreeze", [this] { OfferFreeze(); });
  RegisterMethod("OfferSlow", [this] { OfferSlow(); });
  RegisterMethod("OfferSolution", [this] { OfferSolution(); });
  RegisterMethod("ShowRadToFreezeEnemy", [this] { ShowRadToFreezeEnemy(); });
  RegisterMethod("SowRadToSlowEnemy", [this] { SowRadToSlowEnemy(); });
  RegisterMethod("ShowLevelSolutions", [this] { ShowLevelSolutions(); });
  RegisterMethod("DisableNoAdAvailable", [this] { DisableNoAdAvailable(); });
  RegisterMethod("ShowRadToHint", [this] { ShowRadToHint(); });
  RegisterMethod("OnReviveScreenCancelBtnPressed", [this] { OnReviveScreenCancelBtnPressed(); });
  RegisterMethod("OnStaminaScreenCancelBtnPressed", [this] { OnStaminaScreenCancelBtnPressed(); });
  RegisterMethod("DisableSolutionText", [this] { DisableSolutionText(); });
  RegisterMethod("FreezeEnemy_IOS", [this] { FreezeEnemy_IOS(); });
  RegisterMethod("SlowEnemy_IOS", [this] { SlowEnemy_IOS(); });
  RegisterMethod("IncreaseStamina_IOS", [this] { IncreaseStamina_IOS(); });
  RegisterMethod("ShowLevelSolutions_IOS", [this] { ShowLevelSolutions_IOS(); });
}

namespace {

constexpr const char* kNoAdText = "No video available right now. Try again later.";

}  // namespace

void UIManager::ShowNoAdAvailable(float seconds) {
  if (noAdAvailableText) noAdAvailableText->SetText(kNoAdText);
  if (noAdAvailable && noAdAvailable->activeSelf()) CancelInvoke("DisableNoAdAvailable");
  if (noAdAvailable) noAdAvailable->SetActive(true);
  Invoke("DisableNoAdAvailable", seconds);
}

void UIManager::ShowRescueRefused(const std::string& text) {
  // Where the rescue was asked for on its card, the card says so in place of its question.
  if (rescueOffer) {
    rescueOffer->ShowRescueRefusal(text);
    return;
  }
  if (noAdAvailable && noAdAvailable->activeSelf()) CancelInvoke("DisableNoAdAvailable");
  if (noAdAvailableText) noAdAvailableText->SetText(text);
  if (noAdAvailable) noAdAvailable->SetActive(true);
  Invoke("DisableNoAdAvailable", kNoticeTime);
}

bool UIManager::RefuseRescueThatTakesTheWin(bool freeze) {
  PlayAdvisor* advisor = PlayAdvisor::Find();
  if (!advisor || !advisor->ready()) return false;
  const PlayAdvisor::RescueCheck check =
      advisor->CheckRescue(freeze ? PlayAdvisor::Rescue::freeze : PlayAdvisor::Rescue::slow);
  // Past the search's cap the game cannot tell: offered as usual.
  if (check != PlayAdvisor::RescueCheck::takesTheWinAway) return false;
  engine::Log::Info(std::string(freeze ? "freeze" : "slow") + " not offered: it would leave this attempt no win");
  ShowRescueRefused(freeze ? "Freezing Morvath now would leave no way to win. Not offered: no advert."
                           : "Slowing Morvath now would leave no way to win. Not offered: no advert.");
  return true;
}

void UIManager::DisableNoAdAvailable() {
  if (noAdAvailable) noAdAvailable->SetActive(false);
}

// --- revive

void UIManager::ShowRadToRevive() {
  Play(SoundEffects::BTN_CLICK);
  auto prepare = [this] {
    EnableDetection(false);
    // The countdown and any other routine of the controller; the offer's own showing routine belongs to
    // the character that started it and has already run.
    StopAllRoutines();
  };
  // The revive is granted at once on every path: after a rewarded video whatever the viewer does, since
  // its handler does nothing.
  OfferAdvert(prepare, RewardUserDelegate(this, &UIManager::DoRevive_IOS), [this] { DoRevive({}); }, kNothing,
              [this] { DoRevive({}); });
}

void UIManager::DoRevive_IOS(const engine::AdReward&) {}

void UIManager::DoRevive(const engine::AdReward&) {
  if (auto* recorder = AttemptRecorder::Find()) recorder->Note(ReplayEventKind::revive);
  StartRoutine(UpdateReviveScreen(false, 0));
  ResetCharacters();
  Invoke("ShowParticleEffects", kBurstDelay);
  Constants::PLAYER_MOVES += kReviveMoves;
  Constants::LEVEL_MOVES += kReviveMoves;
  EnableHudBtns(true);
  UpdateMoves(MovesText(Constants::PLAYER_MOVES));
  Play(SoundEffects::REVIVE);
  Play(SoundEffects::GAME_PLAY);
  EnableDetection(true);
  TapdaqManager::Instance()->LoadAd(AdTypes::Rewarded);
}

void UIManager::ResetCharacters() {
  MovesController::Instance()->MoveCharactersToLastPosition();
  GameManager* gm = GameManager::Instance();
  if (gm->playerController) gm->playerController->ResetPlayer();
  if (gm->enemyBehavior) gm->enemyBehavior->ResetEnemy();
}

void UIManager::ShowParticleEffects() {
  if (!ParticleSystemManager::Instance) return;
  ParticleSystemManager::Instance->PlayEffect(ParticleEffects::Magic_Pillar_Blast, kBurstTime);
  ParticleSystemManager::Instance->PlayEffect(ParticleEffects::Magic_Buff, kBurstTime);
}

void UIManager::OnReviveScreenCancelBtnPressed() {
  if (reviveScreen) reviveScreen->SetActive(false);
  ShowLevelFail(1);
}

// --- extra moves

void UIManager::WatchRadToIncreaseStamina() {
  Play(SoundEffects::BTN_CLICK);
  if (!OfferAdvert(kNothing, RewardUserDelegate(this, &UIManager::IncreaseStamina), kNothing, kNothing,
                   [this] { IncreaseStamina({}); }))
    ShowNoAdAvailable(kStaminaNoticeTime);
}

void UIManager::IncreaseStamina(const engine::AdReward&) {
  if (auto* recorder = AttemptRecorder::Find()) recorder->Note(ReplayEventKind::extraMoves);
  StartRoutine(UpdateStaminaOffer(false, 0));
  GameManager* gm = GameManager::Instance();
  if (gm->playerController) gm->playerController->ResetPlayer();
  if (gm->enemyBehavior) gm->enemyBehavior->ResetEnemy();
  // The amount the offer showed: the offer wrote it from the same budget.
  const int amount = ExtraMovesAmount();
  Constants::LEVEL_MOVES += static_cast<float>(amount);
  Constants::PLAYER_MOVES += static_cast<float>(amount);
  Invoke("ShowParticleEffects", kBurstDelay);
  Play(SoundEffects::STAMINA_INCREASE);
  Play(SoundEffects::GAME_PLAY);
  UpdateMoves(MovesText(Constants::PLAYER_MOVES));
  TapdaqManager::Instance()->LoadAd(AdTypes::Rewarded);
}

void UIManager::IncreaseStamina_IOS() { IncreaseStamina({}); }

void UIManager::OnStaminaScreenCancelBtnPressed() {
  if (StaminaOffer) StaminaOffer->SetActive(false);
  ShowLevelFail(1);
}

// --- the cards before the freeze, slow and solution adverts

void UIManager::OfferFreeze() {
  if (!rescueOffer) return ShowRadToFreezeEnemy();
  Play(SoundEffects::BTN_CLICK);
  rescueOffer->Show(RescueKind::freeze);
  // A freeze that would take the attempt's last win away: the card says so instead, with no WATCH.
  RefuseRescueThatTakesTheWin(true);
}

void UIManager::OfferSlow() {
  if (!rescueOffer) return SowRadToSlowEnemy();
  Play(SoundEffects::BTN_CLICK);
  rescueOffer->Show(RescueKind::slow);
  RefuseRescueThatTakesTheWin(false);
}

void UIManager::OfferSolution() {
  if (!rescueOffer) return ShowLevelSolutions();
  Play(SoundEffects::BTN_CLICK);
  rescueOffer->Show(RescueKind::solution);
}

// --- freeze and slow-down

void UIManager::ShowRadToFreezeEnemy() {
  Play(SoundEffects::BTN_CLICK);
  // Before any advert: a freeze that takes the last win away is not sold.
  if (RefuseRescueThatTakesTheWin(true)) return;
  auto hideButtons = [this] { PowerUpButtons(false); };
  if (!OfferAdvert(hideButtons, RewardUserDelegate(this, &UIManager::FreezeEnemy), kNothing, hideButtons,
                   [this] { FreezeEnemy({}); }))
    ShowNoAdAvailable(kNoticeTime);
}

void UIManager::FreezeEnemy(const engine::AdReward&) {
  if (auto* recorder = AttemptRecorder::Find()) recorder->Note(ReplayEventKind::freeze);
  if (auto* freeze = engine::FindObjectOfType<FreezeEnemyPowerUp>()) freeze->PerformAction();
  else engine::Log::Error("FreezeEnemy: the scene has no active FreezeEnemyPowerUp; the chaser is not frozen");
  PowerupBtnsAnimations(false);
  TapdaqManager::Instance()->LoadAd(AdTypes::Rewarded);
}

void UIManager::FreezeEnemy_IOS() { FreezeEnemy({}); }

void UIManager::SowRadToSlowEnemy() {
  Play(SoundEffects::BTN_CLICK);
  // Before any advert: a slow that takes the last win away (a second slow can leave Morvath standing
  // for good in the only way out) is not sold.
  if (RefuseRescueThatTakesTheWin(false)) return;
  auto hideButtons = [this] { PowerUpButtons(false); };
  if (!OfferAdvert(hideButtons, RewardUserDelegate(this, &UIManager::SlowEnemy), kNothing, hideButtons,
                   [this] { SlowEnemy({}); }))
    ShowNoAdAvailable(kNoticeTime);
}

void UIManager::SlowEnemy(const engine::AdReward&) {
  if (auto* recorder = AttemptRecorder::Find()) recorder->Note(ReplayEventKind::slow);
  if (auto* slow = engine::FindObjectOfType<SlowSpeedPowerUp>()) slow->PerformAction();
  else engine::Log::Error("SlowEnemy: the scene has no active SlowSpeedPowerUp; the chaser is not slowed");
  PowerupBtnsAnimations(false);
  TapdaqManager::Instance()->LoadAd(AdTypes::Rewarded);
}

void UIManager::SlowEnemy_IOS() { SlowEnemy({}); }

// --- the hint

void UIManager::ShowRadToHint() {
  Play(SoundEffects::BTN_CLICK);
  AdviceDisplay* display = AdviceDisplay::Find();
  if (!display) {
    engine::Log::Error("ShowRadToHint: the scene has no advice display; no hint is shown");
    return;
  }
  // The first hint of the attempt is free, as is asking while a turn is still under way or with no moves
  // left (there is no swipe to hint then).
  if (display->NextHintFree() || !engine::FindObjectOfType<PlayAdvisor>() || !PlayAdvisor::Find()->Now() ||
      Constants::PLAYER_MOVES <= 0) {
    display->ShowHint();
    return;
  }
  if (!OfferAdvert(kNothing, RewardUserDelegate(this, &UIManager::ShowHint), kNothing, kNothing,
                   [this] { ShowHint({}); }))
    ShowNoAdAvailable(kNoticeTime);
}

void UIManager::ShowHint(const engine::AdReward&) {
  if (AdviceDisplay* display = AdviceDisplay::Find()) display->ShowHint();
  TapdaqManager::Instance()->LoadAd(AdTypes::Rewarded);
}

// --- the level's solution

void UIManager::ShowLevelSolutions() {
  // The one request without a click.
  void (UIManager::*grantWithReward)(const engine::AdReward&) = &UIManager::ShowLevelSolutions;
  if (!OfferAdvert(kNothing, RewardUserDelegate(this, grantWithReward), kNothing, kNothing,
                   [this] { ShowLevelSolutions(engine::AdReward{}); }))
    ShowNoAdAvailable(kNoticeTime);
}

void UIManager::ShowLevelSolutions(const engine::AdReward&) {
  if (levelSolution) levelSolution->DoSolution();
  else engine::Log::Error("ShowLevelSolutions: the controller has no level solution; nothing is played");
}

void UIManager::ShowLevelSolutions_IOS() { ShowLevelSolutions(engine::AdReward{}); }

void UIManager::DisableSolutionText() {
  if (solutionText) solutionText->SetActive(false);
}

}  // namespace game
