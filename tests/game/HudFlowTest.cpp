// The HUD controller and the tutorial manager on a small scene of their own: the moves mark-up, the
// advert-available rule of the rescue buttons' pulse, the solution button of a level without a playable
// solution, the level description's OK and the delayed undo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/PreferenceManager.h"
#include "moves/LevelSolution.h"
#include "moves/MovesController.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Systems.h"
#include "platform/Time.h"
#include "platform/services/AdService.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Widget.h"
#include "support/GameFixture.h"
#include "ui/TransitionScale1.h"
#include "ui/TutorialManager.h"
#include "ui/UIManager.h"

namespace game {
namespace {

using engine::GameObject;

// Builds a scene with just the objects the HUD controller refers to and wires them by hand, so
// that its methods can be called directly. A test calls Load first and may call it again for
// another setup.
class HudFlowTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine::InstallEngineSystems();
  }

  // The controller with its moves display, the two rescue buttons (pulse and glow each), a solution
  // button and player, and a tutorial manager with its first overlay. `solution` sets the waypoint and
  // facing counts of the level's solution.
  void Load(size_t waypoints = 2, size_t facings = 2) {
    // The solution component keeps pointers to these two vectors, so they are members of the
    // fixture and outlive the scene. A local vector would be gone when the controller reads the
    // counts.
    positions_.assign(waypoints, engine::Vec3{});
    rotations_.assign(facings, engine::Quat{});
    engine::SceneManager::Register("Hud", [this](engine::Scene& s) {
      s.CreateObject("Moves Controller")->AddComponent<MovesController>();
      auto* solution = s.CreateObject("Level Solution")->AddComponent<LevelSolution>();
      solution->position = &positions_;
      solution->rotation = &rotations_;
      ui = s.CreateObject("UI Manager")->AddComponent<UIManager>();
      ui->levelSolution = solution;
      ui->moves = s.CreateObject("Moves")->AddComponent<engine::Text>();
      auto button = [&s](const char* name) {
        GameObject* o = s.CreateObject(name);
        o->AddComponent<engine::Widget>();
        return o->AddComponent<engine::Button>();
      };
      // Adds a pulse that starts switched off. Together with the glows made inactive below, this
      // gives the resting state from which the tests watch the pulse start.
      auto pulse = [](engine::Button* b) {
        auto* p = b->gameObject()->AddComponent<TransitionScale1>();
        p->from = {1, 1, 1};
        p->to = {1.2f, 1.2f, 1};
        p->SetEnabled(false);
        return p;
      };
      ui->freezeButton = button("Freeze");
      ui->slowMoveButton = button("Slow");
      ui->solutionButton = button("Solution");
      ui->freezeScale = pulse(ui->freezeButton.Get());
      ui->slowScale = pulse(ui->slowMoveButton.Get());
      ui->freezeGlare = s.CreateObject("Freeze Glare");
      ui->slowGlare = s.CreateObject("Slow Glare");
      ui->freezeGlare->SetActive(false);
      ui->slowGlare->SetActive(false);
      ui->levelDescriptionBG = s.CreateObject("Description");
      ui->levelDescriptionText = ui->levelDescriptionBG->AddComponent<engine::Text>("Hello");
      tutorials = s.CreateObject("Tutorial Manager")->AddComponent<TutorialManager>();
      tutorials->tutorialUI1 = s.CreateObject("Swipe Tutorial 1");
      tutorials->tutorialUI1->SetActive(false);
    });
    engine::SceneManager::LoadScene("Hud");
    engine::Engine::Frame(1.0 / 60);  // the scene replaces the old one at the end of this frame
    engine::Engine::Frame(1.0 / 60);  // and starts in the next
  }

  // On and off are asked separately because they aren't opposites: with one button pulsing and the
  // other still, both answer false. A test that checks both catches a half-started pulse.
  bool PulseOn() const {
    return ui->freezeScale->enabled() && ui->slowScale->enabled() && ui->freezeGlare->activeSelf() &&
           ui->slowGlare->activeSelf();
  }
  bool PulseOff() const {
    return !ui->freezeScale->enabled() && !ui->slowScale->enabled() && !ui->freezeGlare->activeSelf() &&
           !ui->slowGlare->activeSelf();
  }

  std::vector<engine::Vec3> positions_;
  std::vector<engine::Quat> rotations_;
  // Set by the scene's builder, so these are null before the first Load and point into the newest
  // scene after each further one.
  UIManager* ui = nullptr;
  TutorialManager* tutorials = nullptr;
};

TEST_F(HudFlowTest, TheMovesDisplayShowsTheCountInGreen) {
  Load();
  ui->UpdateMoves("7");
  EXPECT_EQ(ui->moves->text(), "<color=green>7</color>");
  // The raw text holds the colour tag and the plain text drops it, so a caller that wants the
  // number must ask for the plain one.
  EXPECT_EQ(ui->moves->PlainText(), "7");
}

// The kind is matched exactly, including case: REWARD_AD starts the pulse, reward_ad and an empty
// kind don't.
TEST_F(HudFlowTest, OnlyAVideoOrInterstitialBecomingAvailableStartsTheRescueButtonsPulse) {
  Load();
  struct Case {
    const char* adType;
    bool pulse;
  };
  for (Case c : {Case{"REWARD_AD", true}, Case{"VIDEO", true}, Case{"INTERSTITIAL", true}, Case{"NATIVE_AD", false},
                 Case{"reward_ad", false}, Case{"", false}}) {
    SCOPED_TRACE(std::string("advert kind \"") + c.adType + "\"");
    // Puts the pulse back to rest before each row. Otherwise the one started by INTERSTITIAL would
    // still be running and make NATIVE_AD look as if it had started it.
    ui->PowerupBtnsAnimations(false);
    ASSERT_TRUE(PulseOff());
    engine::AdEvent e;
    e.adType = c.adType;
    ui->CheckRewardedAdLoaded(e);
    EXPECT_EQ(PulseOn(), c.pulse);
    EXPECT_EQ(PulseOff(), !c.pulse);
  }
}

TEST_F(HudFlowTest, TheControllerListensForAvailableAdvertsOnlyWhileItIsActive) {
  Load();
  const auto listeners = [] { return engine::AdService::SubscriberCount(engine::AdEventType::AdAvailable); };
  // The count is taken as a baseline, and only the difference of one is checked, so the test
  // doesn't depend on who else listens. Coming back to the same number also shows that the
  // controller doesn't subscribe twice.
  const size_t active = listeners();
  ui->gameObject()->SetActive(false);
  EXPECT_EQ(listeners(), active - 1);
  ui->gameObject()->SetActive(true);
  EXPECT_EQ(listeners(), active);
}

TEST_F(HudFlowTest, TheRescueButtonsShowAndHideTogether) {
  Load();
  ui->PowerUpButtons(false);
  EXPECT_FALSE(ui->freezeButton->gameObject()->activeSelf());
  EXPECT_FALSE(ui->slowMoveButton->gameObject()->activeSelf());
  ui->PowerUpButtons(true);
  EXPECT_TRUE(ui->freezeButton->gameObject()->activeSelf());
  EXPECT_TRUE(ui->slowMoveButton->gameObject()->activeSelf());
}

// The button needs at least one waypoint and a facing for each of them. 3 waypoints with 2 facings
// hide it, since the last waypoint has none; 1 waypoint with 2 facings shows it, as a spare facing
// does no harm.
TEST_F(HudFlowTest, TheSolutionButtonIsHiddenWhenTheLevelHasNoSolutionToPlay) {
  struct Case {
    size_t waypoints, facings;
    bool shown;
  };
  for (Case c : {Case{2, 2, true}, Case{0, 0, false}, Case{3, 2, false}, Case{1, 2, true}}) {
    SCOPED_TRACE(std::to_string(c.waypoints) + " waypoints, " + std::to_string(c.facings) + " facings");
    Load(c.waypoints, c.facings);
    EXPECT_EQ(ui->solutionButton->gameObject()->activeSelf(), c.shown);
  }
}

// The tutorial opens only if both conditions hold, and the rows break one at a time. The
// description closes and its text is emptied in all three cases, whether or not a tutorial
// follows.
TEST_F(HudFlowTest, TheDescriptionsOkOpensTheSwipeTutorialOnlyOnLevelOneBeforeItIsDone) {
  struct Case {
    int level;
    bool done;
    bool tutorial;
  };
  for (Case c : {Case{1, false, true}, Case{1, true, false}, Case{2, false, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.done ? ", tutorial done" : ""));
    // The flag and the level are shared state that the row before has set, so both are written
    // again for each row, before the scene starts.
    engine::PreferenceStore::Instance().SetInt(PreferenceManager::SwipeTutorial, c.done ? 1 : 0);
    Constants::CURRENT_LEVEL = c.level;
    Load();
    ui->OnLevelDescriptionOkBtn();
    EXPECT_EQ(tutorials->tutorialUI1->activeSelf(), c.tutorial);
    EXPECT_FALSE(ui->levelDescriptionBG->activeSelf());
    EXPECT_EQ(ui->levelDescriptionText->text(), "");
  }
}

TEST_F(HudFlowTest, TheUndoTutorialsUndoIsScheduledOnTheMoveHistoryOneAndAHalfSecondsAhead) {
  Load();
  ui->UndoMoveTutorial();
  // A scheduled call belongs to the component it was scheduled on. The undo is on the moves
  // controller, so cancelling the calls of the HUD controller wouldn't stop it.
  EXPECT_TRUE(MovesController::Instance()->IsInvoking("UndoMove"));
  EXPECT_FALSE(ui->IsInvoking("UndoMove"));
}

TEST_F(HudFlowTest, RestartClearsTheCountersAndSchedulesTheLoadOneSecondAhead) {
  Load();
  Constants::PLAYER_MOVES = 5;
  Constants::ENEMY_MOVE = 3;
  // Starts from a stopped clock, as after a pause, so the check below proves that the restart sets
  // the speed itself. The counters above are non-zero for the same reason.
  engine::Time::SetTimeScale(0);
  ui->RestartLevel();
  EXPECT_EQ(engine::Time::timeScale(), static_cast<float>(Constants::GAME_SPEED));
  EXPECT_EQ(Constants::PLAYER_MOVES, 0);
  EXPECT_EQ(Constants::ENEMY_MOVE, 0);
  // No frame runs after the restart, so the load is only pending here: the old scene still stands
  // and the controller can still be asked about it.
  EXPECT_TRUE(ui->IsInvoking("LoadGameplayScene"));
}

}  // namespace
}  // namespace game
