// How hard a level is, measured over every resting state a player can reach within its budget.
//
// The exploration walks the graph of resting states of the checker's model (LevelModel): a node is
// everything the next turn depends on (PlayState without the moves left), an edge one counted swipe —
// a slide, or a wait: a swipe into an adjacent wall, which the game counts although the hero does not
// move. Each node is expanded once, however many ways and depths it is reached by, so the cost is four
// model turns per distinct node. From that graph follow:
//   - par: the fewest counted swipes that win without waits (a `solution` line cannot hold a wait), and
//     the same with waits allowed — a level where a wait wins sooner has a par the player can beat;
//   - the resting states reachable within the budget, counted as a player would meet them: a node
//     together with the moves left on reaching it (the start included, rests with no moves left not);
//   - the dead ends among them: the states from which no win remains with the moves left;
//   - along the shortest win: the cells the chaser walks and the straight-back reversals.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/LevelAsset.h"
#include "tools/levelcheck/LevelFigures.h"
#include "tools/levelcheck/StateGraph.h"

namespace game::levelcheck {

struct StateFigures {
  bool won = false;                      // a win without waits within the budget
  int par = 0;                           // its length
  std::vector<SwipeDirection> solution;  // a shortest win without waits (the search's tie-breaking)
  bool wonWithWaits = false;
  int parWithWaits = 0;                  // the fewest counted swipes that win when waits are allowed
  int budget = 0;                        // the moves the counts below are measured with
  long restingStates = 0;                // (node, moves left ≥ 1) reachable within the budget
  long deadEnds = 0;                     // of those, the ones from which no win remains
  double DeadEndShare() const { return restingStates ? static_cast<double>(deadEnds) / restingStates : 0; }
  int chaserWalk = 0;                    // cells the chaser walks along `solution`
  int reversals = 0;                     // swipes of `solution` straight back the way the previous one came
  long nodes = 0;                        // distinct nodes expanded
  long turns = 0;                        // model turns played
};

// The exploration itself, kept for the measures that walk the same graph (the lines and the players):
// the graph, expanded at every node a player can meet with moves left, and from each expanded node the
// fewest swipes to a win (kFar: none within the graph), with waits and without.
struct Exploration {
  explicit Exploration(const LevelModel& model) : graph(model) {}
  StateGraph graph;
  StateFigures figures;
  std::vector<int> toWin;         // waits allowed (as the dead ends are counted)
  std::vector<int> toWinNoWaits;  // no waits (as par is)
  std::vector<int> depth;         // the fewest swipes from the start (−1: not within the budget)
  static constexpr int kFar = 1 << 28;
  // Whether a win remains from `node` within `moves` (waits allowed), when the exploration tells: for a
  // node met within the budget, and moves that stay within it. Empty when it does not tell.
  std::optional<bool> WinWithin(int32_t node, int moves) const {
    if (node < 0 || static_cast<size_t>(node) >= depth.size() || depth[static_cast<size_t>(node)] < 0) return std::nullopt;
    if (moves > figures.budget - depth[static_cast<size_t>(node)]) return std::nullopt;
    return toWin[static_cast<size_t>(node)] <= moves;
  }
  int ToWin(int32_t node) const {
    return node >= 0 && static_cast<size_t>(node) < toWin.size() ? toWin[static_cast<size_t>(node)] : kFar;
  }
  int ToWinNoWaits(int32_t node) const {
    return node >= 0 && static_cast<size_t>(node) < toWinNoWaits.size() ? toWinNoWaits[static_cast<size_t>(node)] : kFar;
  }
};
std::unique_ptr<Exploration> Explore(const LevelModel& model, int budget, int parSlack = -1);

// Explores `model` from its start. `budget` is the move budget the state counts are measured with;
// when `parSlack` ≥ 0 the budget is instead par + parSlack (par searched up to `budget` moves), which
// is how the generator measures a board before its budget is set. A level that cannot be won within
// the budget reports won = false and the counts of its reachable states (every one a dead end).
StateFigures ExploreStates(const LevelModel& model, int budget, int parSlack = -1);

// Whether the chaser can walk from his start to the hero's start at all (blocks and traps are never
// walked): when he cannot, he is walled in and the level is a puzzle without him.
bool ChaserWalledIn(const ParsedLevel& level);

// Counts the swipes of `swipes` that go straight back the way the one before came (right then left).
int Reversals(const std::vector<SwipeDirection>& swipes);

}  // namespace game::levelcheck
