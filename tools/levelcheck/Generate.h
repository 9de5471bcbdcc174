// The level generator: searches boards for the best, not the first, that fits a level's place in the set.
//
// A level plan says what a level is to be: its board size and skins, exit, the chaser's step, the par
// window it should fall in, the slack of its budget, the player rank it aims at (Players.h), how many
// traps and power-up points it draws, and its title. For one plan and one seed a climb is deterministic:
// it starts from a random board and changes one thing at a time (a block, a trap, a start mark, the exit),
// keeping changes that do not lower the board's score, for a fixed number of steps. The score is measured
// in the checker's model (Figures.h, Lines.h, Players.h): par, the share of dead-end resting states, a
// chaser who walks along the winning line, comes near the hero and is not walled in, a par well above the
// par without him, shortest lines that neither walk a loop twice nor stop on one cell more than twice nor
// are mostly forced, and a few games of the simulated players near the rank aimed at. A board on which a
// wait (a counted swipe into an adjacent wall) wins sooner is refused: par must be the same with or
// without waits, so that every winning line can be written as a `solution`.
//
// The search runs climbs for every planned level on several threads, seed after seed, until its time is
// spent, and keeps the best distinct boards of each level. The pick then measures every kept board in
// full (each simulated player's 200 games) and lays the levels out in order, choosing for each the board
// that best meets the level set's targets (LevelTargets, TransitionTargets) — where no choice meets them
// all, keeping them in their order of priority (TargetKind) — with every shortest win at least three edits
// away from every other level's (after the best rotation or reflection), and replays each board it takes
// in the game. A level no board was found for is reported and not written.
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
#include "tools/levelcheck/Lines.h"
#include "tools/levelcheck/Players.h"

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
  int rank = -1;       // the player rank the climb aims at (index into kPlayerKinds, kRankNone); −1: none asked
  int traps = 0;
  int powerUps = 0;
  double blockDensity = 0.2;
  engine::Color light{1, 1, 1, 1};
  std::string title;   // "Level 12 - Cut him off."
};

// Reads plan lines: `n grid floor wall exit step parMin-parMax slack rank traps power-ups light title…`
// ("17 grid8_7 chess yellow stairs 3 9-11 2 aided 3 2 0.8,1,0.9 Crossroads"; the rank is a player's name,
// `none`, or `-` for no aim); `#` starts a comment line. Throws std::runtime_error naming the line of a fault.
std::vector<LevelPlan> ParsePlans(const std::string& text);

// What every picked level must meet (the level set's targets), in their order of priority: when no board
// meets them all, a miss of an earlier kind weighs more than any number of misses of later kinds.
enum class TargetKind {
  rules,    // the game's rules: a win, no wait winning sooner, a chaser in play who walks, dead ends late on
  ramp,     // the players' ramp
  heart,    // no learning by heart
  recover,  // room to recover: the slack of the budget
  length,   // par's rise and the finale's length
  chaser,   // Morvath comes near the hero on every line
};
std::string_view TargetKindName(TargetKind kind);
struct TargetMiss {
  TargetKind kind = TargetKind::rules;
  std::string why;
};
struct TargetCheck {
  bool met = true;
  std::vector<TargetMiss> misses;  // why not, one phrase each
  void Miss(TargetKind kind, std::string why) {
    met = false;
    misses.push_back({kind, std::move(why)});
  }
  std::string Text() const;  // the misses, "; " between them
  double Weight() const;     // the misses weighed by their kind's priority
};

struct BoardFigures {
  StateFigures states;
  int freePar = 0;  // par ignoring the chaser (0: no win even without him)
  bool walledIn = false;
  bool caughtAtStart = false;
  LinesFigures lines;    // the shortest lines (measured when won)
  PlayerShares players;  // the simulated players' shares of wins
  int playerGames = 0;   // games each player played (0: none)
};
// Measures a board whose budget is its par + `slack` (par searched up to `parCap` swipes), its lines and,
// when `playerGames` > 0, that many games of each simulated player (the aided player left out unless
// `withAided`).
BoardFigures MeasureBoard(const ParsedLevel& level, int slack, int parCap, const ModelSettings& settings = {},
                          int playerGames = 0, bool withAided = true);
// The targets of one level on its own (the plan's number decides which apply).
TargetCheck LevelTargets(const LevelPlan& plan, const BoardFigures& figures);
// What a level and the one before it must meet together: the rank falls by at most one step and rises by
// at most two, and par rises by 0 to 2.
struct LevelStanding {
  int number = 0;
  int par = 0;
  int rank = kRankNone;
};
void TransitionTargets(const LevelStanding& before, const LevelStanding& level, TargetCheck& check);
// Of levels 26-35 at least this many are won by no player at least half the time.
inline constexpr int kUnwonFinalLevels = 5;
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
                const std::atomic<bool>* cancel = nullptr, const std::vector<std::vector<SwipeDirection>>* avoid = nullptr,
                int climbGames = 24);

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
  int climbGames = 24;    // games of each simulated player in a climb's score (the pick plays playerGames)
  int playerGames = 200;  // games of each simulated player when the pick measures a kept board
  bool progress = true;   // a line on standard error every few seconds
  bool avoid = false;     // climbs score lower near the winning lines of the fixed levels (Climb's `avoid`)
};

struct LevelPick {
  LevelPlan plan;
  std::optional<Candidate> chosen;  // empty when no board could be taken
  TargetCheck check;                // the chosen board's misses (the departures), or why none was taken
  std::string text;                 // the level file, when chosen
};

// The levels that are not generated (the tutorials), whose winning lines the new ones must differ from,
// and whose par and rank the first generated level follows.
struct FixedLevel {
  int number = 0;
  std::vector<SwipeDirection> solution;
  int par = 0;
  int rank = kRankNone;
};

// The pick's walk over the levels in order: for each level the index of the option it takes (−1 for a level
// without options), so that the misses of the options taken (their own, and those of each pair of
// neighbours, TransitionTargets, the levels not searched, `fixed`, among them) and the final levels short of
// kUnwonFinalLevels unwon weigh least; below every target the rank the plan aims at, then the score.
struct PickOption {
  int par = 0;
  int rank = kRankNone;
  TargetCheck own;
  double score = 0;
};
std::vector<int> LayOutLevels(const std::vector<LevelPlan>& plans, const std::vector<std::vector<PickOption>>& options,
                              const std::vector<LevelStanding>& fixed);

// Runs the climbs for all `plans`, then picks. `accept` is asked about every board the pick would take
// (the replay in the game); a board it refuses is passed over for the next. The figures of the search
// (climbs, boards kept, time) are written to `report` when given.
struct SearchReport {
  double climbSeconds = 0, pickSeconds = 0;
  long climbs = 0;
  long boardsKept = 0;
  long boardsMeasured = 0;  // kept boards measured with the full games
  int pickRounds = 0;       // the pick's passes (a pass again after a refused replay or lines too close)
};
std::vector<LevelPick> SearchLevels(const std::vector<LevelPlan>& plans, const std::vector<FixedLevel>& fixed,
                                    const SearchOptions& options, const ModelSettings& settings,
                                    const std::function<bool(const LevelPlan&, const std::string& text)>& accept,
                                    SearchReport* report = nullptr);

// The level file of a candidate: title, record, par, countdown (12 s per swipe of the budget, rounded up
// to ten), power-up points drawn, solution and board.
std::string CandidateText(const LevelPlan& plan, const Candidate& candidate);

}  // namespace game::levelcheck
