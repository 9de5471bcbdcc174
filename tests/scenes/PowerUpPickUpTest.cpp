// Pick-ups in the real gameplay scene: the hero sliding through a freeze or slow potion sets it off once
// per pass (its cell sensor, also tagged "player", runs above the potion), the potion stays on the board
// and acts again on the next pass, and the spawner places potions only on the level record's points.
#include "core/Templates.h"
#include "powerups/FreezeEnemyPowerUp.h"
#include "powerups/PowerUpSpawner.h"
#include "powerups/PowerUps.h"
#include "scenes/TurnFixture.h"

namespace game {
namespace {

// Rides along on a potion and counts the entries that reach the potion's own volume.
class EntryCounter : public PowerUps {
 public:
  int count = 0;
  void PerformAction() override { ++count; }
};

class PowerUpPickUpTest : public TurnFixture {
 protected:
  void SetUp() override {
    TurnFixture::SetUp();
    AssetPaths::SetLevelsDirectory(MORVATH_TEST_DATA_DIR "/powerups");
  }
  // Level 10: the hero starts on (0, 0); "right" takes it to (1, 0) against the block, "up" along column 1
  // to the top wall, "down" back.
  EntryCounter& PotionOnColumnOne(const char* templateName) {
    engine::GameObject* potion = Templates::Instantiate(templateName, CentreOf(1, 3));
    EXPECT_NE(potion, nullptr);
    return *potion->AddComponent<EntryCounter>();
  }
};

TEST_F(PowerUpPickUpTest, AFreezePotionFreezesTheChaserOnEveryPassAndStaysOnTheBoard) {
  Level(10);
  Swipe("right");
  ASSERT_EQ(HeroCell(), (engine::GridIndex{1, 0}));
  EntryCounter& entries = PotionOnColumnOne(PowerUpSpawner::kFreezePotion);
  engine::GameObject* potion = entries.gameObject();

  Swipe("up");
  EXPECT_EQ(HeroCell(), (engine::GridIndex{1, 5}));
  EXPECT_EQ(entries.count, 1);
  EXPECT_EQ(Chaser().enemyType, EnemyBehavior::EnemyType::STATIC);
  EXPECT_TRUE(potion->activeInHierarchy());
  auto* freeze = potion->GetComponent<FreezeEnemyPowerUp>();
  EXPECT_EQ(freeze->revertActionTime, 30);
  EXPECT_TRUE(freeze->IsInvoking("RevertAction"));

  // The freeze ends 30 s later; the next pass freezes the chaser again. (The chaser earns no cells from
  // here on, so that it stays out of the hero's way.)
  Constants::ENEMY_MOVE = 0;
  Constants::ENEMY_MOVE_STEP = 0;
  Wait(30.5);
  EXPECT_EQ(Chaser().enemyType, EnemyBehavior::EnemyType::DYNAMIC);
  EXPECT_FALSE(freeze->IsInvoking("RevertAction"));
  Swipe("down");
  EXPECT_EQ(HeroCell(), (engine::GridIndex{1, 0}));
  EXPECT_EQ(entries.count, 2);
  EXPECT_EQ(Chaser().enemyType, EnemyBehavior::EnemyType::STATIC);
  EXPECT_TRUE(freeze->IsInvoking("RevertAction"));
  EXPECT_TRUE(potion->activeInHierarchy());
}

TEST_F(PowerUpPickUpTest, ASlowPotionLowersTheStepOnEachPass) {
  Level(10);
  ASSERT_EQ(Constants::ENEMY_MOVE_STEP, 2);
  Swipe("right");
  EntryCounter& entries = PotionOnColumnOne(PowerUpSpawner::kSlowSpeedPotion);
  Swipe("up");
  EXPECT_EQ(entries.count, 1);
  EXPECT_EQ(Constants::ENEMY_MOVE_STEP, 1);
  Wait(3);
  Swipe("down");
  EXPECT_EQ(entries.count, 2);
  EXPECT_EQ(Constants::ENEMY_MOVE_STEP, 0);
  EXPECT_TRUE(entries.gameObject()->activeInHierarchy());
}

TEST_F(PowerUpPickUpTest, TheSpawnerPlacesPotionsOnTheRecordsPointsAndKeepsTheLastOne) {
  Constants::POWERUPS_CHANCE = 99;  // every draw places a potion while two points are free
  Level(10);
  auto* spawner = engine::FindObjectOfType<PowerUpSpawner>();
  ASSERT_EQ(spawner->pointCount(), 2u);
  const std::vector<engine::Vec3> points = *spawner->points;
  ASSERT_EQ(points.size(), 2u);
  EXPECT_TRUE((points[0] == CentreOf(4, 2) && points[1] == CentreOf(3, 4)) ||
              (points[0] == CentreOf(3, 4) && points[1] == CentreOf(4, 2)));

  Wait(4.8);
  EXPECT_TRUE(engine::FindGameObjectsWithTag(Constants::TAG::powerUp).empty());
  Wait(0.4);
  auto potions = engine::FindGameObjectsWithTag(Constants::TAG::powerUp);
  ASSERT_EQ(potions.size(), 1u);
  EXPECT_TRUE(potions[0]->position() == points[0] || potions[0]->position() == points[1]);
  EXPECT_EQ(spawner->pointCount(), 1u);
  EXPECT_NE((*spawner->points)[0], potions[0]->position());

  Wait(60);  // at least two more draws: the last point is never used
  EXPECT_EQ(engine::FindGameObjectsWithTag(Constants::TAG::powerUp).size(), 1u);
  EXPECT_TRUE(spawner->IsInvoking("Spawn"));
}

}  // namespace
}  // namespace game
