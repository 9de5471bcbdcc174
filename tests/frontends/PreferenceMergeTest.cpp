// The browser build's merge of two tabs' preferences: unlocks and flags never go down, switches follow
// the newer copy, nothing either side has is lost.
#include "frontends/web/PreferenceMerge.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct MergeCase {
  const char* name;
  engine::PreferenceMap newer;
  engine::PreferenceMap older;
  engine::PreferenceMap expected;
};

class PreferenceMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(PreferenceMergeTest, Merges) {
  const MergeCase& c = GetParam();
  EXPECT_EQ(MergePreferences(c.newer, c.older), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferenceMergeTest,
    ::testing::Values(
        // A tab that still thinks level 3 is the furthest writes after another tab unlocked level 7.
        MergeCase{"stale_tab_keeps_other_unlock", {{"LevelsUnlocked", 3}}, {{"LevelsUnlocked", 7}}, {{"LevelsUnlocked", 7}}},
        MergeCase{"new_unlock_wins", {{"LevelsUnlocked", 8}}, {{"LevelsUnlocked", 7}}, {{"LevelsUnlocked", 8}}},
        MergeCase{"flag_stays_set", {{"UndoTutorial", 0}, {"RateUs", 0}}, {{"UndoTutorial", 1}, {"RateUs", 1}},
                  {{"UndoTutorial", 1}, {"RateUs", 1}}},
        // Switches go both ways: turning the sound off in one tab is not undone by the older "on".
        MergeCase{"newer_switch_wins_down", {{"SoundStatus", 0}, {"MusicStatus", 0}}, {{"SoundStatus", 1}, {"MusicStatus", 1}},
                  {{"SoundStatus", 0}, {"MusicStatus", 0}}},
        MergeCase{"newer_switch_wins_up", {{"SoundStatus", 1}}, {{"SoundStatus", 0}}, {{"SoundStatus", 1}}},
        MergeCase{"keys_of_both_sides_kept", {{"LevelsUnlocked", 2}}, {{"SwipeTutorial", 1}, {"MusicStatus", 0}},
                  {{"LevelsUnlocked", 2}, {"SwipeTutorial", 1}, {"MusicStatus", 0}}},
        MergeCase{"empty_stored_copy", {{"LevelsUnlocked", 4}}, {}, {{"LevelsUnlocked", 4}}},
        MergeCase{"nothing_in_memory_yet", {}, {{"LevelsUnlocked", 4}}, {{"LevelsUnlocked", 4}}}),
    [](const ::testing::TestParamInfo<MergeCase>& param) { return std::string(param.param.name); });

TEST(PreferenceMergeTest, MergingIsIdempotentSoTabsSettle) {
  // Two tabs that keep merging each other's writes must stop changing after one round.
  const engine::PreferenceMap a{{"LevelsUnlocked", 5}, {"SoundStatus", 0}};
  const engine::PreferenceMap b{{"LevelsUnlocked", 9}, {"SoundStatus", 1}, {"MovesTutorial", 1}};
  const engine::PreferenceMap once = MergePreferences(a, b);
  EXPECT_EQ(MergePreferences(once, b), once);
  EXPECT_EQ(MergePreferences(once, once), once);
}

}  // namespace
}  // namespace game
