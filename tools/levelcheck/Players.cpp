#include "tools/levelcheck/Players.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <stdexcept>

namespace game::levelcheck {

namespace {

constexpr auto kOrder = StateGraph::kOrder;

uint64_t MemoKey(int32_t node, int moves, int depth) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(node)) << 16) | (static_cast<uint64_t>(moves & 0xFFF) << 4) |
         static_cast<uint64_t>(depth & 0xF);
}

uint8_t Bit(SwipeDirection d) { return static_cast<uint8_t>(1u << static_cast<int>(d)); }

// One of the set bits of `mask`, drawn uniformly.
SwipeDirection Draw(uint8_t mask, std::mt19937& rng) {
  const int count = std::popcount(mask);
  int pick = std::uniform_int_distribution<int>(0, count - 1)(rng);
  for (int d = 0; d < 4; ++d) {
    if (!(mask >> d & 1u)) continue;
    if (pick-- == 0) return static_cast<SwipeDirection>(d);
  }
  return SwipeDirection::forward;
}

// The swipes that count from a node (every one but the free swipe towards the side of the last stop).
uint8_t Counted(const StateGraph::Node& n) {
  uint8_t mask = 0;
  for (size_t k = 0; k < kOrder.size(); ++k)
    if (n.next[k] != StateGraph::kFree) mask |= Bit(kOrder[k]);
  return mask;
}

std::mt19937 GameRng(uint32_t seed, PlayerKind kind, int game) {
  std::seed_seq seq{seed, static_cast<uint32_t>(kind), static_cast<uint32_t>(game)};
  return std::mt19937(seq);
}

// How the last turn of a lost game ended, as the model tells it (the graph keeps only "lost").
TurnEnd LossOf(const LevelModel& model, const PlayState& before, int movesLeft, SwipeDirection d) {
  PlayState s = before;
  s.movesLeft = movesLeft;
  return model.Swipe(s, d).end;
}

}  // namespace

std::string_view PlayerName(PlayerKind kind) {
  switch (kind) {
    case PlayerKind::random: return "random";
    case PlayerKind::look1: return "1-look";
    case PlayerKind::look2: return "2-look";
    case PlayerKind::look3: return "3-look";
    case PlayerKind::aided: return "aided";
    case PlayerKind::look4: return "4-look";
  }
  return "?";
}

std::string_view RankName(int rank) {
  if (rank < 0 || rank >= kRankNone) return "none";
  return PlayerName(kPlayerKinds[static_cast<size_t>(rank)]);
}

int Horizon(PlayerKind kind) {
  switch (kind) {
    case PlayerKind::look1: return 1;
    case PlayerKind::look2: return 2;
    case PlayerKind::look3: return 3;
    case PlayerKind::look4: return 4;
    default: return 0;
  }
}

std::string PlayerActionsText(const std::vector<PlayerAction>& actions) {
  std::string out;
  for (PlayerAction a : actions) {
    if (!out.empty()) out += ' ';
    out += a == PlayerAction::undo ? std::string("undo") : std::string(SwipeDirectionName(static_cast<SwipeDirection>(a)));
  }
  return out;
}

int Lookahead::Best(int32_t node, int moves, int depth) {
  const StateGraph::Node& at = graph_.Expand(static_cast<size_t>(node));
  if (depth == 0) return graph_.model().SlidesToExit(at.state.hero);
  const uint64_t key = MemoKey(node, moves, depth);
  if (auto it = best_.find(key); it != best_.end()) return it->second;
  const std::array<int32_t, 4> next = at.next;
  int best = kLoses;
  for (int32_t to : next) {
    if (to == StateGraph::kWon) {
      best = 0;
      break;
    }
    if (to < 0 || moves - 1 <= 0) continue;  // free, lost, or at rest with no moves left
    best = std::min(best, Best(to, moves - 1, depth - 1));
  }
  best_[key] = best;
  return best;
}

uint8_t Lookahead::ChoicesAt(int32_t node, int moves, int horizon) {
  const std::array<int32_t, 4> next = graph_.Expand(static_cast<size_t>(node)).next;
  int best = kLoses;
  uint8_t mask = 0;
  for (size_t k = 0; k < kOrder.size(); ++k) {
    const int32_t to = next[k];
    int value = kLoses;
    if (to == StateGraph::kWon) value = 0;
    else if (to >= 0 && moves - 1 > 0) value = Best(to, moves - 1, horizon - 1);
    if (value >= kLoses) continue;
    if (value < best) {
      best = value;
      mask = 0;
    }
    if (value == best) mask |= Bit(kOrder[k]);
  }
  return mask;
}

uint8_t Lookahead::Choices(int32_t node, int moves, int horizon) {
  const uint64_t key = MemoKey(node, moves, horizon);
  if (auto it = choices_.find(key); it != choices_.end()) return it->second;
  uint8_t mask = 0;
  for (int h = horizon; h >= 1 && !mask; --h) mask = ChoicesAt(node, moves, h);
  if (!mask) mask = Counted(graph_.Expand(static_cast<size_t>(node)));
  choices_[key] = mask;
  return mask;
}

PlayerResult PlayGames(Exploration& exploration, Lookahead& lookahead, PlayerKind kind, int budget,
                       const PlayersOptions& options) {
  if (kind == PlayerKind::aided) throw std::logic_error("the aided player is not available in this build");
  StateGraph& graph = exploration.graph;
  const LevelModel& model = graph.model();
  PlayerResult result;
  result.kind = kind;
  if (model.CaughtAtStart() || budget <= 0) {
    result.games = options.games;
    return result;
  }
  const int horizon = Horizon(kind);
  for (int game = 0; game < options.games; ++game) {
    std::mt19937 rng = GameRng(options.seed, kind, game);
    PlayedGame played;
    int32_t node = 0;
    int moves = budget;
    for (;;) {
      const StateGraph::Node& n = graph.Expand(static_cast<size_t>(node));
      const uint8_t choices = horizon > 0 ? lookahead.Choices(node, moves, horizon) : Counted(n);
      const SwipeDirection d = Draw(choices, rng);
      played.actions.push_back(static_cast<PlayerAction>(d));
      const int32_t to = graph.node(static_cast<size_t>(node)).next[StateGraph::OrderOf(d)];
      --moves;
      if (to == StateGraph::kWon) {
        played.end = TurnEnd::won;
        break;
      }
      if (to == StateGraph::kLost) {
        played.end = LossOf(model, graph.node(static_cast<size_t>(node)).state, moves + 1, d);
        break;
      }
      if (moves <= 0) {
        played.end = TurnEnd::outOfMoves;
        break;
      }
      node = to;
    }
    ++result.games;
    if (played.end == TurnEnd::won) ++result.wins;
    if (options.keepGames) result.played.push_back(std::move(played));
  }
  return result;
}

std::string ShareText(double share) {
  const long tenths = std::lround(share * 1000);
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10) text += "." + std::to_string(tenths % 10);
  return text + "%";
}

int PlayerShares::Rank() const {
  for (size_t i = 0; i < share.size(); ++i)
    if (share[i] >= 0.5) return static_cast<int>(i);
  return kRankNone;
}

PlayerShares PlayAll(Exploration& exploration, int budget, const PlayersOptions& options,
                     std::vector<PlayerResult>* results) {
  PlayerShares shares;
  Lookahead lookahead(exploration.graph);
  for (PlayerKind kind : kPlayerKinds) {
    if (kind == PlayerKind::aided) continue;
    PlayerResult r = PlayGames(exploration, lookahead, kind, budget, options);
    shares.share[static_cast<size_t>(kind)] = r.Share();
    if (results) results->push_back(std::move(r));
  }
  return shares;
}

}  // namespace game::levelcheck
