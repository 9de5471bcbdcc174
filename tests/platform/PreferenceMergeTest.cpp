// The merge of two copies of the preferences, policy by policy, and the store's saves built on it: each
// save merges with what is stored, so two stores on one storage never undo each other.
#include "platform/PreferenceMerge.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace engine {
namespace {

// A small table of the four kinds: "up" rises, "best" keeps the fewest, "switch" the last set, "note" is
// a text of up to 8 bytes set last, and any other key has no policy.
std::optional<PreferenceRule> Rules(std::string_view key) {
  if (key == "up") return PreferenceRule{MergePolicy::rises, 1, 35};
  if (key == "best") return PreferenceRule{MergePolicy::fewest, 4, 999};
  if (key == "switch") return PreferenceRule{MergePolicy::lastSet, 0, 1};
  if (key == "note") return PreferenceRule{MergePolicy::lastSet, 0, 8, PreferenceKind::text};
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
        // A text is set last as a switch is.
        MergeCase{"text_newer_wins",
                  {{"note", "stored"}, {"note.change", 3}},
                  {{"note", ""}, {"note.change", 4}},
                  {},
                  {{"note", ""}, {"note.change", 4}}},
        MergeCase{"text_stored_newer_wins",
                  {{"note", "stored"}, {"note.change", 5}},
                  {{"note", "mine"}, {"note.change", 4}},
                  {},
                  {{"note", "stored"}, {"note.change", 5}}},
        // A number where a text belongs, or the other way round, is checked away as it comes in; should
        // one reach the merge, a rising key keeps the number.
        MergeCase{"rises_a_text_gives_way_to_a_number", {{"up", "7"}}, {{"up", 3}}, {}, {{"up", 3}}},
        MergeCase{"rises_a_number_is_not_given_up_for_a_text", {{"up", 3}}, {{"up", "9"}}, {}, {{"up", 3}}},
        MergeCase{"no_policy_set_here_wins", {{"other", 5}}, {{"other", 2}}, {"other"}, {{"other", 2}}},
        MergeCase{"no_policy_a_text_set_here_wins", {{"other", 5}}, {{"other", "new"}}, {"other"}, {{"other", "new"}}},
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
  EXPECT_EQ(mine.at("switch.change"), PreferenceValue(7));
  EXPECT_EQ(mine.count("up.change"), 0u) << "only last-set keys carry change numbers";
  // Then it wins the merge against the stored copy it was stamped against.
  EXPECT_EQ(MergePreferences({{"switch", 1}, {"switch.change", 6}}, mine, {"switch"}, Rules).at("switch"),
            PreferenceValue(0));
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
  EXPECT_EQ(storage->at("switch"), PreferenceValue(1));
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
  EXPECT_EQ(storage->at("up"), PreferenceValue(6)) << "what b holds is written back";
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
  EXPECT_EQ(storage->at("best"), PreferenceValue(4));
}

// A text key holds texts and a number key numbers: a value of the other kind, or a text too long, has no
// nearest sound value, so it is left out (logged once) and the default applies; a text that is not UTF-8
// is never stored.
TEST(PreferenceMergeTest, AValueOfTheWrongKindOrATextTooLongIsLeftOutAndLoggedOnce) {
  auto storage = std::make_shared<PreferenceMap>(PreferenceMap{{"up", "nine"}, {"note", 4}, {"other", "kept"}});
  LogCapture log;
  PreferenceStore store;
  store.SetRules(Rules);
  store.SetBackend(std::make_unique<MemoryPreferenceBackend>(storage));
  EXPECT_EQ(store.Values(), (PreferenceMap{{"other", "kept"}})) << "a key with no policy keeps whatever it holds";
  EXPECT_EQ(store.GetInt("up", 1), 1);
  EXPECT_EQ(store.GetText("note", "none"), "none");
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Preference up stored as a text where a number belongs is left out; its default applies"));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Preference note stored as a number where a text belongs is left out; its default applies"));

  store.SetText("note", "eight by");
  EXPECT_EQ(store.GetText("note"), "eight by");
  EXPECT_EQ(store.GetInt("note", -1), -1) << "a text does not read as a number";
  store.SetText("note", "nine byte");  // longer than its 8: not stored, the text before stays
  EXPECT_EQ(store.GetText("note"), "eight by");
  store.SetText("note", "a\xC3\x28");
  EXPECT_EQ(store.GetText("note"), "eight by");
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "PreferenceStore::SetText: the key or the text is not UTF-8 text; the value is not stored"));
  store.SetInt("note", 3);
  EXPECT_EQ(store.GetText("note"), "eight by");
  EXPECT_EQ(log.Count(LogLevel::Error), 3) << "note's second fault is not logged again";
  EXPECT_EQ(storage->at("note"), PreferenceValue("eight by"));
}

// Two copies that each keep a text: the one set last is the one both end with.
TEST(PreferenceMergeTest, TwoStoresOnOneStorageEndWithTheTextSetLast) {
  auto storage = std::make_shared<PreferenceMap>();
  PreferenceStore a, b;
  a.SetRules(Rules);
  b.SetRules(Rules);
  a.SetBackend(std::make_unique<MemoryPreferenceBackend>(storage));
  b.SetBackend(std::make_unique<MemoryPreferenceBackend>(storage));
  a.SetText("note", "from a");
  b.SetText("note", "from b");
  a.SetInt("up", 2);  // a's unrelated save does not bring its own text back
  EXPECT_EQ(a.GetText("note"), "from b");
  a.SetText("note", "");
  b.Refresh();
  EXPECT_EQ(b.GetText("note", "?"), "");
  EXPECT_EQ(storage->at("note"), PreferenceValue(""));
}

}  // namespace
}  // namespace engine
