// The merge of two copies of the preferences, policy by policy, and the store's saves built on it: each
// save merges with what is stored, so two stores on one storage never undo each other.
#include "platform/PreferenceMerge.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace engine {
namespace {

// A small table of the four kinds: "up" rises, "best" keeps the fewest, "switch" the last set, and any
// other key has no policy.
std::optional<PreferenceRule> Rules(std::string_view key) {
  if (key == "up") return PreferenceRule{MergePolicy::rises, 1, 35};
  if (key == "best") return PreferenceRule{MergePolicy::fewest, 4, 999};
  if (key == "switch") return PreferenceRule{MergePolicy::lastSet, 0, 1};
  return std::nullopt;
}

struct MergeCase {
  const char* name;
  PreferenceMap stored;
  PreferenceMap mine;
  PreferenceKeySet setHere;
  PreferenceMap expected;
};

class MergeCaseTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeCaseTest, Merges) {
  const MergeCase& c = GetParam();
  EXPECT_EQ(MergePreferences(c.stored, c.mine, c.setHere, Rules), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeCaseTest,
    ::testing::Values(
        // A copy that still thinks level 3 is the furthest saves after another copy unlocked level 7.
        MergeCase{"rises_keeps_the_other_copys_unlock", {{"up", 7}}, {{"up", 3}}, {"up"}, {{"up", 7}}},
        MergeCase{"rises_takes_a_new_unlock", {{"up", 7}}, {{"up", 8}}, {"up"}, {{"up", 8}}},
        // A better result (fewer swipes) replaces a worse one, whichever side has it; 0 is "none yet".
        MergeCase{"fewest_takes_the_better_best", {{"best", 6}}, {{"best", 4}}, {"best"}, {{"best", 4}}},
        MergeCase{"fewest_keeps_the_stored_better_best", {{"best", 4}}, {{"best", 6}}, {"best"}, {{"best", 4}}},
        MergeCase{"fewest_none_yet_loses_to_any_result", {{"best", 0}}, {{"best", 9}}, {}, {{"best", 9}}},
        MergeCase{"fewest_a_result_beats_none_yet", {{"best", 9}}, {{"best", 0}}, {}, {{"best", 9}}},
        // The switch set last wins by its change number, even when it is the smaller value.
        MergeCase{"last_set_newer_off_wins",
                  {{"switch", 1}, {"switch.change", 3}},
                  {{"switch", 0}, {"switch.change", 4}},
                  {},
                  {{"switch", 0}, {"switch.change", 4}}},
        MergeCase{"last_set_stored_newer_on_wins",
                  {{"switch", 1}, {"switch.change", 5}},
                  {{"switch", 0}, {"switch.change", 4}},
                  {},
                  {{"switch", 1}, {"switch.change", 5}}},
        // Files from before change numbers: both count 0, and the stored copy wins.
        MergeCase{"last_set_no_numbers_stored_wins", {{"switch", 0}}, {{"switch", 1}}, {}, {{"switch", 0}}},
        MergeCase{"no_policy_set_here_wins", {{"other", 5}}, {{"other", 2}}, {"other"}, {{"other", 2}}},
        MergeCase{"no_policy_stored_wins_otherwise", {{"other", 5}}, {{"other", 2}}, {}, {{"other", 5}}},
        MergeCase{"keys_of_both_sides_kept",
                  {{"up", 2}},
                  {{"other", 1}, {"switch", 0}},
                  {},
                  {{"up", 2}, {"other", 1}, {"switch", 0}}},
        MergeCase{"nothing_stored_yet", {}, {{"up", 4}}, {"up"}, {{"up", 4}}},
        MergeCase{"nothing_here_yet", {{"up", 4}}, {}, {}, {{"up", 4}}}),
    [](const ::testing::TestParamInfo<MergeCase>& param) { return std::string(param.param.name); });

TEST(PreferenceMergeTest, StampingGivesANewSettingTheStoredNumberPlusOne) {
  PreferenceMap mine{{"switch", 0}, {"switch.change", 2}, {"up", 3}};
  StampChanges({{"switch.change", 6}}, mine, {"switch", "up"}, Rules);
  EXPECT_EQ(mine.at("switch.change"), 7);
  EXPECT_EQ(mine.count("up.change"), 0u) << "only last-set keys carry change numbers";
  // Then it wins the merge against the stored copy it was stamped against.
  EXPECT_EQ(MergePreferences({{"switch", 1}, {"switch.change", 6}}, mine, {"switch"}, Rules).at("switch"), 0);
}

TEST(PreferenceMergeTest, MergingAgainIsANoOpSoCopiesSettle) {
  const PreferenceMap a{{"up", 5}, {"best", 8}, {"switch", 0}, {"switch.change", 2}};
  const PreferenceMap b{{"up", 9}, {"best", 11}, {"switch", 1}, {"switch.change", 1}, {"other", 3}};
  const PreferenceMap once = MergePreferences(a, b, {}, Rules);
  EXPECT_EQ(once, (PreferenceMap{{"up", 9}, {"best", 8}, {"switch", 0}, {"switch.change", 2}, {"other", 3}}));
  EXPECT_EQ(MergePreferences(once, b, {}, Rules), once);
  EXPECT_EQ(MergePreferences(once, a, {}, Rules), once);
  EXPECT_EQ(MergePreferences(once, once, {}, Rules), once);
}

TEST(PreferenceMergeTest, SoundValuesAreTheNearestInRange) {
  const PreferenceRule up{MergePolicy::rises, 1, 35}, best{MergePolicy::fewest, 4, 999};
  EXPECT_EQ(SoundValue(up, 0), 1);
  EXPECT_EQ(SoundValue(up, -7), 1);
  EXPECT_EQ(SoundValue(up, 2147483647), 35);
  EXPECT_EQ(SoundValue(up, 20), 20);
  EXPECT_EQ(SoundValue(best, 0), 0);
  EXPECT_EQ(SoundValue(best, -3), 0) << "below 0 is no result at all";
  EXPECT_EQ(SoundValue(best, 2), 4) << "below par is par";
  EXPECT_EQ(SoundValue(best, 5000), 999);
}

// Two stores on one storage, as two copies of the game on one folder: each save takes in the other's.
TEST(PreferenceMergeTest, TwoStoresOnOneStorageKeepEverythingEitherEarnedAndTheLastSetting) {
  auto storage = std::make_shared<PreferenceMap>();
  PreferenceStore a, b;
  a.SetRules(Rules);
  b.SetRules(Rules);
  a.SetBackend(std::make_unique<MemoryPreferenceBackend>(storage));
  b.SetBackend(std::make_unique<MemoryPreferenceBackend>(storage));
  a.SetInt("up", 20);
  b.SetInt("up", 11);  // b never saw a's unlock
  a.SetInt("best", 9);
  b.SetInt("best", 12);
  b.SetInt("switch", 0);
  a.SetInt("switch", 1);  // set last, though a still held the old value when b saved
  b.SetInt("other", 4);
  EXPECT_EQ(*storage, (PreferenceMap{{"up", 20}, {"best", 9}, {"switch", 1}, {"switch.change", 2}, {"other", 4}}));
  // Each store took in the other's values with its own save.
  EXPECT_EQ(b.GetInt("up", 0), 20);
  EXPECT_EQ(b.GetInt("best", 0), 9);
  // b's next unrelated save does not bring its old switch back.
  b.SetInt("up", 21);
  EXPECT_EQ(storage->at("switch"), 1);
  EXPECT_EQ(b.GetInt("switch", -1), 1);
}

TEST(PreferenceMergeTest, RefreshTakesInAnotherCopysSaveAndWritesOnlyWhatThisCopyAdds) {
  auto storage = std::make_shared<PreferenceMap>();
  PreferenceStore a, b;
  a.SetRules(Rules);
  b.SetRules(Rules);
  a.SetBackend(std::make_unique<MemoryPreferenceBackend>(storage));
  b.SetBackend(std::make_unique<MemoryPreferenceBackend>(storage));
  a.SetInt("switch", 0);
  a.SetInt("up", 6);
  b.Refresh();
  EXPECT_EQ(b.GetInt("switch", -1), 0);
  EXPECT_EQ(b.GetInt("up", -1), 6);
  EXPECT_EQ(b.Values(), *storage) << "nothing of b's own to add: b only read";
  // Someone empties the storage (a browser's site data cleared while the tab stays open).
  storage->clear();
  b.Refresh();
  EXPECT_EQ(storage->at("up"), 6) << "what b holds is written back";
}

TEST(PreferenceMergeTest, ValuesOutOfRangeAreBroughtInOnLoadSetAndMergeLoggedOncePerKey) {
  auto storage = std::make_shared<PreferenceMap>(PreferenceMap{{"up", 2147483647}, {"best", 1}, {"switch", 7}});
  LogCapture log;
  PreferenceStore store;
  store.SetRules(Rules);
  store.SetBackend(std::make_unique<MemoryPreferenceBackend>(storage));
  EXPECT_EQ(store.Values(), (PreferenceMap{{"up", 35}, {"best", 4}, {"switch", 1}}));
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Preference up stored as 2147483647 is outside 1 to 35; it counts as 35"));
  store.SetInt("up", 0);  // the same key again: not logged a second time
  EXPECT_EQ(store.GetInt("up", -1), 35) << "0 counts as 1, and an unlock only rises";
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  // Another writer leaves a bad value: it is checked as it comes in with the next save.
  (*storage)["best"] = -5;
  store.SetInt("other", 1);
  EXPECT_EQ(storage->at("best"), 4);
}

}  // namespace
}  // namespace engine
