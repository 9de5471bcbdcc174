// The board of the day: made from the day number alone, the same in every build.
//
// A board is drawn and shaped by a climb of a fixed number of steps (kClimbSteps, never a time limit) from
// a seed that is the day number and the attempt (0, then 1 … kMaxReseeds when a board fails its checks).
// Everything that decides the board is whole-number arithmetic: the random stream (a 64-bit mix), the
// board's own slides and a coarse chase on the cells (the chaser walking his step along a shortest
// four-way path towards where the hero comes to rest). Only then does the rules model (core/LevelModel.h,
// the game's own turn) check the board: it must be won within a budget, its par (the fewest swipes that
// win) must lie in the day's window, and no wait may win sooner. The model's shortest win is the board's
// solution; its budget is par plus the day's slack.
//
// Sized and ramped as the middle levels: 8×7 or 8×8, the chaser walking 1 to 3 cells a swipe, 1 to 4
// traps, par from 9 to 16, a slack of 1 or 2, by the day of the week.
//
// The fingerprint of a board is the 64-bit FNV-1a hash of its level text, in 16 hexadecimal digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelAsset.h"
#include "core/TurnRules.h"

namespace game {

// What the day asks of its board.
struct DailyPlan {
  GridType grid = GridType::grid8_8;
  int step = 2;  // chaser cells per swipe
  int traps = 2;
  int parLow = 9;  // the model's par must lie within [parLow, parHigh]
  int parHigh = 16;
  int slack = 2;  // budget = par + slack
  static DailyPlan ForDay(int day);
};

// A board that passed the model's checks.
struct DailyCandidate {
  std::string text;    // the level file (LevelAsset::Parse reads it)
  int levelMoves = 0;  // its budget
  int par = 0;
  std::vector<SwipeDirection> line;  // a shortest win (the file's solution)
  std::string fingerprint;
};

// What one day's generation cost, for the benchmark and the log.
struct DailyCost {
  long climbSteps = 0;  // climb steps played (each a whole-number search of the coarse chase)
  long modelTurns = 0;  // rules-model turns played by the checks
  int attempts = 0;     // seeds tried
};

class DailyGenerator {
 public:
  static constexpr int kClimbSteps = 900;
  static constexpr int kMaxReseeds = 8;
  // The most model turns one board's check may play (each search stops there: "not known" fails it).
  static constexpr long kCheckTurns = 60000;

  // The board of `day` and seed `attempt`, or the reason it failed (in `why`).
  static std::optional<DailyCandidate> Make(int day, int attempt, DailyCost& cost, std::string& why);
  // Checks a level text with the model (as Make does after its climb; the shipped set is checked so too).
  static std::optional<DailyCandidate> Check(const std::string& text, std::string_view name, const DailyPlan& plan,
                                             DailyCost& cost, std::string& why);
  static std::string Fingerprint(std::string_view text);
};

}  // namespace game
