// The chase in the real gameplay scene: the cells granted per swipe, one history entry per turn, a fresh
// path at every cell, the walk's end on re-entering the counted cell, and cells that pile up while no
// path exists.
#include "scenes/TurnFixture.h"
#include "support/DriverRun.h"

namespace game {
namespace {

class TurnChaseTest : public TurnFixture {};

int CellsBetween(engine::GridIndex a, engine::GridIndex b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

TEST_F(TurnChaseTest, TheChaserWalksExactlyItsGrantedCellsAndWritesOneEntryPerTurn) {
  Level(10);  // step 2
  const engine::GridIndex start = ChaserCell();
  Run("swipe up");
  EXPECT_EQ(Constants::ENEMY_MOVE, 2);
  Run("settle");
  EXPECT_EQ(CellsBetween(start, ChaserCell()), 2);
  EXPECT_EQ(Constants::ENEMY_MOVE, 0);
  EXPECT_FALSE(Chaser().allowToMove);
  EXPECT_EQ(History().enemyPos.size(), 2u);
  EXPECT_EQ(History().playerPos.size(), 2u);
  // It stops as it counts its last cell, close to that cell's centre, and that is what was recorded.
  EXPECT_LT(OffCentre(ChaserObject().position()), 0.15f);
  EXPECT_EQ(History().enemyPos.back(), ChaserObject().position());
  EXPECT_EQ(AnimationOf(ChaserObject()), "idle");
}

TEST_F(TurnChaseTest, WithNoStepASwipeGrantsNothingAndAsksForNoPath) {
  Level(14);  // step 0
  Run("swipe up");
  EXPECT_EQ(Constants::ENEMY_MOVE, 0);
  EXPECT_EQ(Board().pendingAnswers(), 0);
  Run("settle");
  EXPECT_EQ(ChaserCell(), (engine::GridIndex{2, 3}));
  EXPECT_EQ(History().enemyPos.size(), 1u);
}

TEST_F(TurnChaseTest, AFrozenChaserEarnsNothingButTheSwipeStillCosts) {
  Level(10);
  Chaser().enemyType = EnemyBehavior::EnemyType::STATIC;
  Swipe("up");
  EXPECT_EQ(Constants::PLAYER_MOVES, 8);
  EXPECT_EQ(Constants::ENEMY_MOVE, 0);
  EXPECT_EQ(ChaserCell(), (engine::GridIndex{5, 0}));
}

TEST_F(TurnChaseTest, TheChaserFollowsAHeroWhoSlidesOn) {
  // The ring: the hero runs east along the south row while the chaser comes down the west column. Aimed
  // at the cell the hero left, the chaser would stop at (0, 0); asking again at every cell it turns east
  // after the hero.
  Level(11);  // step 7
  Swipe("right");
  EXPECT_EQ(HeroCell(), (engine::GridIndex{5, 0}));
  EXPECT_EQ(ChaserCell(), (engine::GridIndex{2, 0}));
  EXPECT_EQ(Constants::ENEMY_MOVE, 0);
  EXPECT_EQ(History().enemyPos.size(), 2u);
  EXPECT_TRUE(Hero().isAlive);
}

TEST_F(TurnChaseTest, ReEnteringTheCountedCellEndsTheWalkAndDropsTheRest) {
  Level(15);  // step 3, a corridor along the south wall
  Frames(2);
  ASSERT_EQ(Chaser().currentIndex, (engine::GridIndex{3, 0}));
  // Put the chaser just east of its cell's volume (as a placement by a rescue might): its way west to the
  // hero leads back through the cell it counted last.
  ChaserObject().SetPosition(CentreOf(3, 0) + engine::Vec3{0.3f, 0, 0});
  Frames(2);
  Swipe("up");
  EXPECT_EQ(Constants::ENEMY_MOVE, 0);
  EXPECT_EQ(ChaserCell(), (engine::GridIndex{3, 0}));
  // The walk ended without a last path answer: no entry for this turn.
  EXPECT_EQ(History().enemyPos.size(), 1u);
}

TEST_F(TurnChaseTest, CellsPileUpWhileNoPathExistsAndAreWalkedInOneGo) {
  Level(12);  // the chaser is penned in at (0, 5)
  Swipe("up");     // (0, 0) -> (0, 3)
  EXPECT_EQ(Constants::ENEMY_MOVE, 1);
  Swipe("right");  // -> (5, 3): input stays open while the chaser has no path
  EXPECT_EQ(Constants::ENEMY_MOVE, 2);
  EXPECT_EQ(ChaserCell(), (engine::GridIndex{0, 5}));
  EXPECT_EQ(History().enemyPos.size(), 1u);
  // The board tool's secondary selection opens the pen's south side.
  Board().onTileSelected(*Board().TileAt({0, 4}), 1);
  Swipe("down");   // -> (5, 0); three cells now, walked at once
  EXPECT_EQ(Constants::ENEMY_MOVE, 0);
  EXPECT_EQ(CellsBetween({0, 5}, ChaserCell()), 3);
  EXPECT_EQ(History().enemyPos.size(), 2u);
}

TEST_F(TurnChaseTest, WhenNoPathComesTheTurnIsOverAndTheCellsStayGranted) {
  // Level 12: the chaser is penned in at (0, 5). A freeze's end sets him walking again though no path
  // has ever come: he waits where he stands, his cells kept, and the hero plays on.
  Level(12);
  Swipe("up");
  ASSERT_EQ(Constants::ENEMY_MOVE, 1);
  Run("powerup freeze");
  Wait(30.5);  // the freeze ends after 30 s
  ASSERT_EQ(Chaser().enemyType, EnemyBehavior::EnemyType::DYNAMIC);
  Run("settle");
  EXPECT_FALSE(Chaser().allowToMove);
  EXPECT_EQ(ChaserCell(), (engine::GridIndex{0, 5}));
  EXPECT_EQ(Constants::ENEMY_MOVE, 1);
  Wait(0.6);
  Swipe("right");
  EXPECT_EQ(Constants::PLAYER_MOVES, 7);
  EXPECT_EQ(Constants::ENEMY_MOVE, 2);
  EXPECT_EQ(ChaserCell(), (engine::GridIndex{0, 5}));
}

TEST(TurnChaseDriver, ALevelStartedWhilePausedPlaysAtGameSpeedAndItsTurnsSettle) {
  // As reported, a level sent while paused took its swipes in frozen time (and after a slow rescue the
  // chaser ran on the spot for ever). Level 23's first swipe down now runs the hero into its trap.
  testing_support::TemporaryFolder data;
  auto r = testing_support::RunDriver(
      "level 18\npress Pause Button\nlevel 23\nprint\nswipe down\nswipe left\nswipe up\nsettle\nprint\n",
      {"--data-dir", data.path(), "--ads", "always"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto states = r.States();
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["timeScale"], 3);
  EXPECT_EQ(states[1]["timeScale"], 3);
  EXPECT_EQ(states[1]["player"]["isMove"], false);
  EXPECT_EQ(states[1]["enemy"]["allowToMove"], false);
}

}  // namespace
}  // namespace game
