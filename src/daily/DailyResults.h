// DailyResults: what the player did on the daily board, kept in the preference store under one key per
// day number, "DailyBest_<day>": the fewest counted swipes of a win that day (0 before the first). Its
// merge policy is fewest, so two copies of the progress (two windows on one data folder, two tabs) keep
// the better result of each day. The last kDaysKept days are kept: recording a win forgets the results of
// the days before them, and nothing older is read. From those: the day's best, its stars against the
// day's par (3 at par, 2 within par + 2, 1 for any other win), and the streak — the days solved one after
// another up to today (or up to yesterday while today is not solved yet), across month and year ends as
// the day numbers run on.
//
// The share text names no direction: "Morvath's Maze daily #N: S swipes (par P) ★★" and a line of one
// green square for each swipe up to par and one orange square for each beyond.
#pragma once

#include <string>

namespace game {

class DailyResults {
 public:
  static constexpr int kDaysKept = 60;

  static std::string KeyFor(int day);  // "DailyBest_<day>"
  // The day's best (0: not solved), read only within the kept days before `today`.
  static int Best(int day, int today);
  // A win of `swipes` on `day`: keeps the fewer and forgets what is older than the kept days. True when
  // the stored best changed.
  static bool Record(int day, int swipes);
  // Days solved one after another, ending today (or yesterday when today is not solved).
  static int Streak(int today);
  static int Stars(int swipes, int par);
  static std::string ShareText(int day, int swipes, int par);
};

}  // namespace game
