/*
 * Works out how hard a level is by exploring the states the rules model can come to rest in. Graph
 * plays each swipe from a state once and remembers where it leads, so the searches in
 * ExploreStates share that work. ExploreStates first looks for the shortest win, then spreads out
 * over the states reachable within the budget, and last works backwards from the wins to find
 * those that can no longer be won. ChaserWalledIn and Reversals need no graph: one looks at the
 * board alone, the other at a list of swipes.
 */
#include "tools/levelcheck/Figures.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <deque>
#include <limits>
#include <unordered_map>

namespace game::levelcheck {

namespace {

constexpr int32_t kNoEdge = -1;  // a free swipe (towards the side of the last stop): nothing happens
constexpr int32_t kLost = -2;    // the turn ends the attempt: trap or catch
constexpr int32_t kWon = -3;     // the turn enters the exit
constexpr int kMovesWhileExploring = 1 << 20;  // the model is played with moves to spare; depth counts them
// Half the largest int, so that adding 1 to it cannot overflow.
constexpr int kFar = std::numeric_limits<int>::max() / 2;

// The order the checker's search tries swipes in, so both find the same shortest win.
constexpr std::array<SwipeDirection, 4> kOrder{SwipeDirection::forward, SwipeDirection::right,
                                               SwipeDirection::backward, SwipeDirection::left};

// Nodes are numbered in the order they are found, with the start as 0. The model is held by
// reference and must outlive the graph.
class Graph {
 public:
  explicit Graph(const LevelModel& model) : model_(model) {
    nodes_.reserve(4096);
    index_.reserve(8192);
    PlayState start = model.Start();
    start.movesLeft = kMovesWhileExploring;
    Add(start);
  }

  struct Node {
    PlayState state;
    std::array<int32_t, 4> next{kNoEdge, kNoEdge, kNoEdge, kNoEdge};  // by position in kOrder
    uint8_t waits = 0;                                                  // bit i: kOrder[i] is a wait
    bool expanded = false;
  };

  size_t size() const { return nodes_.size(); }
  const Node& node(size_t i) const { return nodes_[i]; }
  long turns() const { return turns_; }

  // Plays the swipes of a node on first use and answers from memory afterwards. The reference it
  // returns is good only until the next call that adds nodes, which is why callers copy next
  // before going on.
  const Node& Expand(size_t i) {
    if (nodes_[i].expanded) return nodes_[i];
    // A copy, because Add below can move the nodes in memory while this state is still needed.
    const PlayState s = nodes_[i].state;
    std::array<int32_t, 4> next{};
    uint8_t waits = 0;
    for (size_t k = 0; k < kOrder.size(); ++k) {
      const SwipeDirection d = kOrder[k];
      if (s.lastStop == static_cast<int>(d)) {
        next[k] = kNoEdge;
        continue;
      }
      // A swipe that passes no cell is a wait: the hero stays put, but the turn is still played
      // and can lead to a new state.
      if (model_.level().Slide(s.hero, d).passed.empty()) waits |= static_cast<uint8_t>(1u << k);
      TurnResult t = model_.Swipe(s, d);
      ++turns_;
      switch (t.end) {
        case TurnEnd::free: next[k] = kNoEdge; break;
        case TurnEnd::won: next[k] = kWon; break;
        case TurnEnd::rest:
        case TurnEnd::outOfMoves: {
          PlayState after = t.after;
          // Each stored state gets the same number of moves, so that moves spent do not tell two
          // otherwise equal states apart.
          after.movesLeft = kMovesWhileExploring;
          next[k] = Add(after);
          break;
        }
        default: next[k] = kLost; break;
      }
    }
    Node& n = nodes_[i];  // Add may have grown the vector
    n.next = next;
    n.waits = waits;
    n.expanded = true;
    return n;
  }

 private:
  int32_t Add(const PlayState& s) {
    // The new index is the size before the push, which is exactly where the node lands. A known
    // key keeps its old index and adds nothing.
    auto [it, fresh] = index_.try_emplace(s.Key(), static_cast<int32_t>(nodes_.size()));
    if (fresh) nodes_.push_back(Node{s});
    return it->second;
  }

  const LevelModel& model_;
  std::vector<Node> nodes_;
  std::unordered_map<uint64_t, int32_t> index_;
  long turns_ = 0;
};

struct ShortestResult {
  bool won = false;
  std::vector<SwipeDirection> swipes;
};

// Breadth-first from the start over at most `maxMoves` swipes; with `waits` false wait edges are left out.
ShortestResult Shortest(Graph& g, int maxMoves, bool waits) {
  ShortestResult out;
  struct Visit {
    int32_t node, parent;
    uint8_t via;
    int depth;
  };
  // This list is both the queue and the record of the way back: entries are never removed, and
  // parent is a position in it.
  std::vector<Visit> order{{0, -1, 0, 0}};
  std::vector<uint8_t> seen(g.size(), 0);
  seen[0] = 1;
  for (size_t i = 0; i < order.size(); ++i) {
    const Visit v = order[i];
    // Depths never fall along the list, so the first entry at the limit means the rest are there
    // too.
    if (v.depth >= maxMoves) break;
    const Graph::Node& n = g.Expand(static_cast<size_t>(v.node));
    const std::array<int32_t, 4> next = n.next;
    const uint8_t waitMask = n.waits;
    for (size_t k = 0; k < kOrder.size(); ++k) {
      if (!waits && (waitMask >> k & 1u)) continue;
      const int32_t to = next[k];
      // The win is seen from the state before it: an entry at depth 4 gives five swipes. The last
      // swipe is stored first, then the parents are followed to the start and the list is turned
      // round.
      if (to == kWon) {
        out.won = true;
        out.swipes.push_back(kOrder[k]);
        for (int32_t at = static_cast<int32_t>(i); order[static_cast<size_t>(at)].parent >= 0;
             at = order[static_cast<size_t>(at)].parent)
          out.swipes.push_back(kOrder[order[static_cast<size_t>(at)].via]);
        std::reverse(out.swipes.begin(), out.swipes.end());
        return out;
      }
      if (to < 0) continue;
      // Expanding can add nodes, so the marks have to grow with the graph.
      if (static_cast<size_t>(to) >= seen.size()) seen.resize(g.size(), 0);
      if (seen[static_cast<size_t>(to)]) continue;
      seen[static_cast<size_t>(to)] = 1;
      order.push_back({to, static_cast<int32_t>(i), static_cast<uint8_t>(k), v.depth + 1});
    }
  }
  return out;
}

}  // namespace

StateFigures ExploreStates(const LevelModel& model, int budget, int parSlack) {
  StateFigures f;
  f.budget = std::max(budget, 0);
  // The figures come back with only the budget set when there is nothing to play.
  if (model.CaughtAtStart() || budget <= 0) return f;
  Graph g(model);

  ShortestResult best = Shortest(g, budget, false);
  f.won = best.won;
  if (best.won) {
    f.par = static_cast<int>(best.swipes.size());
    f.solution = best.swipes;
  }
  // A parSlack of 0 or more measures the level with a budget tied to its par: par 10 and slack 2
  // give 12 moves, whatever budget was passed in. Without a win the given budget stays.
  if (parSlack >= 0 && best.won) f.budget = f.par + parSlack;
  const int moves = f.budget;
  if (moves > 63) return f;  // the depth sets below hold 64 bits; no level comes near

  ShortestResult withWaits = Shortest(g, moves, true);
  f.wonWithWaits = withWaits.won;
  f.parWithWaits = withWaits.won ? static_cast<int>(withWaits.swipes.size()) : 0;

  // Every (node, swipes spent) a player can meet with moves left: layer by layer.
  std::vector<uint64_t> depths(g.size(), 0);
  std::vector<int32_t> layer{0}, nextLayer;
  depths[0] = 1;
  std::vector<int32_t> expandedOrder;
  for (int d = 0; d < moves && !layer.empty(); ++d) {
    nextLayer.clear();
    for (int32_t id : layer) {
      // Expanded even in the last layer, where the targets are skipped, because the backward pass
      // needs to know which of these nodes can win with their final swipe.
      const Graph::Node& n = g.Expand(static_cast<size_t>(id));
      const std::array<int32_t, 4> next = n.next;
      if (d + 1 >= moves) continue;  // a rest reached with no moves left is a loss, not a resting state
      for (int32_t to : next) {
        if (to < 0) continue;
        if (static_cast<size_t>(to) >= depths.size()) depths.resize(g.size(), 0);
        const uint64_t bit = uint64_t{1} << (d + 1);
        if (depths[static_cast<size_t>(to)] & bit) continue;
        depths[static_cast<size_t>(to)] |= bit;
        nextLayer.push_back(to);
      }
    }
    std::swap(layer, nextLayer);
  }
  depths.resize(g.size(), 0);

  // Swipes to the nearest win from each expanded node, backwards from the nodes one swipe from the exit.
  const size_t count = g.size();
  std::vector<int> toWin(count, kFar);
  std::vector<std::vector<int32_t>> into(count);
  std::deque<int32_t> queue;
  for (size_t i = 0; i < count; ++i) {
    const Graph::Node& n = g.node(i);
    if (!n.expanded) continue;
    for (int32_t to : n.next) {
      // The second test keeps a node with two winning swipes from being queued twice.
      if (to == kWon && toWin[i] != 1) {
        toWin[i] = 1;
        queue.push_back(static_cast<int32_t>(i));
      }
      if (to >= 0) into[static_cast<size_t>(to)].push_back(static_cast<int32_t>(i));
    }
  }
  while (!queue.empty()) {
    const int32_t at = queue.front();
    queue.pop_front();
    for (int32_t from : into[static_cast<size_t>(at)]) {
      if (toWin[static_cast<size_t>(from)] <= toWin[static_cast<size_t>(at)] + 1) continue;
      toWin[static_cast<size_t>(from)] = toWin[static_cast<size_t>(at)] + 1;
      queue.push_back(from);
    }
  }

  for (size_t i = 0; i < count; ++i) {
    // Clearing the lowest set bit each time visits every depth once.
    for (uint64_t m = depths[i]; m; m &= m - 1) {
      const int d = std::countr_zero(m);
      ++f.restingStates;
      // With 9 moves, a state met after 6 swipes has 3 left; if its nearest win takes 4 it is a
      // dead end, though the same node met after 5 is not.
      if (toWin[i] > moves - d) ++f.deadEnds;
    }
  }
  f.nodes = static_cast<long>(count);
  f.turns = g.turns();

  if (f.won) {
    // The solution is played again because the graph keeps only the resting states, not the
    // chaser's path between them.
    PlayState s = model.Start();
    for (SwipeDirection d : f.solution) {
      TurnResult t = model.Swipe(s, d);
      f.chaserWalk += static_cast<int>(t.chaserPath.size());
      s = t.after;
    }
    f.reversals = Reversals(f.solution);
  }
  return f;
}

// Floods the board from the chaser through side neighbours, with blocks and traps as barriers, and
// answers false as soon as the player's starting cell is reached.
bool ChaserWalledIn(const ParsedLevel& level) {
  std::vector<uint8_t> seen(static_cast<size_t>(level.columns * level.rows), 0);
  auto index = [&](engine::GridIndex c) { return static_cast<size_t>(c.y * level.columns + c.x); };
  std::vector<engine::GridIndex> stack{level.chaserCell};
  seen[index(level.chaserCell)] = 1;
  while (!stack.empty()) {
    const engine::GridIndex at = stack.back();
    stack.pop_back();
    if (at == level.playerCell) return false;
    for (int d = 0; d < 4; ++d) {
      const engine::GridIndex step = SwipeStep(static_cast<SwipeDirection>(d));
      const engine::GridIndex to(at.x + step.x, at.y + step.y);
      if (!level.OnBoard(to) || seen[index(to)]) continue;
      const CellKind kind = level.At(to);
      if (kind == CellKind::block || kind == CellKind::trap) continue;
      seen[index(to)] = 1;
      stack.push_back(to);
    }
  }
  return true;
}

int Reversals(const std::vector<SwipeDirection>& swipes) {
  int n = 0;
  for (size_t i = 1; i < swipes.size(); ++i) {
    // Relies on opposite directions being two apart in the enum: 3 gives (3 + 2) % 4 = 1, so a 3
    // right after a 1 counts. Lists of fewer than two swipes give 0.
    if ((static_cast<int>(swipes[i]) + 2) % 4 == static_cast<int>(swipes[i - 1])) ++n;
  }
  return n;
}

}  // namespace game::levelcheck
