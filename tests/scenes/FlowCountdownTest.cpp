// The level countdown on the real gameplay scene: when it starts, its display and pace, its red final
// seconds with a pulse on each, and its end (failed screen 2 s later, restart 8 s later).
#include <set>
#include <vector>

#include "scenes/FlowFixture.h"
#include "ui/TutorialManager.h"

namespace game {
namespace {

class FlowCountdownTest : public FlowFixture {};

struct Step {
  std::string text;
  bool red = false;
  engine::TweenId pulse = 0;
};

TEST_F(FlowCountdownTest, SixtyFiveSecondsCountDownFromTheFirstSwipeAndEndInTheFailedScreenThenARestart) {
  Level(7);  // time limit 65 s
  EXPECT_EQ(TimerText().text(), "01 : 05");
  Wait(6);
  EXPECT_FALSE(Ui().countdownStarted()) << "the board can be studied before the first swipe";
  EXPECT_EQ(TimerText().text(), "01 : 05");

  Run("swipe up");
  const double t0 = Now();  // within a frame of the counted swipe
  ASSERT_TRUE(Ui().countdownStarted());
  EXPECT_EQ(TimerText().text(), "01 : 05");

  // Each step is 2 s of simulation time; look half-way between steps.
  std::vector<Step> steps(66);
  for (int k = 1; k <= 65; ++k) {
    WaitUntil(t0 + 2.0 * k + 1.0);
    steps[k] = {TimerText().text(), IsRed(TimerText()), Alarm().currentTween()};
  }
  EXPECT_EQ(steps[1].text, "01 : 04");
  EXPECT_EQ(steps[5].text, "01 : 00");
  EXPECT_EQ(steps[6].text, "00 : 59");
  EXPECT_EQ(steps[55].text, "00 : 10");
  EXPECT_EQ(steps[56].text, "00 : 09");
  EXPECT_EQ(steps[65].text, "00 : 00");
  std::set<engine::TweenId> pulses;
  for (int k = 1; k <= 65; ++k) {
    SCOPED_TRACE("step " + std::to_string(k) + " shows " + steps[k].text);
    EXPECT_EQ(steps[k].red, k >= 56);
    if (k < 56) {
      EXPECT_EQ(steps[k].pulse, 0u) << "no pulse before the red steps";
    } else {
      EXPECT_NE(steps[k].pulse, 0u);
      EXPECT_TRUE(pulses.insert(steps[k].pulse).second) << "each red step starts a pulse of its own";
    }
  }

  // The end came with the 65th step: the hero stopped, defeated; the chaser told the hero escaped.
  EXPECT_FALSE(Hero().isAlive);
  EXPECT_EQ(AnimationOf(HeroObject()), "defeated");
  EXPECT_TRUE(Chaser().isPlayerEscape);
  const double end = t0 + 130.0;
  WaitUntil(end + 1.8);
  EXPECT_FALSE(Shown("Level Failed"));
  WaitUntil(end + 2.2);
  EXPECT_TRUE(Shown("Level Failed"));
  WaitUntil(end + 7.8);
  EXPECT_FALSE(Shown("Loading Screen"));
  WaitUntil(end + 8.2);
  EXPECT_TRUE(Shown("Loading Screen"));
  EXPECT_EQ(Constants::PLAYER_MOVES, 0);
  EXPECT_EQ(Constants::ENEMY_MOVE, 0);
  ASSERT_TRUE(WaitForReload(2.0));
  EXPECT_EQ(Constants::CURRENT_LEVEL, 7);
  EXPECT_EQ(TimerText().text(), "01 : 05");
  EXPECT_FALSE(IsRed(TimerText())) << "the red colour goes with the scene";
  EXPECT_FALSE(Ui().countdownStarted());
}

TEST_F(FlowCountdownTest, NineSecondsStartWhiteAndTurnRedOnTheFirstStep) {
  Level(8);  // time limit 9 s
  Run("swipe up");
  const double t0 = Now();
  WaitUntil(t0 + 1.0);
  EXPECT_EQ(TimerText().text(), "00 : 09");
  EXPECT_FALSE(IsRed(TimerText()));
  EXPECT_EQ(Alarm().currentTween(), 0u);
  WaitUntil(t0 + 3.0);
  EXPECT_EQ(TimerText().text(), "00 : 08");
  EXPECT_TRUE(IsRed(TimerText()));
  EXPECT_NE(Alarm().currentTween(), 0u);
  WaitUntil(t0 + 17.0);
  EXPECT_EQ(TimerText().text(), "00 : 01");
  WaitUntil(t0 + 18.0 + 1.0);
  EXPECT_EQ(TimerText().text(), "00 : 00");
  EXPECT_FALSE(Hero().isAlive);
  WaitUntil(t0 + 18.0 + 2.5);
  EXPECT_TRUE(Shown("Level Failed"));
}

TEST_F(FlowCountdownTest, WithoutATimeLimitTheFirstSwipeStartsNoCountdown) {
  Level(2);
  Constants::TIME_TO_COMPLETE = 0;  // level files always give one; the rule still holds
  const std::string shown = TimerText().text();
  Swipe("up");
  EXPECT_FALSE(Ui().countdownStarted());
  Wait(12);
  EXPECT_EQ(TimerText().text(), shown);
  EXPECT_FALSE(Shown("Level Failed"));
  EXPECT_TRUE(Hero().isAlive);
}

TEST_F(FlowCountdownTest, ACountdownOfZeroEndsAtOnceWithTheFailedScreenAfterTwoSecondsAndTheRestartAfterEight) {
  Level(2);
  Constants::TIME_TO_COMPLETE = 0;
  const double t0 = Now();
  Ui().StartRoutine(Ui().StartTimer());
  EXPECT_EQ(TimerText().text(), "00 : 00");
  EXPECT_FALSE(Hero().isAlive);
  EXPECT_TRUE(Chaser().isPlayerEscape);
  EXPECT_TRUE(Ui().IsInvoking("InvokeLevelFailed"));
  EXPECT_TRUE(Ui().IsInvoking("RestartLevel"));
  WaitUntil(t0 + 1.9);
  EXPECT_FALSE(Shown("Level Failed"));
  WaitUntil(t0 + 2.1);
  EXPECT_TRUE(Shown("Level Failed"));
  WaitUntil(t0 + 7.9);
  EXPECT_FALSE(Shown("Loading Screen"));
  WaitUntil(t0 + 8.1);
  EXPECT_TRUE(Shown("Loading Screen"));
  EXPECT_TRUE(WaitForReload(2.0));
}

// The panels that wait for the player's answer, each opened by the operation the game opens it with.
struct AnswerPanel {
  const char* name;
  void (*open)(UIManager&, TutorialManager&);
};

const AnswerPanel kAnswerPanels[] = {
    {"extra-moves offer", [](UIManager& ui, TutorialManager&) { ui.StartRoutine(ui.UpdateStaminaOffer(true, 0)); }},
    {"revive offer", [](UIManager& ui, TutorialManager&) { ui.StartRoutine(ui.UpdateReviveScreen(true, 0)); }},
    {"solution tutorial", [](UIManager&, TutorialManager& t) { t.ShowSolutionTutorial(true); }},
    {"undo hint", [](UIManager&, TutorialManager& t) { t.ShowUndoTutorial(true); }},
    {"power-ups tutorial", [](UIManager&, TutorialManager& t) { t.ShowPowerupsTutorial(true); }},
};

TEST_F(FlowCountdownTest, TheCountdownHoldsWhileAPanelWaitsForAnAnswer) {
  for (const AnswerPanel& panel : kAnswerPanels) {
    SCOPED_TRACE(panel.name);
    Level(8);  // 9 s; the chaser waits
    Run("swipe up");
    const double t0 = Now();
    WaitUntil(t0 + 3.0);
    ASSERT_EQ(TimerText().text(), "00 : 08");
    panel.open(Ui(), *engine::FindObjectOfType<TutorialManager>());
    Frames(2);
    ASSERT_TRUE(Ui().AnswerPanelUp());
    Wait(12);  // six steps of the clock, had it run on
    EXPECT_EQ(TimerText().text(), "00 : 08");
    EXPECT_TRUE(Hero().isAlive);
    EXPECT_FALSE(Shown("Level Failed"));
  }
}

TEST_F(FlowCountdownTest, AfterTheAnswerTheCountdownRunsOnAndTimeUpStillFailsAndRestarts) {
  Level(8);
  Run("swipe up");
  const double t0 = Now();
  WaitUntil(t0 + 3.0);
  engine::FindObjectOfType<TutorialManager>()->ShowUndoTutorial(true);
  Wait(20);
  EXPECT_EQ(TimerText().text(), "00 : 08");
  Press("Undo Tutorial");  // a tap closes the hint
  ASSERT_FALSE(Ui().AnswerPanelUp());
  // The hint opened a second into a step; the step's other second runs after it closed.
  Wait(0.8);
  EXPECT_EQ(TimerText().text(), "00 : 08");
  Wait(0.4);
  EXPECT_EQ(TimerText().text(), "00 : 07");
  Wait(14.0);  // the seven steps left
  EXPECT_EQ(TimerText().text(), "00 : 00");
  EXPECT_FALSE(Hero().isAlive);
  Wait(2.0);
  EXPECT_TRUE(Shown("Level Failed"));
  Wait(6.0);
  EXPECT_TRUE(Shown("Loading Screen"));
}

TEST_F(FlowCountdownTest, TheDriverPrintsTheTimerAndThePulses) {
  Level(8);
  Run("swipe up");
  Wait(3);
  out_.str("");
  Run("print");
  auto state = nlohmann::json::parse(out_.str());
  EXPECT_EQ(state["timer"]["text"], "00 : 08");
  EXPECT_EQ(state["timer"]["color"], nlohmann::json::array({1, 0, 0, 1}));
  EXPECT_EQ(state["timer"]["started"], true);
  EXPECT_EQ(state["pulses"]["timer"]["running"], true);
  EXPECT_EQ(state["pulses"]["freeze"]["enabled"], false);
  EXPECT_EQ(state["pulses"]["freeze"]["glow"], false);
  EXPECT_EQ(state["pulses"]["slow"]["running"], false);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(FlowCountdownTest, AWonLevelsCountdownStopsSoItCannotFailItLater) {
  Level(5);  // straight up into the exit, 60 s on the clock
  Run("swipe up");
  ASSERT_TRUE(Ui().countdownStarted());
  Run("settle");
  const std::string shownAtTheExit = TimerText().text();
  Wait(125);  // well past the time limit (each countdown step is 2 s of simulation time)
  EXPECT_TRUE(Shown("Level Complete"));
  EXPECT_FALSE(Shown("Level Failed"));
  EXPECT_EQ(TimerText().text(), shownAtTheExit) << "the countdown stood still once the level was won";
  EXPECT_EQ(Constants::CURRENT_LEVEL, 5) << "no restart came";
}

}  // namespace
}  // namespace game
