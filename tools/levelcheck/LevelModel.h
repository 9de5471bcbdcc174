// The level checker's model of a turn: the hero's slide and the chaser's walk on the cells of a board.
//
// A turn starts with a counted swipe. The hero slides straight on (ParsedLevel::Slide: blocks and the
// outer wall stop it, a trap kills it, the exit wins). The chaser earns `enemyMoveStep` cells and walks
// them one cell at a time; before every cell it asks our path-finder (engine::PathGrid, four-way, the
// same tie-breaking as in the game) for a fresh shortest path from the cell it counted last to the cell
// the hero occupies at that moment, and steps onto node 1. Blocks and traps are never walked. When no
// path is found the granted cells are kept and add to those of the next turn.
//
// Time is measured in chaser cells: the chaser enters its i-th cell of the turn at time i. The hero is
// `heroSpeedRatio` times as fast (the authored speeds: 4 / 1.75 world units a second) and enters the k-th cell of
// its slide at (k − heroEntry) / heroSpeedRatio; it counts as standing in a cell from half a cell before
// it enters it until a tenth of a cell after it enters the next one.
//
// The catch, modelled conservatively: the chaser's detection box (per board size, in the chaser's own
// space) grown by a sixth of a cell along its facing — the chaser stops a little short of a cell centre
// — covers every cell it overlaps. While the chaser walks from one cell to the next it turns to the new
// facing at once; it carries the box of the cell it leaves for the first half of the step and of the cell
// it enters for the second, each widened by a fifth of a step in time. The hero is caught when it stands, at the same time, in any covered cell: the
// whole of a cell counts, because the hero's box can reach any edge of the cell it stands in. The model
// therefore says "caught" at least as often as the game does; a win it finds is replayed in the game
// (Replay.h) to be sure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelAsset.h"
#include "platform/pathfinding/PathGrid.h"
#include "scenes/CharacterAuthoring.h"

namespace game::levelcheck {

struct ModelSettings {
  // hero speed / chaser walking speed, as the characters are authored
  double heroSpeedRatio = static_cast<double>(authoring::kPlayerSpeed) / static_cast<double>(authoring::kChaserSpeed);
  double heroEntry = 0.3;       // cells the hero travels before its box enters the next cell's volume, subtracted from 1
  bool ignoreChaser = false;    // play as if the chaser were not there (for "does the chaser matter")
  bool allowWaits = false;      // let the search swipe into an adjacent wall (costs a move, does not move)
};

// A cell offset in the chaser's own frame: `ahead` along its facing, `side` across it.
struct ZoneOffset {
  int ahead = 0;
  int side = 0;
};

// The cells the detection box of `type` may cover, relative to the chaser's cell.
std::vector<ZoneOffset> CatchZone(GridType type);

// Everything the next turn depends on.
struct PlayState {
  engine::GridIndex hero{};
  int lastStop = -1;  // SwipeDirection of the last stop against a wall; −1 for none ("null")
  engine::GridIndex chaser{};
  SwipeDirection chaserFacing = SwipeDirection::backward;
  int chaserBudget = 0;  // cells granted and not yet walked (ENEMY_MOVE between turns)
  int movesLeft = 0;

  // A compact key of everything but movesLeft.
  uint64_t Key() const;
};

enum class TurnEnd {
  free,        // the swipe points where the last slide ended: nothing is spent, nothing moves
  rest,        // the hero came to rest with moves left
  won,         // the hero entered the exit
  trap,        // the hero ran into a trap
  caught,      // the chaser's detection box reached the hero
  outOfMoves,  // the hero came to rest with no moves left
};

std::string_view TurnEndName(TurnEnd end);

struct TurnResult {
  TurnEnd end = TurnEnd::rest;
  PlayState after;                          // the state when the turn is over (meaningful for rest)
  std::vector<engine::GridIndex> heroPath;  // cells the hero entered
  std::vector<engine::GridIndex> chaserPath;  // cells the chaser entered
  engine::GridIndex caughtHero{};           // for caught: where the hero stood
  engine::GridIndex caughtChaser{};         // and where the chaser stood
  // Where the characters stand when the turn is over, as the game names a place: the cell whose centre
  // is nearest. The hero's is meaningful at rest, out of moves and caught (an exit or a trap carries
  // him on); the chaser's always.
  engine::GridIndex heroCell{};
  engine::GridIndex chaserCell{};
};

class LevelModel {
 public:
  LevelModel(const ParsedLevel& level, ModelSettings settings = {});

  const ParsedLevel& level() const { return level_; }
  const ModelSettings& settings() const { return settings_; }
  PlayState Start() const;
  // The start is already lost when the hero stands in the chaser's reach.
  bool CaughtAtStart() const;
  // One swipe from `state` (which must be a resting state).
  TurnResult Swipe(const PlayState& state, SwipeDirection direction) const;
  // Is `hero` inside the box of a chaser at `chaser` facing `facing`?
  bool Covers(engine::GridIndex chaser, SwipeDirection facing, engine::GridIndex hero) const;

 private:
  // Node 1 of the shortest four-way path from `from` to `goal`, or nothing (no path, or from == goal).
  std::optional<engine::GridIndex> NextStep(engine::GridIndex from, engine::GridIndex goal) const;

  const ParsedLevel& level_;
  ModelSettings settings_;
  std::vector<ZoneOffset> zone_;
  engine::PathGrid grid_;
  mutable std::vector<int32_t> stepCache_;  // (from, goal) → packed next cell; −1 unknown, −2 none
};

// The outcome of a search.
struct SearchResult {
  bool won = false;
  std::vector<SwipeDirection> solution;  // a shortest win when `won`
  long statesVisited = 0;
};

// Breadth-first over resting states: a shortest winning sequence of counted swipes using at most
// `state.movesLeft` moves, or proof that there is none.
SearchResult ShortestWin(const LevelModel& model, const PlayState& state);

// Plays `swipes` from the start. Answers the index of the swipe that ended the attempt and how; a
// sequence that never reaches an end answers its size with TurnEnd::rest.
struct PlayOutcome {
  size_t swipe = 0;
  TurnResult result;
};
PlayOutcome Play(const LevelModel& model, const std::vector<SwipeDirection>& swipes);

// The figures the checker reports for one level.
struct LevelFigures {
  int columns = 0, rows = 0;
  int budget = 0;
  int step = 0;
  bool winnable = false;
  int par = 0;             // shortest win with the chaser (when winnable)
  int slack = 0;           // budget − par
  int firstSwipeWins = 0;  // first swipes from which a win within the budget remains
  int firstSwipes = 0;     // first swipes that move the hero at all
  bool freeWinnable = false;
  int freePar = 0;         // shortest win ignoring the chaser
  bool chaserMatters = false;  // every shortest route that ignores the chaser is caught
  std::vector<SwipeDirection> solution;  // the shortest win found
  bool authoredWins = false;             // the level's own solution wins in the model
  std::string authoredFault;             // why not
  long statesVisited = 0;
};

LevelFigures Analyse(const ParsedLevel& level, const ModelSettings& settings = {});

std::string SwipesText(const std::vector<SwipeDirection>& swipes);  // "forward right backward"

}  // namespace game::levelcheck
