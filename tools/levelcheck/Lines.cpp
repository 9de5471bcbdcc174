/*
 * Finds a level's shortest winning lines on the state graph and measures how each one plays. One
 * routine counts the lines with a memo, and a depth-first walk then writes out swipes and nodes
 * until the cap is reached. Both follow the same edge test, so they agree on what a line is. Each
 * stored line is then replayed rest by rest against the move budget and the lookahead player, and
 * its figures are folded into the totals.
 */
#include "tools/levelcheck/Lines.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>

namespace game::levelcheck {

namespace {

constexpr auto kOrder = StateGraph::kOrder;
constexpr int kFarAway = 1000;

struct Enumerator {
  Exploration& e;
  int par = 0;
  size_t cap = 0;
  std::unordered_map<int32_t, int64_t> counts;  // shortest lines from a node on one
  std::vector<std::vector<int32_t>> nodeLines;
  std::vector<std::vector<SwipeDirection>> lines;

  // Whether edge k of node `at`, `depth` swipes in, continues a shortest line.
  bool OnLine(const StateGraph::Node& at, size_t k, int depth) const {
    // Bit k of `waits` matches entry k of `next`, the same index as kOrder.
    if (at.waits >> k & 1u) return false;
    const int32_t to = at.next[k];
    if (to == StateGraph::kWon) return depth + 1 == par;
    // The distance left must drop by one per swipe: with par 5 at depth 1, the next node must be
    // exactly 3 from the win. Other negative targets fail here.
    return to >= 0 && e.ToWinNoWaits(to) == par - depth - 1;
  }

  int64_t Count(int32_t node, int depth) {
    // Keying by node alone is enough, since a node on a shortest line sits at only one depth, par
    // minus its distance to the win.
    if (auto it = counts.find(node); it != counts.end()) return it->second;
    const StateGraph::Node at = e.graph.node(static_cast<size_t>(node));
    int64_t n = 0;
    for (size_t k = 0; k < kOrder.size(); ++k) {
      if (!OnLine(at, k, depth)) continue;
      n += at.next[k] == StateGraph::kWon ? 1 : Count(at.next[k], depth + 1);
      // Clamping after each addition keeps the sum at or below 2^41, so it cannot overflow; a
      // count of 2^40 means that many or more.
      n = std::min(n, int64_t{1} << 40);
    }
    counts[node] = n;
    return n;
  }

  void Walk(int32_t node, int depth, std::vector<SwipeDirection>& swipes, std::vector<int32_t>& nodes) {
    if (lines.size() >= cap) return;
    const StateGraph::Node at = e.graph.node(static_cast<size_t>(node));
    nodes.push_back(node);
    // The cap is tested again here because a deeper call may have filled it.
    for (size_t k = 0; k < kOrder.size() && lines.size() < cap; ++k) {
      if (!OnLine(at, k, depth)) continue;
      swipes.push_back(kOrder[k]);
      if (at.next[k] == StateGraph::kWon) {
        lines.push_back(swipes);
        nodeLines.push_back(nodes);
      } else {
        Walk(at.next[k], depth + 1, swipes, nodes);
      }
      swipes.pop_back();
    }
    nodes.pop_back();
  }
};

}  // namespace

LinesFigures MeasureLines(Exploration& exploration, Lookahead& lookahead, int budget, size_t cap) {
  LinesFigures out;
  const StateFigures& f = exploration.figures;
  // Without a win there is no par to follow, so all figures stay zero.
  if (!f.won) return out;
  Enumerator en{exploration, f.par, cap, {}, {}, {}};
  out.count = en.Count(0, 0);
  std::vector<SwipeDirection> swipes;
  std::vector<int32_t> nodes;
  en.Walk(0, 0, swipes, nodes);

  bool first = true;
  for (size_t l = 0; l < en.lines.size(); ++l) {
    LineFigures line;
    line.swipes = en.lines[l];
    const std::vector<int32_t>& at = en.nodeLines[l];  // the rests: the start, then after each swipe but the last
    std::vector<std::pair<engine::GridIndex, engine::GridIndex>> rests;
    std::vector<engine::GridIndex> heroRests;
    std::map<std::pair<int, int>, int> stops;
    line.nearest = kFarAway;
    for (size_t i = 0; i < at.size(); ++i) {
      const int moves = budget - static_cast<int>(i);
      const StateGraph::Node n = exploration.graph.node(static_cast<size_t>(at[i]));
      int keeping = 0;
      for (int32_t to : n.next) {
        // After this swipe moves - 1 remain: with budget 5 at i = 2, the next rest must win within
        // 2. On the last move only a direct win counts.
        const bool keeps = to == StateGraph::kWon || (to >= 0 && moves - 1 >= 1 && exploration.ToWin(to) <= moves - 1);
        keeping += keeps ? 1 : 0;
      }
      if (keeping == 1) ++line.forced;
      const uint8_t choices = lookahead.Choices(at[i], moves, Horizon(PlayerKind::look3));
      if (!(choices >> static_cast<int>(line.swipes[i]) & 1u)) ++line.deviations;
      const engine::GridIndex hero = n.state.hero, chaser = n.state.chaser;
      rests.emplace_back(hero, chaser);
      heroRests.push_back(hero);
      const int count = ++stops[{hero.x, hero.y}];
      // A cell stopped on three times adds two revisits.
      if (count > 1) ++line.revisits;
      line.mostStops = std::max(line.mostStops, count);
      // The start is skipped, so a one-swipe line keeps kFarAway.
      if (i > 0) line.nearest = std::min(line.nearest, std::abs(hero.x - chaser.x) + std::abs(hero.y - chaser.y));
    }
    line.loop = LongestRepeatedRun(rests);
    line.heroLoop = LongestRepeatedRun(heroRests);
    // Seeding from the first line matters for the minimum, which would otherwise stay at its
    // initial 0.
    if (first) {
      out.mostForcedShare = line.ForcedShare();
      out.fewestDeviations = line.deviations;
      out.farthestNearest = line.nearest;
      first = false;
    }
    out.mostForcedShare = std::max(out.mostForcedShare, line.ForcedShare());
    out.fewestDeviations = std::min(out.fewestDeviations, line.deviations);
    out.mostStops = std::max(out.mostStops, line.mostStops);
    out.longestLoop = std::max(out.longestLoop, line.loop);
    out.longestHeroLoop = std::max(out.longestHeroLoop, line.heroLoop);
    out.farthestNearest = std::max(out.farthestNearest, line.nearest);
    out.lines.push_back(std::move(line));
  }
  return out;
}

}  // namespace game::levelcheck
