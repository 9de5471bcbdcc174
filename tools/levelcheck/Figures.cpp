/*
 * Measures a board by walking its graph of resting states forwards for the shortest wins and
 * backwards for the distance to a win. Explore drives the work: two breadth-first searches,
 * without and with waits, then a walk in layers that expands the nodes a player can meet with
 * moves left, then ToWin over the result. That order matters, because ToWin passes over nodes not
 * yet expanded. Node ids are indices into the graph with the start at 0, and expanding a node can
 * add others, so arrays sized by the graph are resized as new ids turn up.
 */
#include "tools/levelcheck/Figures.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <deque>

namespace game::levelcheck {

namespace {

constexpr int32_t kWon = StateGraph::kWon;
constexpr int kFar = Exploration::kFar;
constexpr auto kOrder = StateGraph::kOrder;
using Graph = StateGraph;

struct ShortestResult {
  bool won = false;
  std::vector<SwipeDirection> swipes;
};

// Breadth-first from the start over at most `maxMoves` swipes; with `waits` false wait edges are left out.
ShortestResult Shortest(Graph& g, int maxMoves, bool waits) {
  ShortestResult out;
  struct Visit {
    // The parent is a position in `order`, not a node id, and −1 marks the start; `via` is an
    // index into kOrder.
    int32_t node, parent;
    uint8_t via;
    int depth;
  };
  std::vector<Visit> order{{0, -1, 0, 0}};
  std::vector<uint8_t> seen(g.size(), 0);
  seen[0] = 1;
  for (size_t i = 0; i < order.size(); ++i) {
    const Visit v = order[i];
    // Depths never fall along the list, so the first visit at the limit ends the search. With
    // maxMoves 3, a node at depth 2 can still give a win in 3.
    if (v.depth >= maxMoves) break;
    const Graph::Node& n = g.Expand(static_cast<size_t>(v.node));
    const std::array<int32_t, 4> next = n.next;
    const uint8_t waitMask = n.waits;
    for (size_t k = 0; k < kOrder.size(); ++k) {
      if (!waits && (waitMask >> k & 1u)) continue;
      const int32_t to = next[k];
      if (to == kWon) {
        out.won = true;
        out.swipes.push_back(kOrder[k]);
        // The winning swipe is already stored; the walk over the parents adds the earlier ones
        // last first, hence the reversal.
        for (int32_t at = static_cast<int32_t>(i); order[static_cast<size_t>(at)].parent >= 0;
             at = order[static_cast<size_t>(at)].parent)
          out.swipes.push_back(kOrder[order[static_cast<size_t>(at)].via]);
        std::reverse(out.swipes.begin(), out.swipes.end());
        return out;
      }
      if (to < 0) continue;
      if (static_cast<size_t>(to) >= seen.size()) seen.resize(g.size(), 0);
      if (seen[static_cast<size_t>(to)]) continue;
      seen[static_cast<size_t>(to)] = 1;
      order.push_back({to, static_cast<int32_t>(i), static_cast<uint8_t>(k), v.depth + 1});
    }
  }
  return out;
}

// Swipes to the nearest win from each expanded node, backwards from the nodes one swipe from the exit;
// with `waits` false wait edges are left out.
std::vector<int> ToWin(const Graph& g, bool waits) {
  const size_t count = g.size();
  std::vector<int> toWin(count, kFar);
  std::vector<std::vector<int32_t>> into(count);
  std::deque<int32_t> queue;
  for (size_t i = 0; i < count; ++i) {
    const Graph::Node& n = g.node(i);
    if (!n.expanded) continue;
    for (size_t k = 0; k < kOrder.size(); ++k) {
      if (!waits && (n.waits >> k & 1u)) continue;
      const int32_t to = n.next[k];
      // A node with two winning swipes is queued once only.
      if (to == kWon && toWin[i] != 1) {
        toWin[i] = 1;
        queue.push_back(static_cast<int32_t>(i));
      }
      if (to >= 0) into[static_cast<size_t>(to)].push_back(static_cast<int32_t>(i));
    }
  }
  // Each edge costs one swipe and the queue starts with the nodes at distance 1, so distances are
  // settled in rising order.
  while (!queue.empty()) {
    const int32_t at = queue.front();
    queue.pop_front();
    for (int32_t from : into[static_cast<size_t>(at)]) {
      if (toWin[static_cast<size_t>(from)] <= toWin[static_cast<size_t>(at)] + 1) continue;
      toWin[static_cast<size_t>(from)] = toWin[static_cast<size_t>(at)] + 1;
      queue.push_back(from);
    }
  }
  return toWin;
}

}  // namespace

std::unique_ptr<Exploration> Explore(const LevelModel& model, int budget, int parSlack) {
  auto e = std::make_unique<Exploration>(model);
  StateFigures& f = e->figures;
  f.budget = std::max(budget, 0);
  // On this return the distance lists stay empty and Exploration::ToWin answers kFar.
  if (model.CaughtAtStart() || budget <= 0) return e;
  Graph& g = e->graph;

  ShortestResult best = Shortest(g, budget, false);
  f.won = best.won;
  if (best.won) {
    f.par = static_cast<int>(best.swipes.size());
    f.solution = best.swipes;
  }
  // With par 9 and slack 2 the budget becomes 11, and the search with waits below runs to 11 as
  // well. Without a win the search budget stays.
  if (parSlack >= 0 && best.won) f.budget = f.par + parSlack;
  const int moves = f.budget;
  if (moves > 63) return e;  // the depth sets below hold 64 bits; no level comes near

  ShortestResult withWaits = Shortest(g, moves, true);
  f.wonWithWaits = withWaits.won;
  f.parWithWaits = withWaits.won ? static_cast<int>(withWaits.swipes.size()) : 0;

  // Every (node, swipes spent) a player can meet with moves left: layer by layer.
  std::vector<uint64_t> depths(g.size(), 0);
  std::vector<int32_t> layer{0}, nextLayer;
  depths[0] = 1;
  for (int d = 0; d < moves && !layer.empty(); ++d) {
    nextLayer.clear();
    for (int32_t id : layer) {
      const Graph::Node& n = g.Expand(static_cast<size_t>(id));
      const std::array<int32_t, 4> next = n.next;
      // The node is expanded before this test, so the last layer's winning swipes are in the graph
      // when ToWin reads it.
      if (d + 1 >= moves) continue;  // a rest reached with no moves left is a loss, not a resting state
      for (int32_t to : next) {
        if (to < 0) continue;
        if (static_cast<size_t>(to) >= depths.size()) depths.resize(g.size(), 0);
        const uint64_t bit = uint64_t{1} << (d + 1);
        // The same node met after 3 and after 5 swipes counts as two states, but twice after 3 as
        // one.
        if (depths[static_cast<size_t>(to)] & bit) continue;
        depths[static_cast<size_t>(to)] |= bit;
        nextLayer.push_back(to);
      }
    }
    std::swap(layer, nextLayer);
  }
  // Expanding the last layer can add nodes after the last resize, and the loops below index by
  // graph size.
  depths.resize(g.size(), 0);

  e->toWin = ToWin(g, true);
  e->toWinNoWaits = ToWin(g, false);
  const std::vector<int>& toWin = e->toWin;
  e->depth.assign(g.size(), -1);
  for (size_t i = 0; i < g.size(); ++i)
    if (depths[i]) e->depth[i] = std::countr_zero(depths[i]);
  for (size_t i = 0; i < g.size(); ++i) {
    for (uint64_t m = depths[i]; m; m &= m - 1) {
      const int d = std::countr_zero(m);
      ++f.restingStates;
      // With 10 moves, a node met after 7 leaves 3, so one that needs 4 is a dead end. kFar
      // exceeds any budget, so a node without a win counts too.
      if (toWin[i] > moves - d) ++f.deadEnds;
    }
  }
  f.nodes = static_cast<long>(g.size());
  f.turns = g.turns();

  if (f.won) {
    PlayState s = model.Start();
    for (SwipeDirection d : f.solution) {
      TurnResult t = model.Swipe(s, d);
      f.chaserWalk += static_cast<int>(t.chaserPath.size());
      s = t.after;
    }
    f.reversals = Reversals(f.solution);
  }
  return e;
}

StateFigures ExploreStates(const LevelModel& model, int budget, int parSlack) {
  return Explore(model, budget, parSlack)->figures;
}

// Flood fill in four directions from the chaser's cell; it ends early on reaching the hero.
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
    // Opposite directions lie two apart in the enum: 1 after 3 counts, since (1 + 2) % 4 is 3.
    if ((static_cast<int>(swipes[i]) + 2) % 4 == static_cast<int>(swipes[i - 1])) ++n;
  }
  return n;
}

}  // namespace game::levelcheck
