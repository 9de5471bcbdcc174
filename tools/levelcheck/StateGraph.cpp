/*
 * Builds the graph on demand: the constructor stores the start as node 0, and Expand plays the
 * swipes of one node and files each resting result through Add. Add looks the state up by its key,
 * so ways that meet share a node. A reference returned by Expand holds only until the next Add,
 * which can reallocate nodes_.
 */
#include "tools/levelcheck/StateGraph.h"

namespace game::levelcheck {

namespace {

constexpr int kMovesWhileExploring = 1 << 20;  // the model is played with moves to spare; walkers count them

}  // namespace

size_t StateGraph::OrderOf(SwipeDirection d) {
  for (size_t k = 0; k < kOrder.size(); ++k)
    if (kOrder[k] == d) return k;
  return 0;
}

StateGraph::StateGraph(const LevelModel& model) : model_(model) {
  nodes_.reserve(4096);
  index_.reserve(8192);
  Add(model.Start());
}

int32_t StateGraph::Add(const PlayState& s) {
  // The index offered is the size before the push, which is the slot push_back fills.
  auto [it, fresh] = index_.try_emplace(s.Key(), static_cast<int32_t>(nodes_.size()));
  if (fresh) {
    nodes_.push_back(Node{s});
    nodes_.back().state.movesLeft = kMovesWhileExploring;
  }
  return it->second;
}

const StateGraph::Node& StateGraph::Expand(size_t i) {
  if (nodes_[i].expanded) return nodes_[i];
  // A copy, since Add below can move the nodes while this state is still needed.
  const PlayState s = nodes_[i].state;
  std::array<int32_t, 4> next{};
  uint8_t waits = 0;
  for (size_t k = 0; k < kOrder.size(); ++k) {
    const SwipeDirection d = kOrder[k];
    if (s.lastStop == static_cast<int>(d)) {
      next[k] = kFree;
      continue;
    }
    if (!model_.SlideOf(s.hero, d).moves) waits |= static_cast<uint8_t>(1u << k);
    TurnResult t = model_.Swipe(s, d);
    ++turns_;
    switch (t.end) {
      case TurnEnd::free: next[k] = kFree; break;
      case TurnEnd::won: next[k] = kWon; break;
      case TurnEnd::rest:
      case TurnEnd::outOfMoves: next[k] = Add(t.after); break;
      default: next[k] = kLost; break;
    }
  }
  Node& n = nodes_[i];  // Add may have grown the vector
  n.next = next;
  n.waits = waits;
  n.expanded = true;
  return n;
}

}  // namespace game::levelcheck
