// The power-ups in the real gameplay scene: each kind's revert time before and after its start-up, the
// slow's step arithmetic, the freeze and its overlapping reverts, which volumes set a pick-up off, and the
// spawner's draws, points and timer (replayed against a generator seeded the same way).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chaser/EnemyBehavior.h"
#include "core/AssetPaths.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "gameplay/LevelSpawner.h"
#include "core/PreferenceManager.h"
#include "core/Templates.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Systems.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/widgets/Canvas.h"
#include "powerups/FreezeEnemyPowerUp.h"
#include "powerups/InvinciblePowerUp.h"
#include "powerups/PowerUpSpawner.h"
#include "powerups/PowerUps.h"
#include "powerups/SlowSpeedPowerUp.h"
#include "scenes/Boot.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// A tenth of a second has no exact binary form, so sums of frames drift slightly. RunFor allows
// for that with a small slack, and the timed tests check a quarter second either side of a due
// time, which is wider than one frame.
constexpr double kFrameSeconds = 0.1;  // real seconds per frame; the fixture plays at time scale 1

class PowerUpsTest : public testing_support::GameFixture {
 protected:
  // The level directory and number must be set before LoadScene, since they decide which level the
  // scene is built from. The frames after it let the scene finish starting, because the tests look
  // up its objects straight away.
  void SetUp() override {
    GameFixture::SetUp();
    engine::InstallEngineSystems();
    RegisterGameScenes();
    AssetPaths::SetLevelsDirectory(MORVATH_TEST_DATA_DIR "/powerups");
    // Level 11 has a single power-up point, so the scene's own spawner stays idle and draws nothing.
    Constants::CURRENT_LEVEL = 11;
    engine::SceneManager::LoadScene(Constants::GAMEPLAY);
    Frame();
    Frame();
    engine::Time::SetTimeScale(1);
  }

  static void Frame() { engine::Engine::Frame(kFrameSeconds); }
  // Steps whole frames until the game clock reaches the end, so it can overshoot by up to one
  // frame: a span of 0.25 takes three frames, 0.3 s. The 1e-9 stops rounding from adding an extra
  // frame to a span such as 6 s, which should take 60. A zero or negative span runs none.
  static void RunFor(double seconds) {
    const double end = engine::Time::timeAsDouble() + seconds - 1e-9;
    while (engine::Time::timeAsDouble() < end) Frame();
  }
  static EnemyBehavior& Chaser() { return *GameManager::Instance()->enemyBehavior; }
  static FreezeEnemyPowerUp& SceneFreeze() { return *engine::FindObjectOfType<FreezeEnemyPowerUp>(); }
  static SlowSpeedPowerUp& SceneSlow() { return *engine::FindObjectOfType<SlowSpeedPowerUp>(); }
  static std::vector<GameObject*> PickUps() { return engine::FindGameObjectsWithTag(Constants::TAG::powerUp); }
  // A missing object counts as not shown, so a false result alone does not prove that the object
  // exists. The freeze test expects true first for that reason.
  static bool SnowShown() {
    GameObject* snow = engine::FindObjectByName("Snow Particles", true);
    return snow && snow->activeInHierarchy();
  }
  static bool SlowLookShown() {
    GameObject* slow = engine::FindObjectByName("Slow Particles", true);
    return slow && slow->activeInHierarchy();
  }

  // A spawner of our own on a fresh object, on `list`.
  static PowerUpSpawner* NewSpawner(std::vector<Vec3>& list) {
    // The spawner keeps the address of the list rather than a copy: spawning removes points from
    // the caller's vector, and a caller may refill it between spawns. The vector must therefore
    // outlive every Spawn that can still run.
    auto* spawner = engine::CreateObject("Test Spawner")->AddComponent<PowerUpSpawner>();
    spawner->AssignPoints(list);
    return spawner;
  }
};

TEST_F(PowerUpsTest, RevertTimeIsFiveUntilAKindStartsThenItsOwn) {
  struct Case {
    const char* kind;
    float afterStart;
  };
  for (const Case& c : {Case{"base", 5}, Case{"freeze", 30}, Case{"slow", 5}, Case{"invincible", 10}}) {
    SCOPED_TRACE(c.kind);
    GameObject* obj = engine::CreateObject(std::string("Never Active ") + c.kind);
    // The object is made inactive before the component is added, so start-up cannot run until
    // SetActive(true). The frame in between shows that time passing on an inactive object leaves
    // the shared 5 s in place.
    obj->SetActive(false);
    PowerUps* p = nullptr;
    const std::string kind = c.kind;
    if (kind == "base") p = obj->AddComponent<PowerUps>();
    if (kind == "freeze") p = obj->AddComponent<FreezeEnemyPowerUp>();
    if (kind == "slow") p = obj->AddComponent<SlowSpeedPowerUp>();
    if (kind == "invincible") p = obj->AddComponent<InvinciblePowerUp>();
    Frame();
    EXPECT_EQ(p->revertActionTime, 5);
    obj->SetActive(true);
    Frame();
    EXPECT_EQ(p->revertActionTime, c.afterStart);
  }
}

// The revert looks at the step it finds, not at what the slow took off. From 2 the slow gives 1
// and the revert restores 2; from 4 it gives 3, which is above one, so the revert leaves 3. From 0
// the slow takes nothing, yet the revert still raises the step to 1.
TEST_F(PowerUpsTest, SlowTakesOneCellOffTheStepAndTheRevertGivesOneBackOnlyAtOneOrLess) {
  struct Case {
    int step, afterSlow, afterRevert;
  };
  for (const Case& c : {Case{2, 1, 2}, Case{1, 0, 1}, Case{0, 0, 1}, Case{4, 3, 3}}) {
    SCOPED_TRACE("step " + std::to_string(c.step));
    Constants::ENEMY_MOVE_STEP = c.step;
    SceneSlow().PerformAction();
    EXPECT_EQ(Constants::ENEMY_MOVE_STEP, c.afterSlow);
    EXPECT_TRUE(SlowLookShown());
    RunFor(6);  // no timed end (a timed effect would have ended after its 5 s)
    EXPECT_EQ(Constants::ENEMY_MOVE_STEP, c.afterSlow);
    EXPECT_TRUE(SlowLookShown());
    SceneSlow().RevertActions();
    EXPECT_EQ(Constants::ENEMY_MOVE_STEP, c.afterRevert);
    EXPECT_FALSE(SlowLookShown());
  }
  // Each further slow lowers the step again, down to 0; the power-up stays active throughout.
  Constants::ENEMY_MOVE_STEP = 3;
  for (int expected : {2, 1, 0, 0}) {
    SceneSlow().PerformAction();
    EXPECT_EQ(Constants::ENEMY_MOVE_STEP, expected);
  }
  EXPECT_TRUE(SceneSlow().gameObject()->activeInHierarchy());
}

// Timeline in seconds from the first freeze: the second freeze comes at 10, so the reverts are due
// at 30 and 40. The checks fall at about 29.8, 30.3 and 40.3. The second freeze does not extend
// the first, so the chaser is released with 10 s of the second still to run.
TEST_F(PowerUpsTest, FreezeHoldsTheChaserUntilTheFirstRevertDueEvenWhenFrozenAgain) {
  // Set to true first so that the false expected below can be put down to the freeze and not to
  // the chaser's earlier state.
  Chaser().allowToMove = true;
  SceneFreeze().PerformAction();
  EXPECT_EQ(Chaser().enemyType, EnemyBehavior::EnemyType::STATIC);
  EXPECT_FALSE(Chaser().allowToMove);
  EXPECT_TRUE(SnowShown());
  EXPECT_TRUE(SceneFreeze().gameObject()->activeInHierarchy());

  RunFor(10);
  SceneFreeze().PerformAction();  // a second revert, due 30 s from now
  RunFor(19.75);
  EXPECT_EQ(Chaser().enemyType, EnemyBehavior::EnemyType::STATIC);
  RunFor(0.5);  // 30 s after the first freeze: its revert ends both
  EXPECT_EQ(Chaser().enemyType, EnemyBehavior::EnemyType::DYNAMIC);
  EXPECT_FALSE(SnowShown());
  EXPECT_TRUE(SceneFreeze().IsInvoking("RevertAction"));  // the second one is still to come
  RunFor(10);
  EXPECT_FALSE(SceneFreeze().IsInvoking("RevertAction"));
  EXPECT_EQ(Chaser().enemyType, EnemyBehavior::EnemyType::DYNAMIC);

  // The revert itself frees the chaser to move (its own upkeep then stops it when it has no cells).
  SceneFreeze().PerformAction();
  // Called directly, with no frame before the checks, so the chaser's own update has no chance to
  // change allowToMove before it is read.
  SceneFreeze().RevertAction();
  EXPECT_EQ(Chaser().enemyType, EnemyBehavior::EnemyType::DYNAMIC);
  EXPECT_TRUE(Chaser().allowToMove);
  EXPECT_FALSE(SnowShown());
}

TEST_F(PowerUpsTest, OnlyAVolumeTaggedPlayerSetsAPickUpOff) {
  struct Case {
    const char* tag;
    bool acts;
  };
  for (const Case& c : {Case{"enemy", false}, Case{"tile", false}, Case{"player", true}}) {
    SCOPED_TRACE(c.tag);
    // A base pick-up hides itself; an invincible one hides itself and schedules its revert.
    GameObject* plain = engine::CreateObject("Plain Pick-up");
    plain->SetPosition({20, 0, 0});
    plain->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    plain->AddComponent<PowerUps>();
    GameObject* invincible = engine::CreateObject("Invincible Pick-up");
    invincible->SetPosition({20, 0, 3});
    invincible->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    auto* shield = invincible->AddComponent<InvinciblePowerUp>();
    GameObject* visitor = engine::CreateObject("Visitor");
    visitor->SetTag(c.tag);
    // The visitor waits 5 units above the first pick-up, so the first frame passes without
    // contact. It is then moved onto each pick-up in turn, with a frame each time for the physics
    // to notice the overlap.
    visitor->SetPosition({20, 5, 0});
    visitor->AddComponent<engine::BoxCollider>();
    Frame();
    ASSERT_TRUE(plain->activeSelf());

    visitor->SetPosition({20, 0, 0});
    Frame();
    visitor->SetPosition({20, 0, 3});
    Frame();
    EXPECT_EQ(plain->activeSelf(), !c.acts);
    EXPECT_EQ(invincible->activeSelf(), !c.acts);
    // For the player this expects a pending revert on an object that has just been hidden: the
    // timed call has to survive deactivation, or the effect would have no end.
    EXPECT_EQ(shield->IsInvoking("RevertAction"), c.acts);
    plain->Destroy();
    invincible->Destroy();
    visitor->Destroy();
    // This frame lets the destroyed objects go before the next case puts new ones at the same
    // positions.
    Frame();
  }
}

TEST_F(PowerUpsTest, SpawnFollowsItsDrawsAndUsesEachPointOnce) {
  std::vector<Vec3> list;
  PowerUpSpawner* spawner = NewSpawner(list);
  Frame();
  int created = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    list = {{-2, 0, -2}, {-1, 0, 1}, {1, 0, -1}, {2, 0, 2}};
    const std::vector<Vec3> before = list;
    const size_t pickUpsBefore = PickUps().size();

    // Both generators start from the same seed, so the replay must make its draws in Spawn's
    // order: chance, kind, point, then delay. Reordering the draws in Spawn breaks this test even
    // if the odds stay the same.
    engine::Random::Seed(seed);
    spawner->Spawn();
    // Spawn books its own next run. Cancelling it leaves no timed call behind from one seed to the
    // next.
    spawner->CancelInvoke("Spawn");

    engine::RandomStream replay(seed);
    const int a = replay.RangeInclusive(0, 99);
    // The limit itself counts as a success, so a limit of n lets through n + 1 of the 100 possible
    // draws, and 99 lets through all of them.
    if (a <= Constants::POWERUPS_CHANCE) {
      const bool freeze = replay.RangeInclusive(0, 99) <= 49;
      const int index = replay.Range(0, 4);
      ASSERT_EQ(PickUps().size(), pickUpsBefore + 1);
      GameObject* made = PickUps().back();
      EXPECT_EQ(made->name(), freeze ? "Freeze Potion" : "Slow Speed Potion");
      EXPECT_EQ(made->GetComponent<FreezeEnemyPowerUp>() != nullptr, freeze);
      EXPECT_EQ(made->GetComponent<SlowSpeedPowerUp>() != nullptr, !freeze);
      EXPECT_EQ(made->position(), before[static_cast<size_t>(index)]);
      EXPECT_EQ(made->rotation(), engine::Quat::Identity());
      ASSERT_EQ(list.size(), 3u);
      std::vector<Vec3> expected = before;
      // Erasing in place keeps the order of the remaining points, so the comparison also catches a
      // removal that shuffles the list.
      expected.erase(expected.begin() + index);
      EXPECT_EQ(list, expected);
      ++created;
    } else {
      EXPECT_EQ(PickUps().size(), pickUpsBefore);
      EXPECT_EQ(list, before);
    }
    // The delay is drawn whether or not a pick-up was made: two draws in all for a Spawn that
    // creates nothing, four for one that does. Comparing the next raw word of both streams then
    // shows whether they have advanced equally.
    replay.RangeInclusive(10, 29);  // the next Spawn's delay
    EXPECT_EQ(engine::Random::Stream().NextWord(), replay.NextWord()) << "Spawn drew a different number of values";
  }
  // 16 draws in 100 create a pick-up.
  EXPECT_GT(created, 30);
  EXPECT_LT(created, 100);
}

TEST_F(PowerUpsTest, TheTimerRunsOnAndTheLastPointIsNeverUsed) {
  Constants::POWERUPS_CHANCE = 99;  // every draw creates a pick-up while two points are free
  std::vector<Vec3> list = {{-2, 0, -2}, {2, 0, 2}, {2, 0, -2}};
  PowerUpSpawner* spawner = NewSpawner(list);
  const uint32_t seed = 77;
  engine::Random::Seed(seed);
  engine::RandomStream replay(seed);
  // Repeats the four draws of a Spawn that creates a pick-up and returns the delay to the next
  // one. The argument must be the number of points free at that moment, hence 3 and then 2, as
  // each pick-up uses one up.
  auto drawSpawn = [&replay](int points) {
    replay.RangeInclusive(0, 99);
    replay.RangeInclusive(0, 99);
    replay.Range(0, points);
    return replay.RangeInclusive(10, 29);
  };
  const double start = engine::Time::timeAsDouble();
  spawner->Spawn(5);
  const int second = 5 + drawSpawn(3);
  const int third = second + drawSpawn(2);

  // Works out the span from the current time, so the overshoot of one call is not carried into the
  // next.
  auto runUntil = [&](double t) { RunFor(start + t - engine::Time::timeAsDouble()); };
  runUntil(5 - 0.25);
  EXPECT_EQ(PickUps().size(), 0u);
  runUntil(5 + 0.25);
  EXPECT_EQ(PickUps().size(), 1u);
  runUntil(second - 0.25);
  EXPECT_EQ(PickUps().size(), 1u);
  runUntil(second + 0.25);
  EXPECT_EQ(PickUps().size(), 2u);
  EXPECT_EQ(list.size(), 1u);
  // One point left: Spawn still runs at its times but creates nothing.
  runUntil(third + 60);
  EXPECT_EQ(PickUps().size(), 2u);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_TRUE(spawner->IsInvoking("Spawn"));
}

TEST_F(PowerUpsTest, AnUnknownTemplateIsReportedAndCreatesNothing) {
  // The object count is compared as well, since a null result alone would not reveal a half-built
  // object left in the scene.
  const size_t objects = engine::SceneManager::activeScene()->objects().size();
  EXPECT_EQ(Templates::Instantiate("PowerUps/NoSuchPotion", {0, 0, 0}), nullptr);
  EXPECT_EQ(engine::SceneManager::activeScene()->objects().size(), objects);
  EXPECT_TRUE(Templates::Exists(PowerUpSpawner::kFreezePotion));
  EXPECT_TRUE(Templates::Exists(PowerUpSpawner::kSlowSpeedPotion));
}

TEST_F(PowerUpsTest, LevelStartSharesTheRecordsPointsAndStartsTheTimerOnlyWithTwoOrMore) {
  auto* levelSpawner = engine::FindObjectOfType<LevelSpawner>();
  auto* spawner = engine::FindObjectOfType<PowerUpSpawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(levelSpawner->powerUpSpawner.Get(), spawner);
  // Compares addresses, not contents: the spawner works on the level record's own list, so a point
  // it uses up disappears from the record too.
  EXPECT_EQ(spawner->points, &levelSpawner->levelData.powerUpPoints);
  EXPECT_EQ(spawner->pointCount(), 1u);
  EXPECT_FALSE(spawner->IsInvoking("Spawn"));

  Constants::CURRENT_LEVEL = 10;
  engine::SceneManager::LoadScene(Constants::GAMEPLAY);
  Frame();
  Frame();
  // Both are looked up again because loading the scene replaces its objects, and the old pointers
  // must not be used after that.
  spawner = engine::FindObjectOfType<PowerUpSpawner>();
  levelSpawner = engine::FindObjectOfType<LevelSpawner>();
  EXPECT_EQ(spawner->points, &levelSpawner->levelData.powerUpPoints);
  EXPECT_EQ(spawner->pointCount(), 2u);
  EXPECT_TRUE(spawner->IsInvoking("Spawn"));
}

}  // namespace
}  // namespace game
