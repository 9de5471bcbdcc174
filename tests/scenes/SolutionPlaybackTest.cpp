// The solution walk in the real gameplay scene: the set-up, the three legs of a three-waypoint solution
// with their frame-dependent real-time lengths, the reset one second of simulation time after the last
// leg, the walk going on while the game is paused, and a level with no usable solution.
#include <vector>

#include "core/GameManager.h"
#include "gameplay/LevelSpawner.h"
#include "moves/LevelSolution.h"
#include "powerups/SlowSpeedPowerUp.h"
#include "scenes/TurnFixture.h"

namespace game {
namespace {

// One frame of the walk as seen after it ran.
struct Sample {
  double real = 0;
  int currentTarget = 0;
  bool waiting = false;    // ShowSolution still scheduled
  bool resetting = false;  // ResetPlayerToStartPosition scheduled
  engine::Vec3 hero;
};

class SolutionPlaybackTest : public TurnFixture {
 protected:
  void SetUp() override {
    TurnFixture::SetUp();
    AssetPaths::SetLevelsDirectory(MORVATH_TEST_DATA_DIR "/powerups");
  }
  static LevelSolution& Solution() { return *engine::FindObjectOfType<LevelSolution>(); }
  Sample Take() const {
    LevelSolution& s = Solution();
    return {engine::Time::realtimeAsDouble(), s.currentTarget, s.IsInvoking("ShowSolution"),
            s.IsInvoking("ResetPlayerToStartPosition"), HeroObject().position()};
  }
  // Frames until the walk has ended and the reset is scheduled (or `limit` frames).
  std::vector<Sample> WalkToTheEnd(int limit = 2000) {
    std::vector<Sample> samples;
    for (int i = 0; i < limit; ++i) {
      driver_->Frame();
      samples.push_back(Take());
      if (samples.back().resetting) break;
    }
    return samples;
  }
  static bool Near(engine::Vec3 a, engine::Vec3 b) { return engine::Vec3::Distance(a, b) < 1e-3f; }
  static bool DetectionOn() {
    return GameManager::Instance()->detectPlayerAndAttack->enemyDetectionCollider->enabled();
  }
};

TEST_F(SolutionPlaybackTest, ThreeWaypointsWalkLegsZeroOneTwoThenEverythingIsBackAtTheStart) {
  Level(10);
  const LevelData& record = engine::FindObjectOfType<LevelSpawner>()->levelData;
  ASSERT_EQ(Solution().waypointCount(), 3u);
  EXPECT_EQ(Solution().player.Get(), Hero().gameObject()) << "the hero, not its cell sensor";
  ASSERT_EQ(Solution().position, &engine::FindObjectOfType<LevelSpawner>()->levelData.playerPos);
  const std::vector<engine::Vec3> waypoints = *Solution().position;
  Swipe("right");
  Wait(2);
  ASSERT_EQ(History().playerPos.size(), 2u);
  ASSERT_FALSE(Near(ChaserObject().position(), record.enemyPosition.position));
  engine::FindObjectOfType<SlowSpeedPowerUp>()->PerformAction();
  ASSERT_EQ(Constants::ENEMY_MOVE_STEP, 1);
  Constants::LEVEL_MOVES = 8;  // as after an extra-moves rescue

  Solution().DoSolution();
  EXPECT_FALSE(Shown("HUD Buttons"));
  EXPECT_FALSE(DetectionOn());
  EXPECT_FALSE(Hero().playerCollider->enabled());
  EXPECT_EQ(Hero().currentDirection, "null");
  EXPECT_EQ(Hero().collideDirection, "null");
  EXPECT_EQ(Constants::PLAYER_MOVES, 8);
  EXPECT_NE(TextOf("Moves").find('8'), std::string::npos);
  EXPECT_TRUE(Near(HeroObject().position(), record.playerPosition.position));
  EXPECT_TRUE(Near(ChaserObject().position(), record.enemyPosition.position));
  EXPECT_TRUE(Solution().IsInvoking("ShowSolution"));

  // Five seconds of simulation time of standing still.
  Wait(4.9);
  EXPECT_TRUE(Solution().IsInvoking("ShowSolution"));
  EXPECT_TRUE(Near(HeroObject().position(), record.playerPosition.position));

  // The chaser is placed at the set-up only: moved now, the reset leaves it where it is.
  const engine::Vec3 elsewhere = CentreOf(5, 2);
  ChaserObject().SetPosition(elsewhere);

  std::vector<Sample> walk = WalkToTheEnd();
  ASSERT_TRUE(walk.back().resetting);
  std::vector<int> legs;
  for (const Sample& s : walk)
    if (!s.waiting && (legs.empty() || legs.back() != s.currentTarget)) legs.push_back(s.currentTarget);
  EXPECT_EQ(legs, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(AnimationOf(HeroObject()), "slowRun");
  EXPECT_TRUE(Near(HeroObject().position(), waypoints[2]));
  // Each leg ended on its waypoint, in the frame in which the next one began.
  for (size_t i = 1; i < walk.size(); ++i) {
    if (walk[i].currentTarget == walk[i - 1].currentTarget + 1) {
      EXPECT_TRUE(Near(walk[i].hero, waypoints[static_cast<size_t>(walk[i - 1].currentTarget)]))
          << "leg " << walk[i - 1].currentTarget;
    }
  }

  // One second of simulation time later, the reset.
  Wait(0.95);
  EXPECT_TRUE(Solution().IsInvoking("ResetPlayerToStartPosition"));
  EXPECT_FALSE(Shown("HUD Buttons"));
  Wait(0.1);
  EXPECT_FALSE(Solution().IsInvoking("ResetPlayerToStartPosition"));
  EXPECT_EQ(Solution().currentTarget, 0);
  EXPECT_TRUE(Shown("HUD Buttons"));
  EXPECT_TRUE(Near(HeroObject().position(), record.playerPosition.position));
  EXPECT_EQ(AnimationOf(HeroObject()), "idle");
  EXPECT_TRUE(DetectionOn());
  EXPECT_TRUE(Hero().playerCollider->enabled());
  EXPECT_EQ(Constants::ENEMY_MOVE_STEP, 2);
  EXPECT_EQ(Constants::PLAYER_MOVES, 8);
  ASSERT_EQ(History().playerPos.size(), 1u);
  ASSERT_EQ(History().enemyPos.size(), 1u);
  EXPECT_EQ(History().playerRot.size(), 1u);
  EXPECT_EQ(History().enemyRot.size(), 1u);
  EXPECT_TRUE(Near(History().playerPos[0], record.playerPosition.position));
  EXPECT_TRUE(Near(History().enemyPos[0], record.enemyPosition.position));
  EXPECT_TRUE(Near(ChaserObject().position(), elsewhere));

  // Play goes on from the start: the next swipe counts and is recorded.
  Swipe("right");
  EXPECT_EQ(HeroCell(), (engine::GridIndex{1, 0}));
  EXPECT_EQ(Constants::PLAYER_MOVES, 7);
  EXPECT_EQ(History().playerPos.size(), 2u);
}

TEST_F(SolutionPlaybackTest, EachLegLastsItsLengthTimesTheFrameOfItsStartOnRealTime) {
  struct Case {
    double frameDt;
    float timeScale;
  };
  for (const Case& c : {Case{1.0 / 60, 3}, Case{1.0 / 30, 3}, Case{1.0 / 60, 1}}) {
    SCOPED_TRACE("frame " + std::to_string(c.frameDt) + " s, time scale " + std::to_string(c.timeScale));
    HeadlessOptions options;
    options.frameDt = c.frameDt;
    driver_ = std::make_unique<ScriptDriver>(options, out_);
    Level(10);
    engine::Time::SetTimeScale(c.timeScale);
    const std::vector<engine::Vec3> waypoints = *Solution().position;
    engine::Vec3 from = engine::FindObjectOfType<LevelSpawner>()->levelData.playerPosition.position;
    Solution().DoSolution();
    std::vector<Sample> walk = WalkToTheEnd();
    ASSERT_TRUE(walk.back().resetting);

    // A leg starts in the frame whose samples first show it and ends in the frame in which the next
    // one (or the reset) shows; its tween moves from the frame after its start.
    const double f = c.frameDt * c.timeScale;
    double legStart = -1;
    int leg = -1;
    for (const Sample& s : walk) {
      const int now = s.waiting ? -1 : (s.resetting ? 3 : s.currentTarget);
      if (now == leg) continue;
      if (leg >= 0) {
        const float d = engine::Vec3::Distance(from, waypoints[static_cast<size_t>(leg)]);
        const double expected = d * (leg == 0 ? 4.5 : 2.5) * f;
        const double took = s.real - legStart;
        EXPECT_GE(took, expected - 1e-6) << "leg " << leg;
        EXPECT_LE(took, expected + c.frameDt + 1e-6) << "leg " << leg;
        from = waypoints[static_cast<size_t>(leg)];
      }
      leg = now;
      legStart = s.real;
    }
    EXPECT_EQ(leg, 3);
  }
}

TEST_F(SolutionPlaybackTest, TheWalkGoesOnWhilePausedAndTheResetWaitsForTheGame) {
  Level(10);
  const engine::Vec3 start = HeroObject().position();
  Solution().DoSolution();
  Wait(5);
  while (Solution().currentTarget == 0) driver_->Frame();
  ASSERT_EQ(Solution().currentTarget, 1);
  engine::Time::SetTimeScale(0);
  const engine::Vec3 pausedAt = HeroObject().position();
  for (int i = 0; i < 120 && !Solution().IsInvoking("ResetPlayerToStartPosition"); ++i) driver_->Frame();
  // Leg 1 ran on real time; leg 2 started in a frame of no simulation time, so it took no time at all.
  EXPECT_FALSE(Near(HeroObject().position(), pausedAt));
  EXPECT_TRUE(Near(HeroObject().position(), Solution().position->back()));
  EXPECT_TRUE(Solution().IsInvoking("ResetPlayerToStartPosition"));
  Run("wait-real 3");
  EXPECT_TRUE(Solution().IsInvoking("ResetPlayerToStartPosition"));
  EXPECT_FALSE(Shown("HUD Buttons"));
  engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
  Wait(1.05);
  EXPECT_TRUE(Shown("HUD Buttons"));
  EXPECT_TRUE(Near(HeroObject().position(), start));
}

TEST_F(SolutionPlaybackTest, ASolutionWithoutAFacingForEachWaypointPlaysNothing) {
  struct Case {
    const char* what;
    size_t waypoints, facings;
  };
  for (const Case& c : {Case{"empty", 0, 0}, Case{"one facing short", 3, 2}}) {
    SCOPED_TRACE(c.what);
    Level(10);
    std::vector<engine::Vec3> pos(c.waypoints, CentreOf(3, 3));
    std::vector<engine::Quat> rot(c.facings);
    Solution().AssignSolution(pos, rot);
    EXPECT_FALSE(Solution().HasCompleteSolution());
    Constants::LEVEL_MOVES = 9;
    const engine::Vec3 hero = HeroObject().position();
    Solution().DoSolution();
    EXPECT_FALSE(Solution().IsInvoking("ShowSolution"));
    EXPECT_TRUE(Shown("HUD Buttons"));
    EXPECT_TRUE(Hero().playerCollider->enabled());
    EXPECT_TRUE(DetectionOn());
    EXPECT_EQ(Constants::PLAYER_MOVES, 6);
    Wait(7);
    EXPECT_TRUE(Near(HeroObject().position(), hero));
    // The level's own lists are still there to be handed back.
    std::vector<engine::Vec3>& own = engine::FindObjectOfType<LevelSpawner>()->levelData.playerPos;
    std::vector<engine::Quat>& ownRot = engine::FindObjectOfType<LevelSpawner>()->levelData.playerRotation;
    Solution().AssignSolution(own, ownRot);
    EXPECT_TRUE(Solution().HasCompleteSolution());
  }
}

}  // namespace
}  // namespace game
