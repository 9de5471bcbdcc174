/*
 * Stores the best swipe count of each day in the preference store and works out streaks, stars and
 * the share text from it. Record is the one writer and also clears out old days; Best is the
 * filtered read on which Streak relies.
 */
#include "daily/DailyResults.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "core/PreferenceManager.h"
#include "daily/DailyDate.h"
#include "platform/PreferenceStore.h"

namespace game {

namespace {

constexpr PreferenceKeyFamily kDailyBest{"DailyBest_"};
static_assert(kLastDailyDay == DailyDate::kLastDayNumber, "the results keep every day the calendar has");

// With today at 100, days 41 to 100 are kept.
bool Kept(int day, int today) { return day >= 1 && day <= today && today - day < DailyResults::kDaysKept; }

}  // namespace

std::string DailyResults::KeyFor(int day) { return kDailyBest.For(day); }

int DailyResults::Best(int day, int today) {
  if (!Kept(day, today)) return 0;
  return std::max(0, engine::PreferenceStore::Instance().GetInt(KeyFor(day), 0));
}

bool DailyResults::Record(int day, int swipes) {
  if (day < 1 || day > kLastDailyDay || swipes < 1) return false;
  engine::PreferenceStore& store = engine::PreferenceStore::Instance();
  // What is older than the kept days goes.
  std::vector<std::string> old;
  // Dropping the "1" from day 1's key leaves the part that all the days' keys share.
  const std::string prefix = KeyFor(1).substr(0, KeyFor(1).size() - 1);
  for (const auto& [key, value] : store.Values()) {
    if (!key.starts_with(prefix)) continue;
    int d = 0;
    const auto [end, ec] = std::from_chars(key.data() + prefix.size(), key.data() + key.size(), d);
    // A key whose tail is not wholly a number is left alone. Old keys are collected first and
    // deleted afterwards, so the loop does not walk entries while they are being removed.
    if (ec == std::errc() && end == key.data() + key.size() && day - d >= kDaysKept) old.push_back(key);
  }
  for (const std::string& key : old) store.DeleteKey(key);
  const int had = store.GetInt(KeyFor(day), 0);
  // 0 means no result yet; an equal or worse count changes nothing, though the clearing above has
  // been done.
  if (had > 0 && had <= swipes) return false;
  store.SetInt(KeyFor(day), std::min(swipes, 999));
  return true;
}

int DailyResults::Streak(int today) {
  int day = Best(today, today) > 0 ? today : today - 1;
  int streak = 0;
  // Ends at the first unsolved day, and at the latest where Best stops reading, so a streak counts
  // at most 60.
  while (Best(day, today) > 0) {
    ++streak;
    --day;
  }
  return streak;
}

int DailyResults::Stars(int swipes, int par) {
  // With par 10, 10 swipes give 3 stars, 12 give 2 and 13 give 1.
  if (swipes <= par) return 3;
  return swipes <= par + 2 ? 2 : 1;
}

std::string DailyResults::ShareText(int day, int swipes, int par) {
  std::string text = "Morvath's Maze daily #" + std::to_string(day) + ": " + std::to_string(swipes) + " swipes (par " +
                     std::to_string(par) + ") ";
  for (int i = 0; i < Stars(swipes, par); ++i) text += "\xE2\x98\x85";  // ★
  text += "\n";
  // 12 swipes at par 10 give ten green squares and two orange.
  for (int i = 0; i < swipes; ++i) text += i < par ? "\xF0\x9F\x9F\xA9" : "\xF0\x9F\x9F\xA7";  // 🟩 🟧
  return text;
}

}  // namespace game
