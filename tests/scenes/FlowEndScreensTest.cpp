// The end screens on the real gameplay scene: the rate-us rule, next level (one on while some level is
// locked, a random pick once all are unlocked), restart and home, and the HUD's button forwarders.
#include "core/PreferenceManager.h"
#include "platform/audio/AudioListener.h"
#include "scenes/FlowFixture.h"
#include "ads/TapdaqHandler.h"
#include "platform/Random.h"
#include "ui/HudScript.h"
#include "ui/TutorialManager.h"

namespace game {
namespace {

// Levels 5, 6, 34 and 35 are the ones passed to Complete(), so each must be winnable with a single
// upward swipe.
class FlowEndScreensTest : public FlowFixture {
 protected:
  // Completes the straight-up level `n` and waits for its complete screen.
  void Complete(int n) {
    Level(n);
    Swipe("up");
    // The complete screen only comes up after the restart delay; the extra 0.2 s keeps the check
    // clear of the exact moment. A failed ASSERT in this helper ends the helper alone, so the
    // calling test still runs on.
    Wait(Constants::LEVEL_RESTART_TIME + 0.2);
    ASSERT_TRUE(Shown("Level Complete"));
  }
};

TEST_F(FlowEndScreensTest, TheRateUsPopupOpensOverTheCompleteScreenOnEveryThirdLevelUntilRated) {
  struct Case {
    int level;
    int rated;
    bool popup;
  };
  // An unrated level opens the popup when it divides by three: 33 = 3 * 11 does, while 34 and 35
  // leave 1 and 2. The last row repeats level 6 with the rating stored, which suppresses it.
  const Case cases[] = {{3, 0, true}, {6, 0, true}, {33, 0, true}, {35, 0, false},
                        {34, 0, false}, {5, 0, false}, {6, 1, false}};
  // The scene is loaded once; each case then changes just the level number and opens the screen
  // directly, without playing a level.
  Level(5);
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.rated ? ", rated" : ""));
    engine::PreferenceStore::Instance().SetInt(PreferenceManager::RateUs, c.rated);
    Constants::CURRENT_LEVEL = c.level;
    Ui().ShowLevelComplete();
    EXPECT_TRUE(Shown("Level Complete"));
    EXPECT_EQ(Shown("Rate Us Popup"), c.popup);
    // Both are closed by hand, or the popup opened for 33 would still be up when 35 expects none.
    Ui().levelCompleteScreen->SetActive(false);
    Ui().RateUsPopup->SetActive(false);
  }
}

TEST_F(FlowEndScreensTest, HintsStillUpCloseWhenTheLevelEndsSoTheEndScreenIsTheOnePanel) {
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "complete" : "failed");
    Level(6);
    // Looked up after Level() on each pass, so the pointer belongs to the scene now in play.
    auto* tutorials = engine::FindObjectOfType<TutorialManager>();
    tutorials->ShowUndoTutorial(true);
    Ui().movesParent->SetActive(true);
    if (won) {
      Ui().ShowLevelComplete();
    } else {
      Ui().InvokeLevelFailed();
    }
    EXPECT_TRUE(Shown(won ? "Level Complete" : "Level Failed"));
    EXPECT_FALSE(Shown("Undo Tutorial"));
    EXPECT_FALSE(Shown("Moves Hint"));
  }
}

TEST_F(FlowEndScreensTest, TheRateUsPopupCoversTheCompleteScreenWhole) {
  // Level 6 divides by three and nothing has been rated here, so the popup comes up along with the
  // complete screen.
  Complete(6);
  ASSERT_TRUE(Shown("Rate Us Popup"));
  EXPECT_EQ(Ui().RateUsPopup->GetComponent<engine::Image>()->color.a, 1.0f) << "nothing of the screen below shows";
  Run("press Rate Us Decline");
  EXPECT_TRUE(Shown("Level Complete"));
}

TEST_F(FlowEndScreensTest, NextOnLevelFiveWithSixUnlockedGoesToSix) {
  // With five unlocked, winning level 5 unlocks the sixth. That is still short of all 35, so Next
  // takes the one-on path.
  PreferenceManager::SetUnlockedLevels(5);
  Complete(5);
  EXPECT_EQ(PreferenceManager::GetUnlockedLevels(), 6);
  Press("Complete Next");
  // The level number changes on the press itself, before the reload; the second check shows that
  // the new scene keeps it.
  EXPECT_EQ(Constants::CURRENT_LEVEL, 6);
  EXPECT_TRUE(Shown("Loading Screen"));
  ASSERT_TRUE(WaitForReload(2.0));
  EXPECT_EQ(Constants::CURRENT_LEVEL, 6);
  EXPECT_FALSE(Shown("Level Complete"));
}

TEST_F(FlowEndScreensTest, NextOnLevelThirtyFourRightAfterUnlockingTheLastPicksARandomLevelFromSixOn) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // A fixed seed makes each pass repeatable, and five of them sample more than one pick.
    engine::Random::Seed(seed);
    // Winning level 34 unlocks the 35th, so the unlock has to be counted before Next chooses
    // between one-on and random.
    PreferenceManager::SetUnlockedLevels(34);
    Complete(34);
    ASSERT_EQ(PreferenceManager::GetUnlockedLevels(), 35);
    Press("Complete Next");
    EXPECT_GE(Constants::CURRENT_LEVEL, 6);
    EXPECT_LE(Constants::CURRENT_LEVEL, 35);
    EXPECT_NE(Constants::CURRENT_LEVEL, 34);
  }
}

TEST_F(FlowEndScreensTest, NextOnTheLastLevelWithSomeLevelLockedStaysOnIt) {
  // Only 20 are unlocked, so the random pick is ruled out, and one on from 35 would be a level 36.
  PreferenceManager::SetUnlockedLevels(20);
  Complete(35);
  Press("Complete Next");
  EXPECT_EQ(Constants::CURRENT_LEVEL, 35);
}

TEST_F(FlowEndScreensTest, RestartFromTheCompleteScreenReplaysTheLevelWithoutTouchingTheTimeScaleUntilTheLevelStarts) {
  Complete(6);
  // 1.5 is neither the paused 0 nor the play speed, so a write of either by the restart would
  // show.
  engine::Time::SetTimeScale(1.5f);
  const double t0 = Now();
  Press("Complete Restart");
  EXPECT_EQ(engine::Time::timeScale(), 1.5f);
  EXPECT_TRUE(Shown("Loading Screen"));
  EXPECT_EQ(Constants::PLAYER_MOVES, 0);
  WaitUntil(t0 + 0.9);
  EXPECT_TRUE(Shown("Loading Screen"));
  // WaitForReload() watches for the current controller to be replaced, so passing here means the
  // reload came later than 0.9 s after the press.
  ASSERT_TRUE(WaitForReload(1.0));
  EXPECT_EQ(Constants::CURRENT_LEVEL, 6);
  // The level itself starts at play speed, however it was reached.
  EXPECT_EQ(engine::Time::timeScale(), static_cast<float>(Constants::GAME_SPEED));
}

TEST_F(FlowEndScreensTest, HomeFromEitherScreenHidesTheSwipeTutorialAndLoadsTheMainMenu) {
  for (const char* button : {"Complete Home", "Failed Home"}) {
    SCOPED_TRACE(button);
    Level(1);
    Press("Level Description OK");
    ASSERT_TRUE(Shown("Swipe Tutorial 1"));
    // Both screens are opened by hand here: only the buttons are under test.
    Ui().levelCompleteScreen->SetActive(true);
    Ui().levelFailedScreen->SetActive(true);
    Press(button);
    EXPECT_FALSE(Shown("Swipe Tutorial 1"));
    EXPECT_TRUE(Shown("Loading Screen"));
    // Steps a frame at a time and stops once the menu is active, giving up after ten frames so
    // that a missing load fails the check below.
    for (int i = 0; i < 10 && engine::SceneManager::activeSceneName() != "MainMenu"; ++i) Frames(1);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
  }
}

TEST_F(FlowEndScreensTest, WithoutTheAdvertStartUpComponentRetryGoesOnButHomeFromTheFailedScreenStops) {
  Level(5);
  engine::GameObject* services = engine::FindObjectByName("Ad Services", true);
  ASSERT_NE(services, nullptr);
  services->Destroy();
  // The destroyed object gets a frame to go before the lookup confirms that no handler is left.
  Frames(1);
  ASSERT_EQ(engine::FindObjectOfType<TapdaqHandler>(true), nullptr);
  Ui().ShowLevelFail(0);
  Frames(2);
  ASSERT_TRUE(Shown("Level Failed"));
  // Home is tried first because it leaves the scene in place; Retry reloads it and so has to come
  // last.
  Press("Failed Home");
  EXPECT_FALSE(Shown("Loading Screen"));
  // A few more frames would reveal a scene change that came late.
  Frames(5);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "GamePlay");
  Press("Failed Retry");
  EXPECT_TRUE(Shown("Loading Screen"));
  EXPECT_TRUE(WaitForReload(2.0));
}

TEST_F(FlowEndScreensTest, TheHudForwardersPauseWithoutTouchingTheSoundAndReplayTheCurrentLevel) {
  Level(5);
  // This reference is good only until the first reload, which is why the loop below finds the HUD
  // script again on each pass.
  HudScript& hud = *engine::FindObjectOfType<HudScript>(true);
  const float volume = engine::AudioListener::volume();
  hud.OnPauseBtnPressed();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(Shown("Pause Screen"));
  EXPECT_EQ(engine::AudioListener::volume(), volume);
  hud.OnResumeBtnPressed();
  EXPECT_EQ(engine::Time::timeScale(), 3);
  EXPECT_FALSE(Shown("Pause Screen"));
  hud.ShowLevelFailed();
  EXPECT_TRUE(Shown("Level Failed"));
  // Both forwarders reload level 5: Next does not advance and Home does not leave for the main
  // menu, unlike the end screen's own buttons.
  for (void (HudScript::*forward)() : {&HudScript::OnNextPressed, &HudScript::OnHomeBtnPressed}) {
    (engine::FindObjectOfType<HudScript>(true)->*forward)();
    EXPECT_TRUE(Shown("Loading Screen"));
    ASSERT_TRUE(WaitForReload(2.0));
    EXPECT_EQ(Constants::CURRENT_LEVEL, 5);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "GamePlay");
  }
}

}  // namespace
}  // namespace game
