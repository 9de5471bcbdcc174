// The game's table of what it stores: every key's merge policy and range, as the game's progress needs
// them, and the values that come in from a file brought into range (nothing earned lowered).
#include <gtest/gtest.h>

#include <memory>

#include "core/AssetPaths.h"
#include "core/PreferenceManager.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using engine::MergePolicy;
using engine::PreferenceMap;

class PreferenceRulesTest : public testing_support::GameFixture {};

TEST_F(PreferenceRulesTest, EveryKeyHasThePolicyItsProgressNeeds) {
  struct Case {
    std::string_view key;
    MergePolicy policy;
    int lowest, highest;
    engine::PreferenceKind kind = engine::PreferenceKind::integer;
  };
  const Case cases[] = {
      {"LevelsUnlocked", MergePolicy::rises, 1, 35},
      {"SolutionTutorial", MergePolicy::rises, 0, 1},
      {"PowerupsTutorial", MergePolicy::rises, 0, 1},
      {"UndoTutorial", MergePolicy::rises, 0, 1},
      {"SwipeTutorial", MergePolicy::rises, 0, 1},
      {"MovesTutorial", MergePolicy::rises, 0, 1},
      {"RateUs", MergePolicy::rises, 0, 1},
      {"MusicStatus", MergePolicy::lastSet, 0, 1},
      {"SoundStatus", MergePolicy::lastSet, 0, 1},
      {"DeadEndWarning", MergePolicy::lastSet, 0, 1},
      {"AimPreview", MergePolicy::lastSet, 0, 1},
      {"LevelStars_7", MergePolicy::rises, 0, 3},
      {"LevelBest_6", MergePolicy::fewest, 8, 999},  // level 6's par is 8
      {"LevelBoard_9", MergePolicy::lastSet, 0, 0xFFFFF},
      {"SoundStatus.change", MergePolicy::rises, 0, 2147483647},
      // The attempt kept for a reload: a text of up to 2 KB, the newest winning.
      {"KeptAttempt", MergePolicy::lastSet, 0, 2048, engine::PreferenceKind::text},
      {"KeptAttempt.change", MergePolicy::rises, 0, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key));
    const std::optional<engine::PreferenceRule> rule = engine::RuleFor(PreferenceManager::Rules(), c.key);
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(rule->policy, c.policy);
    EXPECT_EQ(rule->lowest, c.lowest);
    EXPECT_EQ(rule->highest, c.highest);
    EXPECT_EQ(rule->kind, c.kind);
  }
  // Every fixed key the driver prints is in the table, and nothing else is.
  EXPECT_EQ(PreferenceManager::Items().size(), 12u);
  for (std::string_view unknown : {"LevelBest_0", "LevelBest_36", "LevelBest_07", "LevelStars_", "Levels", "RateUs.change"})
    EXPECT_FALSE(PreferenceManager::RuleFor(unknown).has_value()) << unknown;
}

// What the browser showed: a switch turned off came back on, and a better best was not kept.
TEST_F(PreferenceRulesTest, TheGamesRulesKeepTheNewerSwitchTheBetterBestAndTheHigherUnlock) {
  const auto rules = PreferenceManager::Rules();
  const PreferenceMap stored{{"DeadEndWarning", 1}, {"AimPreview", 1}, {"LevelBest_1", 4}, {"LevelsUnlocked", 9}};
  PreferenceMap mine{{"DeadEndWarning", 0}, {"AimPreview", 0}, {"LevelBest_1", 2}, {"LevelsUnlocked", 5}};
  engine::StampChanges(stored, mine, {"DeadEndWarning", "AimPreview", "LevelBest_1", "LevelsUnlocked"}, rules);
  const PreferenceMap merged = engine::MergePreferences(stored, mine, {}, rules);
  EXPECT_EQ(merged.at("DeadEndWarning"), engine::PreferenceValue(0));
  EXPECT_EQ(merged.at("AimPreview"), engine::PreferenceValue(0));
  EXPECT_EQ(merged.at("LevelBest_1"), engine::PreferenceValue(2));
  EXPECT_EQ(merged.at("LevelsUnlocked"), engine::PreferenceValue(9));
}

TEST_F(PreferenceRulesTest, StoredValuesOutOfRangeBecomeTheNearestSoundOneAndNothingEarnedIsLowered) {
  struct Case {
    const char* key;
    int stored;
    int loaded;
  };
  const Case cases[] = {
      {"LevelsUnlocked", 0, 1},   {"LevelsUnlocked", -4, 1}, {"LevelsUnlocked", 36, 35}, {"LevelsUnlocked", 2147483647, 35},
      {"LevelsUnlocked", 20, 20}, {"LevelStars_3", 9, 3},    {"LevelStars_3", -1, 0},    {"LevelBest_6", 3, 8},
      {"LevelBest_6", 5000, 999}, {"LevelBest_6", 0, 0},     {"LevelBest_6", -2, 0},     {"LevelBest_6", 9, 9},
      {"SoundStatus", 2, 1},      {"MusicStatus", -1, 0},    {"RateUs", 5, 1},           {"SwipeTutorial", -9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " stored as " + std::to_string(c.stored));
    auto storage = std::make_shared<PreferenceMap>(PreferenceMap{{c.key, c.stored}});
    engine::LogCapture log;
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    store.SetBackend(std::make_unique<engine::MemoryPreferenceBackend>(storage));
    EXPECT_EQ(store.GetInt(c.key, -100), c.loaded);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.stored == c.loaded ? 0 : 1);
  }
}

}  // namespace
}  // namespace game
