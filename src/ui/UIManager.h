// UIManager: the gameplay HUD and the level flow around the board.
//
// It shows the moves left and the floating "-1" after each counted swipe, runs the level's countdown,
// pauses and resumes the game (the listener volume with it), restarts the level, steps back a level or
// returns home through the loading screen, opens the level-complete and level-failed screens after the
// delays the outcomes ask for, forwards the undo buttons to the move history, and shows, hides and pulses
// the freeze and slow rescue buttons. The rescue offers themselves (revive, extra moves, freeze, slow,
// solution) live in UIManagerRescues.cpp, declared in the block marked below.
//
// Delays and waits here are simulation seconds: at the game speed of 3 one second lasts a third of a real
// second, and at time scale 0 (pause, an advert on screen) they stand still.
//
// The countdown. A level whose time limit (Constants::TIME_TO_COMPLETE) is above 0 starts its countdown
// at the first counted swipe of the attempt, so the player can study the board first; a level whose limit
// is 0 never runs one. The display counts down one second per 2 s of simulation time, turns red once the
// minutes are gone and the seconds are a single digit (pulsing on each such step), and at its end the
// failed screen follows 2 s later and the level restarts by itself 8 s later. The countdown holds while a
// panel waits for the player's answer (an offer, a tutorial prompt), so waiting on the free solution or a
// revive never loses the level to the clock.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/services/AdService.h"
#include "platform/audio/AudioSource.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace game {

class LevelSolution;
class RescueOffer;
class TransitionScale1;

class UIManager : public engine::Component {
 public:
  // --- scene widgets, in the order the scenes author them
  // The group of HUD buttons, shown and hidden as a whole.
  engine::Ref<engine::GameObject> HudBtns;
  // Glows behind the freeze and slow rescue buttons while their pulse is on.
  engine::Ref<engine::GameObject> freezeGlare;
  engine::Ref<engine::GameObject> slowGlare;
  // The one-time moves hint (level 2).
  engine::Ref<engine::GameObject> movesParent;
  // How many moves the extra-moves offer adds.
  engine::Ref<engine::Text> movesToAdd;
  // The moves bar (decoration; nothing drives it).
  engine::Ref<engine::Image> movesBar;
  // The notice that no advert is available, and its text (which also says why a rescue is refused).
  engine::Ref<engine::GameObject> noAdAvailable;
  engine::Ref<engine::Text> noAdAvailableText;
  // The floating move-deduction label.
  engine::Ref<engine::GameObject> moveAnimator;
  // The moves display.
  engine::Ref<engine::Text> moves;
  // The countdown display; carries a TransitionScale1 pulse.
  engine::Ref<engine::Text> timer;
  // The failed screen's text (nothing drives it).
  engine::Ref<engine::Text> levelFail;
  // Introduction text (level 1).
  engine::Ref<engine::Text> levelDescriptionText;
  // The revive offer and the extra-moves offer.
  engine::Ref<engine::GameObject> reviveScreen;
  engine::Ref<engine::GameObject> StaminaOffer;
  // The solution player.
  engine::Ref<LevelSolution> levelSolution;
  // The end screens, the pause panel, the rate-us popup and the loading cover.
  engine::Ref<engine::GameObject> levelCompleteScreen;
  engine::Ref<engine::GameObject> levelFailedScreen;
  engine::Ref<engine::GameObject> pauseScreen;
  engine::Ref<engine::GameObject> RateUsPopup;
  engine::Ref<engine::GameObject> loadingScreen;
  // Introduction panel (level 1).
  engine::Ref<engine::GameObject> levelDescriptionBG;
  // The pulses on the freeze and slow rescue buttons.
  engine::Ref<TransitionScale1> freezeScale;
  engine::Ref<TransitionScale1> slowScale;
  // The solution hint text.
  engine::Ref<engine::GameObject> solutionText;
  // The freeze and slow rescue buttons.
  engine::Ref<engine::Button> freezeButton;
  engine::Ref<engine::Button> slowMoveButton;
  // The solution rescue button; hidden at start when the level has no complete solution to play.
  engine::Ref<engine::Button> solutionButton;

  // Why the attempt was lost, under the titles of the revive offer, the extra-moves offer and the failed
  // screen; and the words after the number of extra moves ("extra move" or "extra moves").
  engine::Ref<engine::Text> reviveReason;
  engine::Ref<engine::Text> staminaReason;
  engine::Ref<engine::Text> failedReason;
  engine::Ref<engine::Text> movesToAddCaption;

  // The card that says what an advert buys before the freeze, slow and solution rescues.
  engine::Ref<RescueOffer> rescueOffer;

  // The knock of a swipe that goes nowhere.
  engine::Ref<engine::AudioSource> bumpSound;
  // A catch's impact: a flash over the whole window and its thud.
  engine::Ref<engine::GameObject> catchFlash;
  engine::Ref<engine::AudioSource> catchSound;

  UIManager();

  // Subscribes CheckRewardedAdLoaded to the advert service's advert-available event; OnDisable removes it.
  void OnEnable() override;
  void OnDisable() override;
  // Asks the ad wrapper for a rewarded video unless one is ready, and hides the solution button when the
  // level's solution cannot be played. The scene creates the level spawner first, so the level is built
  // by then.
  void Start() override;

  // --- moves
  // Shows `playerMove` in green in the moves display. Never fails: on any problem the display keeps its
  // previous text. The first time a move has been spent (every counted swipe shows the new count here)
  // it also starts the countdown.
  void UpdateMoves(const std::string& playerMove);
  // The floating "-1": put at (133, 4, 0), it drops to local height −110.6 over kDeductionHold +
  // kDeductionFade real seconds, at full strength for the first kDeductionHold and fading out over the
  // rest; then DisableMoveDeduction. A deduction during the previous one starts the label afresh.
  void PlayMoveDeductionAnimation();
  static constexpr float kDeductionHold = 0.6f;
  static constexpr float kDeductionFade = 0.35f;
  // Hides the label and fades it back to opaque over 0.1 s, ready for the next deduction.
  void DisableMoveDeduction();

  // A short bump, heard and seen (the board's camera gives a little shake and the moves plate shakes), for
  // a swipe that spends nothing or runs straight into a wall: the player learns that the swipe was read.
  void PlayBump();
  // Real time of the last bump, or a negative number before the first.
  double lastBumpTime() const { return lastBump_; }
  // The impact of a catch, as Morvath's pounce lands: a flash over the window that fades in half a
  // second, a hard shake of the board's camera and a thud. Presentation only.
  void PlayCatchImpact();
  // Real time of the last catch's impact, or a negative number before the first.
  double lastImpactTime() const { return lastImpact_; }
  static constexpr float kImpactSeconds = 0.5f;
  // Watches a counted swipe: when the hero comes to rest where it set off, it ran straight into a wall.
  void Update() override;

  // --- countdown
  // The countdown routine (started on this component; see the header comment).
  engine::Routine StartTimer();
  // Whether this attempt's countdown has been started.
  bool countdownStarted() const { return countdownStarted_; }
  // Whether a panel that waits for the player's answer is up: the revive or extra-moves offer, the card of
  // a freeze, slow or solution rescue, the level description, the moves hint, or the solution, undo or
  // power-ups tutorial. The countdown holds while one is.
  bool AnswerPanelUp() const;
  // Why this attempt was lost: "Time's up", "Trapped!", "Caught!" or "Out of moves"; empty while it is not.
  std::string LossReason() const;

  // --- HUD and rescue buttons
  void EnableHudBtns(bool status);
  // Shows or hides the freeze and slow buttons together.
  void PowerUpButtons(bool value);
  // Turns both pulses and glows on or off; off also puts each button at its pulse's rest scale at once.
  void PowerupBtnsAnimations(bool status);
  // The advert-available event: "REWARD_AD", "VIDEO" or "INTERSTITIAL" turns the pulses on; any other
  // kind changes nothing.
  void CheckRewardedAdLoaded(const engine::AdEvent& e);

  // --- end screens
  // Schedules ShowLevelComplete after `delay` seconds.
  void InvokeLevelComplete(int delay);
  // Hides the swipe tutorial's two steps and shows the level-complete screen.
  void ShowLevelComplete();
  // Schedules InvokeLevelFailed after `delay` seconds.
  void ShowLevelFail(float delay);
  // Hides the swipe tutorial's two steps, plays the failure sound and shows the level-failed screen.
  void InvokeLevelFailed();

  // --- restart and scene loads
  // Schedules RestartLevel() after `delay` seconds.
  void RestartLevel(int delay);
  // Game speed, click, loading screen, counters cleared; the gameplay scene loads 1 s later.
  void RestartLevel();
  void LoadGameplayScene();
  // One level back (level 1 wraps to the last), then RestartLevel().
  void PreviousLevel();
  // Hides the menu promotion, game speed, click, loading screen, then loads the main menu.
  void OnHomeBtnPressed();

  // --- pause
  // Click, silence, time scale 0, pause panel shown.
  void OnPauseBtnPressed();
  // Listener volume back to the sound setting, click, game speed, pause panel hidden.
  void OnResumeBtnPressed();

  // --- level description and undo
  // Click; on level 1 before the swipe tutorial is done, its first step; the description closes.
  void OnLevelDescriptionOkBtn();
  // Click, then undo the last turn at once.
  void UndoMove();
  // Click, then undo the last turn 1.5 s later.
  void UndoMoveTutorial();

  // Timed routines, started by whoever asks for the offer (they belong to that component): wait `delay`
  // seconds of simulation time, then show (status true) or hide the revive offer, or write the number of
  // extra moves into `movesToAdd` and show or hide the extra-moves offer.
  engine::Routine UpdateReviveScreen(bool status, float delay);
  engine::Routine UpdateStaminaOffer(bool status, float delay);

  // [SECTION] rescue offers
  // The five rescues sold for an advert (ui/UIManagerRescues.cpp). Each request tries a rewarded video,
  // then a plain video, then an interstitial; with none loaded it shows the no-advert notice (the revive
  // then does nothing). The operations taking a reward are the handlers given to the rewarded video.

  // Revive button. With an advert: on the rewarded path the chaser's detection goes off and the
  // controller's routines stop; the advert is shown, and the revive is granted at once on every path.
  void ShowRadToRevive();
  // The revive: offer hidden next frame, both characters back on their last places and reset, the burst
  // 3 s later, 2 more moves in PLAYER_MOVES and LEVEL_MOVES, the HUD back, the revive sound and the
  // music, detection on, the next rewarded video requested.
  void DoRevive(const engine::AdReward& reward);
  // The rewarded video's handler for the revive; it does nothing, the revive does not wait for it.
  void DoRevive_IOS(const engine::AdReward& reward);
  void ResetCharacters();
  // The rescue's burst: the pillar blast and the buff on the chaser, 10 s each.
  void ShowParticleEffects();
  // Watch-advert button of the extra-moves offer; the notice for 6 s when no advert is loaded.
  void WatchRadToIncreaseStamina();
  // The extra moves: offer hidden next frame, both characters reset where they stand, ExtraMovesAmount()
  // added to LEVEL_MOVES then PLAYER_MOVES, the burst 3 s later, the sounds, the moves display, the next
  // rewarded video requested.
  void IncreaseStamina(const engine::AdReward& reward);
  void IncreaseStamina_IOS();
  // The freeze, slow and solution buttons: the card saying what the advert buys (rescueOffer), whose WATCH
  // makes the request below; straight to the request when the scene has no such card. A freeze or slow
  // that the rescue check refuses shows its refusal on the card instead of the question.
  void OfferFreeze();
  void OfferSlow();
  void OfferSolution();
  // Freeze and slow requests: both buttons hidden before any advert; the notice for 5 s without one.
  void ShowRadToFreezeEnemy();
  void FreezeEnemy(const engine::AdReward& reward);
  void FreezeEnemy_IOS();
  void SowRadToSlowEnemy();
  void SlowEnemy(const engine::AdReward& reward);
  void SlowEnemy_IOS();
  // Solution button (no click); the grant plays the level's solution.
  void ShowLevelSolutions();
  void ShowLevelSolutions(const engine::AdReward& reward);
  void ShowLevelSolutions_IOS();
  void DisableNoAdAvailable();
  // Hint button: the first hint of an attempt is free; later ones are a rescue like the others (no
  // click of its own beyond the button's; the notice for 5 s without an advert). The grant shows it.
  void ShowRadToHint();
  void ShowHint(const engine::AdReward& reward);
  // Decline an offer: hide it; the failed screen 1 s later.
  void OnReviveScreenCancelBtnPressed();
  void OnStaminaScreenCancelBtnPressed();
  void DisableSolutionText();
  // The extra moves the offer shows and the grant adds: LEVEL_MOVES × STAMINA_PERCENTAGE_TO_INCREASE
  // truncated, divided by 100 when that is at least 100, else 1 (a budget of 10 gives 3, 3 gives 1).
  static int ExtraMovesAmount();
  // Shows the no-advert notice for `seconds`, restarting the time when it is already up.
  void ShowNoAdAvailable(float seconds);
  // The rescue check: a freeze or slow that would take away the last win of the attempt is not sold.
  // Answers true when it was refused (the player told why; no advert shown, nothing granted).
  bool RefuseRescueThatTakesTheWin(bool freeze);
  // Says why a rescue is not offered: on the rescue's card in place of its question, WATCH withheld
  // (RescueOffer::ShowRescueRefusal); in a scene without the card, on the no-advert notice's banner for 5 s.
  void ShowRescueRefused(const std::string& text);
  // Registers the argument-less operations above by name, for button bindings and scheduled calls (the
  // constructor calls it).
  void RegisterRescueMethods();
  // [END SECTION] rescue offers

 private:
  void Click();

  bool countdownStarted_ = false;
  bool timeUp_ = false;  // the countdown ran out
  double lastBump_ = -1;
  double lastImpact_ = -1;
  bool watchingSwipe_ = false;  // a counted swipe whose hero has not come to rest yet
  engine::Vec3 swipeStart_{};

  engine::RoutineId countdown_ = 0;  // the running countdown, 0 when none
  engine::AdService::SubscriptionId adAvailableSubscription_ = 0;
};

}  // namespace game
