// Swipes that come quickly or early are never lost or misread, at frames of 1/30, 1/60 and 1/144 s:
// a second swipe any number of frames after the first turn has settled is counted; a flick whose
// touch-down, movement and lift fall within one to three frames is read in its own direction; a touch
// that goes down while a character still moves is aimed only by what the finger does once the input
// gate has opened (or not read at all), and never spends a move with no direction; a swipe towards the
// side of the last stop still spends nothing.
#include <string>

#include "scenes/TurnFixture.h"

namespace game {
namespace {

class TurnSwipeTimingTest : public TurnFixture, public ::testing::WithParamInterface<double> {
 protected:
  void SetUp() override {
    TurnFixture::SetUp();
    HeadlessOptions options;
    options.frameDt = GetParam();
    driver_ = std::make_unique<ScriptDriver>(options, out_);
  }
  static std::string Point(engine::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
  void Touch(const char* phase, engine::Vec2 p) { Run(std::string("touch ") + phase + " " + Point(p)); }
};

constexpr engine::Vec2 kSwipeStart{270, 480};  // where the driver's swipes start
constexpr engine::Vec2 kLow{400, 700};     // where the early touch goes down: not where the last one did

// Level 13: the hero starts west of a block (one cell to the right of him), the chaser is frozen.
TEST_P(TurnSwipeTimingTest, ASecondSwipeAnyFramesAfterTheFirstTurnSettledIsCounted) {
  for (int gap = 0; gap <= 30; ++gap) {
    SCOPED_TRACE("second swipe " + std::to_string(gap) + " frames after the first turn settled");
    Level(13);
    Run("powerup freeze");
    Run("swipe right");
    Run("settle");
    ASSERT_EQ(HeroCell(), (engine::GridIndex{1, 0})) << "a one-cell slide";
    ASSERT_EQ(Constants::PLAYER_MOVES, 8);
    Frames(gap);
    Run("swipe up");
    Run("settle");
    EXPECT_EQ(Constants::PLAYER_MOVES, 7);
    EXPECT_EQ(HeroCell(), (engine::GridIndex{1, 5}));
    EXPECT_EQ(Hero().currentDirection, "forward");
  }
}

TEST_P(TurnSwipeTimingTest, AFlickWithinOneToThreeFramesIsReadInItsOwnDirection) {
  struct Case {
    const char* swipe;
    const char* direction;
  };
  for (int frames = 1; frames <= 3; ++frames)
    for (const Case& c : {Case{"up", "forward"}, Case{"right", "right"}, Case{"left", "left"}, Case{"down", "backward"}}) {
      SCOPED_TRACE(std::string(c.swipe) + " within " + std::to_string(frames) + " frames");
      Level(10);  // the hero in the open south-west corner: left and down are walls, nothing is spent
      Run("flick " + std::string(c.swipe) + " " + std::to_string(frames));
      Run("settle");
      EXPECT_EQ(Hero().currentDirection, c.direction);
      const bool intoWall = std::string(c.swipe) == "left" || std::string(c.swipe) == "down";
      EXPECT_EQ(Constants::PLAYER_MOVES, 8) << "every aimed swipe spends a move, into a wall too";
      if (!intoWall) {
        EXPECT_NE(HeroCell(), (engine::GridIndex{0, 0}));
      }
    }
}

// Level 10: the hero slides the whole west column while the chaser walks two cells; a finger goes down
// and moves during that turn. What it did before the gate opened does not count.
TEST_P(TurnSwipeTimingTest, ATouchBegunWhileTheTurnRunsIsAimedOnlyFromWhereTheFingerWasWhenTheGateOpened) {
  struct Case {
    const char* name;
    engine::Vec2 whileShut;  // where the finger goes while the turn runs
    bool movesAfter;         // it then moves 200 px right once the gate is open
    const char* direction;   // what the hero's direction is after
    float moves;
  };
  const Case cases[] = {
      {"left while shut, right after", {kLow.x - 150, kLow.y}, true, "right", 7},
      {"down while shut, right after", {kLow.x, kLow.y - 150}, true, "right", 7},
      {"left while shut, lifted unmoved", {kLow.x - 150, kLow.y}, false, "forward", 8},
      {"right while shut, lifted unmoved", {kLow.x + 150, kLow.y}, false, "forward", 8},
      {"still while shut, lifted unmoved", kLow, false, "forward", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level(10);
    Run("swipe up");
    ASSERT_FALSE(Hero().InputGateOpen()) << "the turn is running";
    Run("finger down");
    Touch("down", kLow);
    Touch("move", c.whileShut);
    Run("settle");
    ASSERT_TRUE(Hero().InputGateOpen());
    ASSERT_EQ(HeroCell(), (engine::GridIndex{0, 5}));
    engine::Vec2 lift = c.whileShut;
    if (c.movesAfter) {
      lift = {c.whileShut.x + 200, c.whileShut.y};
      Touch("move", lift);
    }
    Touch("up", lift);
    Run("finger up");
    Run("settle");
    EXPECT_EQ(Hero().currentDirection, c.direction);
    EXPECT_EQ(Constants::PLAYER_MOVES, c.moves);
    if (c.movesAfter) {
      EXPECT_NE(HeroCell(), (engine::GridIndex{0, 5})) << "the swipe right was taken";
    } else {
      EXPECT_EQ(HeroCell(), (engine::GridIndex{0, 5})) << "nothing seen after the gate opened: not read";
    }
  }
}

TEST_P(TurnSwipeTimingTest, ASwipeTowardsTheSideOfTheLastStopStaysFree) {
  Level(13);
  Run("swipe up");
  Run("settle");
  ASSERT_EQ(Hero().collideDirection, "forward");
  ASSERT_EQ(Constants::PLAYER_MOVES, 8);
  for (const char* how : {"swipe up", "flick up 1", "flick up 2"}) {
    SCOPED_TRACE(how);
    Run(how);
    Run("settle");
    EXPECT_EQ(Constants::PLAYER_MOVES, 8);
    EXPECT_EQ(HeroCell(), (engine::GridIndex{0, 5}));
  }
  Run("swipe down");
  Run("settle");
  EXPECT_EQ(Constants::PLAYER_MOVES, 7);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, TurnSwipeTimingTest, ::testing::Values(1.0 / 30, 1.0 / 60, 1.0 / 144),
                         [](const ::testing::TestParamInfo<double>& p) {
                           return "Frames" + std::to_string(static_cast<int>(1.0 / p.param + 0.5)) + "Hz";
                         });

}  // namespace
}  // namespace game
