// The level generator: searches boards for the best, not the first, that fits a level's place in the set.
//
// A level plan says what a level is to be: its board size and skins, exit, the chaser's step, the par
// window it should fall in, the slack of its budget, how many traps and power-up points it draws, and
// its title. For one plan and one seed a climb is deterministic: it starts from a random board and
// changes one thing at a time (a block, a trap, a start mark, the exit), keeping changes that do not
// lower the board's score, for a fixed number of steps. The score is measured in the checker's model
// (Figures.h): par, the share of dead-end resting states, a chaser who walks along the winning line and
// is not walled in, a par well above the par without him, and few straight-back reversals. A board on
// which a wait (a counted swipe into an adjacent wall) wins sooner is refused: par must be the same with
// or without waits, so that every winning line can be written as a `solution`.
//
// The search runs climbs for every planned level on several threads, seed after seed, until its time is
// spent, and keeps the best distinct boards of each level. The pick then lays the levels out in order,
// taking for each the best board that meets its targets (LevelTargets), whose par is no more than one
// below the level before, and whose shortest win is at least three edits away from every level already
// picked (after the best rotation or reflection). A level whose targets no board met is reported and
// not written.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelAsset.h"
#include "tools/levelcheck/Figures.h"
#include "tools/levelcheck/LevelFigures.h"

namespace game::levelcheck {

struct LevelPlan {
  int number = 0;
  GridType grid = GridType::grid6_6;
  GridTexture floor = GridTexture::chess;
  GridWallTexture wall = GridWallTexture::orange;
  EscapeKind exitKind = EscapeKind::stairs;
  int step = 1;
  int parMin = 3, parMax = 4;
  int slack = 2;       // budget = par + slack
  int traps = 0;
  int powerUps = 0;
  double blockDensity = 0.2;
  engine::Color light{1, 1, 1, 1};
  std::string title;   // "Level 12 - Cut him off."
};

// Reads plan lines: `n grid floor wall exit step parMin-parMax slack traps power-ups light title…`
// ("17 grid8_7 chess yellow stairs 3 9-11 2 3 2 0.8,1,0.9 Crossroads"); `#` starts a comment line.
// Throws std::runtime_error naming the line of a fault.
std::vector<LevelPlan> ParsePlans(const std::string& text);

// What every picked level must meet (the level set's rules). Level numbers decide which apply.
struct TargetCheck {
  bool met = true;
  std::vector<std::string> misses;  // why not, one phrase each
};
struct BoardFigures {
  StateFigures states;
  int freePar = 0;  // par ignoring the chaser (0: no win even without him)
  bool walledIn = false;
  bool caughtAtStart = false;
};
BoardFigures MeasureBoard(const ParsedLevel& level, int slack, int parCap, const ModelSettings& settings = {});
TargetCheck LevelTargets(const LevelPlan& plan, const BoardFigures& figures);
double BoardScore(const LevelPlan& plan, const BoardFigures& figures);

struct Candidate {
  ParsedLevel level;  // budget, par and solution filled in
  BoardFigures figures;
  double score = 0;
  uint32_t seed = 0;
};

// One climb: deterministic for (plan, seed, iterations). When `cancel` is given and turns true the climb
// stops early and answers a board that does not count (its seed would not give it back).
// With `avoid`, a board whose shortest win lies fewer than three edits from one of those lines (after the
// best rotation or reflection) scores lower, so the climb moves away from levels already made.
Candidate Climb(const LevelPlan& plan, uint32_t seed, int iterations, const ModelSettings& settings = {},
                const std::atomic<bool>* cancel = nullptr,
                const std::vector<std::vector<SwipeDirection>>* avoid = nullptr);

// The fewest swipes inserted, removed or changed to turn `a` into `b` after the rotation or reflection
// of the board (applied to `b`'s directions) that makes them closest.
int SymmetricEditDistance(const std::vector<SwipeDirection>& a, const std::vector<SwipeDirection>& b);

struct SearchOptions {
  double seconds = 60;    // time for all climbs (climbs under way when it runs out are finished)
  int iterations = 600;   // steps of one climb
  int rounds = 0;         // climbs per level at most (0: as many as the time allows)
  unsigned threads = 1;
  uint32_t seed = 1;      // the search's seed: each climb's seed derives from it, the level and the round
  int keep = 40;          // distinct boards kept per level
  bool progress = true;   // a line on standard error every few seconds
  bool avoid = false;     // climbs score lower near the winning lines of the fixed levels (Climb's `avoid`)
};

struct LevelPick {
  LevelPlan plan;
  std::optional<Candidate> chosen;  // empty when no board met the targets
  std::vector<std::string> misses;  // for an empty pick: what the best board missed
  std::string text;                 // the level file, when chosen
};

// The levels that are not generated (the tutorials), whose winning lines the new ones must differ from.
struct FixedLevel {
  int number = 0;
  std::vector<SwipeDirection> solution;
};

// Runs the climbs for all `plans`, then picks. `accept` is asked about every board the pick would take
// (the replay in the game); a board it refuses is passed over for the next.
std::vector<LevelPick> SearchLevels(const std::vector<LevelPlan>& plans, const std::vector<FixedLevel>& fixed,
                                    const SearchOptions& options, const ModelSettings& settings,
                                    const std::function<bool(const LevelPlan&, const std::string& text)>& accept);

// The level file of a candidate: title, record, par, countdown (12 s per swipe of the budget, rounded up
// to ten), power-up points drawn, solution and board.
std::string CandidateText(const LevelPlan& plan, const Candidate& candidate);

}  // namespace game::levelcheck
