// The graph of resting states of the checker's model (LevelModel), shared by the figures (Figures.h) and
// the simulated players (Players.h).
//
// A node is everything the next turn depends on (PlayState without the moves left); an edge is one swipe
// from it: a slide, or a wait (a swipe into an adjacent wall, which the game counts although the hero does
// not move). Each node is expanded once, on demand, however many ways and depths it is reached by, so the
// cost is four model turns per distinct node. The model is played with moves to spare: whoever walks the
// graph counts the moves. A rest reached with the last move is a loss (out of moves), which the walker
// tells from its own count; no other outcome of a turn depends on the moves left.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/LevelModel.h"

namespace game::levelcheck {

class StateGraph {
 public:
  static constexpr int32_t kFree = -1;  // the swipe towards the side of the last stop: nothing happens
  static constexpr int32_t kLost = -2;  // the turn ends the attempt: trap or catch
  static constexpr int32_t kWon = -3;   // the turn enters the exit
  // The order searches try swipes in (so that every search of the checker finds the same shortest win);
  // edges are stored by position in it.
  static constexpr std::array<SwipeDirection, 4> kOrder{SwipeDirection::forward, SwipeDirection::right,
                                                        SwipeDirection::backward, SwipeDirection::left};
  static size_t OrderOf(SwipeDirection d);

  struct Node {
    PlayState state;
    std::array<int32_t, 4> next{kFree, kFree, kFree, kFree};  // by position in kOrder
    uint8_t waits = 0;                                        // bit i: kOrder[i] is a wait
    bool expanded = false;
  };

  explicit StateGraph(const LevelModel& model);

  const LevelModel& model() const { return model_; }
  size_t size() const { return nodes_.size(); }
  const Node& node(size_t i) const { return nodes_[i]; }
  long turns() const { return turns_; }

  // Node i with its edges worked out (four model turns the first time).
  const Node& Expand(size_t i);
  // The node of a resting state, added when new (its moves left are not part of it).
  int32_t Add(const PlayState& s);

 private:
  const LevelModel& model_;
  std::vector<Node> nodes_;
  std::unordered_map<uint64_t, int32_t> index_;
  long turns_ = 0;
};

}  // namespace game::levelcheck
