// The catch needs a clear line: a hero stopped against a crate is safe from a chaser standing just
// beyond it, even though the chaser's detection box reaches past the crate; in the open the same run is
// caught, and the first catch that really happens is still the one that brings the solution tutorial.
#include "scenes/TurnFixture.h"

namespace game {
namespace {

class TurnCatchTest : public TurnFixture {};

TEST_F(TurnCatchTest, BlocksStandBetweenCellsOfOneRowOrColumnTrapsAndTheExitDoNot) {
  // Level 17: a block at (3, 0), a trap at (1, 3), the exit at (5, 5).
  Level(17);
  struct Case {
    engine::GridIndex a, b;
    bool blocked;
    const char* why;
  };
  const Case cases[] = {
      {{2, 0}, {4, 0}, true, "the block between, in the row"},
      {{4, 0}, {0, 0}, true, "the block between, either way round"},
      {{2, 0}, {3, 0}, false, "the block's own cell is not between"},
      {{4, 0}, {5, 0}, false, "neighbours"},
      {{2, 1}, {4, 1}, false, "the next row is open"},
      {{1, 4}, {1, 1}, false, "a trap between, in the column"},
      {{4, 5}, {6, 5}, false, "the exit between, in the row"},
      {{4, 5}, {4, 0}, false, "the column from the exit's row down to the chaser"},
      {{2, 1}, {4, 0}, false, "neither row nor column: never"},
      {{4, 0}, {4, 0}, false, "the same cell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Board().BlockBetween(c.a, c.b), c.blocked);
  }
  // Cells by position: a square a spacing across around each centre.
  const float s = Board().nodeSpacing;
  EXPECT_EQ(Board().CellUnder(CentreOf(4, 0)), (engine::GridIndex{4, 0}));
  EXPECT_EQ(Board().CellUnder(CentreOf(2, 0) + engine::Vec3{0.49f * s, 0, 0}), (engine::GridIndex{2, 0}));
  EXPECT_EQ(Board().CellUnder(CentreOf(2, 0) + engine::Vec3{0.51f * s, 0, -0.49f * s}), (engine::GridIndex{3, 0}));
  EXPECT_EQ(Board().CellUnder(CentreOf(0, 0) + engine::Vec3{0, 0, -0.51f * s}), std::nullopt);
}

TEST_F(TurnCatchTest, AHeroStoppedAgainstACrateIsSafeFromTheChaserJustBeyondIt) {
  struct Case {
    int level;
    bool caught;
  };
  // 17: the crate at (3, 0) stops the hero in (2, 0), the chaser waits in (4, 0) facing him;
  // 18: the same row in the open.
  for (const Case c : {Case{17, false}, Case{18, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    PreferenceManager::SetSolutionTutorialStatus();  // not the first catch
    Level(c.level);
    Swipe("right");
    EXPECT_EQ(Chaser().enemyAttack, c.caught);
    EXPECT_EQ(Hero().isAlive, !c.caught);
    EXPECT_EQ(Shown("HUD Buttons"), !c.caught);
    if (c.caught) {
      // Caught on the way, short of the chaser's cell.
      EXPECT_LT(HeroObject().position().x, CentreOf(3, 0).x + 0.01f);
    } else {
      EXPECT_EQ(HeroCell(), (engine::GridIndex{2, 0}));
      EXPECT_EQ(Hero().collideDirection, "right");
      // He plays on: the next swipe counts and takes him up the column.
      Swipe("up");
      EXPECT_EQ(HeroCell(), (engine::GridIndex{2, 5}));
      EXPECT_EQ(Constants::PLAYER_MOVES, 7);
    }
    Wait(9);
    EXPECT_EQ(Shown("Level Failed"), c.caught);
  }
}

TEST_F(TurnCatchTest, TheFirstRealCatchStillBringsTheSolutionTutorial) {
  Level(17);
  Swipe("right");  // safe against the crate
  Wait(4);
  EXPECT_FALSE(Shown("Solution Tutorial"));
  EXPECT_EQ(PreferenceManager::GetSolutionTutorialStatus(), 0);
  Level(18);
  Swipe("right");  // caught in the open
  ASSERT_TRUE(Chaser().enemyAttack);
  Wait(3.1);
  EXPECT_TRUE(Shown("Solution Tutorial"));
  EXPECT_EQ(PreferenceManager::GetSolutionTutorialStatus(), 1);
}

TEST_F(TurnCatchTest, LevelThreesFirstSwipeRightStopsAtTheCrateUncaught) {
  // The shipped level 3: the hero runs from (0, 0) to the crate at (4, 0); the chaser walks from (6, 0)
  // to (5, 0), just beyond it, and faces him.
  AssetPaths::SetLevelsDirectory(MORVATH_ASSETS_DIR "/levels");
  PreferenceManager::SetSolutionTutorialStatus();
  Level(3);
  Swipe("right");
  EXPECT_EQ(HeroCell(), (engine::GridIndex{3, 0}));
  EXPECT_EQ(ChaserCell(), (engine::GridIndex{5, 0}));
  EXPECT_FALSE(Chaser().enemyAttack);
  EXPECT_TRUE(Hero().isAlive);
  EXPECT_EQ(Constants::PLAYER_MOVES, 6);
}

}  // namespace
}  // namespace game
