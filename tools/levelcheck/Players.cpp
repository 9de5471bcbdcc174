/*
 * Plays batches of seeded games on a level's state graph and turns the wins into shares and a
 * rank. PlayAll runs one batch per kind of player through PlayGames, which follows graph edges
 * until one wins, loses or spends the last move; the aided kind goes to PlayAided, which steps
 * full positions with their move history through PlayAction instead. Lookahead and WinsLeft judge
 * what lies ahead of a node from memo tables, and both expand the shared graph while they search.
 */
#include "tools/levelcheck/Players.h"

#include <set>
#include <tuple>

#include "tools/levelcheck/MoveHistory.h"
#include "tools/levelcheck/Proof.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <stdexcept>

namespace game::levelcheck {

int UniformPick(std::mt19937& rng, int count) {
  const auto range = static_cast<uint32_t>(count);
  uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(rng())) * range;
  auto low = static_cast<uint32_t>(product);
  if (low < range) {
    // In 32-bit arithmetic this is 2^32 modulo range. With count 3 it is 1, so only the word 0 is
    // drawn again; with count 4 it is 0 and the first word stands.
    const uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = static_cast<uint64_t>(static_cast<uint32_t>(rng())) * range;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(product >> 32);
}

namespace {

constexpr auto kOrder = StateGraph::kOrder;

// Packs the node above bit 16, the moves into 12 bits and the depth into 4, so keys stay distinct
// for moves up to 4095 and depths up to 15. Node 5 with 12 moves at depth 3 gives 5 * 65536 + 12 *
// 16 + 3 = 327875.
uint64_t MemoKey(int32_t node, int moves, int depth) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(node)) << 16) | (static_cast<uint64_t>(moves & 0xFFF) << 4) |
         static_cast<uint64_t>(depth & 0xF);
}

uint8_t Bit(SwipeDirection d) { return static_cast<uint8_t>(1u << static_cast<int>(d)); }

// One of the set bits of `mask`, drawn uniformly.
SwipeDirection Draw(uint8_t mask, std::mt19937& rng) {
  const int count = std::popcount(mask);
  int pick = UniformPick(rng, count);
  // Counts down over the set bits: with mask 1010 and pick 1, bit 1 takes the pick to 0 and bit 3
  // is returned. An empty mask makes UniformPick give 0 without dividing, and the loop falls
  // through to forward.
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

// The kind's numeric value is part of the seed, so renumbering PlayerKind changes which games are
// played. A fresh generator per game keeps its draws independent of how many words the games
// before it used.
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

// Depth-first search with a memo per node, moves and depth; the leaves are valued by SlidesToExit.
// A winning edge is taken before the moves test, so a win with the last swipe still counts, while
// coming to rest with none left adds no line. If nothing survives, kLoses is stored and returned.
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

// Values each swipe by the best line behind it and collects the ties: values 3, 5, 3 and a loss
// leave the two swipes worth 3 in the mask. An empty mask means every counted swipe loses within
// this horizon.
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
  // Stops at the longest horizon at which some swipe survives: a player looking 3 ahead who loses
  // on every line is judged by lines of 2, then of 1.
  for (int h = horizon; h >= 1 && !mask; --h) mask = ChoicesAt(node, moves, h);
  if (!mask) mask = Counted(graph_.Expand(static_cast<size_t>(node)));
  choices_[key] = mask;
  return mask;
}

bool WinsLeft::Within(int32_t node, int moves) {
  if (moves <= 0) return false;
  if (const std::optional<bool> told = e_.WinWithin(node, moves)) return *told;
  // A found fewest count settles every later question about the node, but a failed search settles
  // only equal or smaller ones: after a failure at 5 moves, 4 is answered at once and 7 is
  // searched again.
  if (auto it = fewest_.find(node); it != fewest_.end()) return it->second <= moves;
  if (auto it = beyond_.find(node); it != beyond_.end() && it->second >= moves) return false;
  // Breadth first over the graph, at most `moves` swipes deep.
  StateGraph& g = e_.graph;
  std::vector<int32_t> layer{node}, next;
  std::set<int32_t> seen{node};
  for (int depth = 1; depth <= moves && !layer.empty(); ++depth) {
    next.clear();
    for (int32_t at : layer) {
      const std::array<int32_t, 4> edges = g.Expand(static_cast<size_t>(at)).next;
      for (int32_t to : edges) {
        if (to == StateGraph::kWon) {
          fewest_[node] = depth;
          return true;
        }
        // A node first met at the last depth is not queued, as its own swipes would go beyond the
        // moves. Marking nodes in seen keeps loops in the graph from being walked twice.
        if (to < 0 || depth == moves || !seen.insert(to).second) continue;
        next.push_back(to);
      }
    }
    std::swap(layer, next);
  }
  beyond_[node] = moves;
  return false;
}

namespace {

// The aided player's games (Players.h): the preview, the dead-end notice and the undo, with the move
// history as the game keeps it (MoveHistory.h).
PlayerResult PlayAided(Exploration& exploration, int budget, const PlayersOptions& options) {
  StateGraph& graph = exploration.graph;
  const LevelModel& model = graph.model();
  const MoveHistoryModel history(model);
  WinsLeft winsLeft(exploration);
  PlayerResult result;
  result.kind = PlayerKind::aided;
  if (model.CaughtAtStart() || budget <= 0) {
    result.games = options.games;
    return result;
  }
  using Cells = std::pair<engine::GridIndex, engine::GridIndex>;  // the hero's and the chaser's
  const auto cellsKey = [](const Cells& c, SwipeDirection d) {
    return std::make_tuple(c.first.x, c.first.y, c.second.x, c.second.y, static_cast<int>(d));
  };
  // Each game ends within its budget of counted swipes; undos are bounded by them.
  const int limit = 4 * budget + 16;
  for (int game = 0; game < options.games; ++game) {
    std::mt19937 rng = GameRng(options.seed, PlayerKind::aided, game);
    PlayedGame played;
    ProofPosition at{model.Start(), history.Start()};
    at.state.movesLeft = budget;
    // The swipe that made each entry of the hero's history after the start, and where it was made from.
    std::vector<std::pair<Cells, SwipeDirection>> made;
    std::set<std::tuple<int, int, int, int, int>> undone;  // (cells, swipe) never made again
    bool unplayed = false;
    for (int step = 0;; ++step) {
      if (step >= limit) throw std::logic_error("an aided game runs on past any budget");
      const int moves = at.state.movesLeft;
      const Cells here{at.state.hero, at.state.chaser};
      const int32_t node = graph.Add(at.state);
      const bool notice = !winsLeft.Within(node, moves);
      // The preview of each swipe is the model's turn, as the graph holds it: safe unless it ends the
      // attempt (caught, trapped, or at rest with the last move spent).
      const std::array<int32_t, 4> next = graph.Expand(static_cast<size_t>(node)).next;
      uint8_t counted = 0, safe = 0, allowed = 0;
      for (size_t k = 0; k < kOrder.size(); ++k) {
        const SwipeDirection dir = kOrder[k];
        if (next[k] == StateGraph::kFree) continue;
        counted |= Bit(dir);
        // A won edge is not a node index, so it passes this test even with one move left.
        if (next[k] == StateGraph::kLost || (next[k] >= 0 && moves - 1 <= 0)) continue;
        safe |= Bit(dir);
        if (!undone.count(cellsKey(here, dir))) allowed |= Bit(dir);
      }
      const bool canUndo = at.history.hero.size() >= 2 && !made.empty();
      if ((notice || !allowed) && canUndo) {
        // The swipe is banned before the undo is tried and taken off made together with it, which
        // keeps made in step with the hero's history. Without the ban the same swipe could be
        // drawn and undone from the same cells again and again.
        undone.insert(cellsKey(made.back().first, made.back().second));
        made.pop_back();
        const ProofOutcome o = PlayAction(model, history, at, ProofAction::undo);
        if (!o.predicted) {
          unplayed = true;
          break;
        }
        played.actions.push_back(PlayerAction::undo);
        if (o.end != TurnEnd::rest && o.end != TurnEnd::free) {
          played.end = o.end;
          break;
        }
        at = o.next;
        continue;
      }
      // Allowed is empty here only when no undo is possible. Then the swipes already undone are
      // open again, and if every swipe ends the game at once, any counted one is drawn.
      const uint8_t choices = allowed ? allowed : safe ? safe : counted;
      const SwipeDirection d = Draw(choices, rng);
      const size_t entries = at.history.hero.size();
      const ProofOutcome o = PlayAction(model, history, at, static_cast<ProofAction>(d));
      if (o.swallowed) {
        unplayed = true;
        break;
      }
      played.actions.push_back(static_cast<PlayerAction>(d));
      if (o.end != TurnEnd::rest && o.end != TurnEnd::free) {
        played.end = o.end;
        break;
      }
      // A swipe that does not lengthen the hero's history is not recorded, or a later undo would
      // ban the wrong swipe.
      if (o.next.history.hero.size() > entries) made.emplace_back(here, d);
      at = o.next;
    }
    if (unplayed) {
      ++result.unplayed;
      played.end = TurnEnd::rest;
    } else {
      ++result.games;
    }
    if (played.end == TurnEnd::won) ++result.wins;
    if (options.keepGames) result.played.push_back(std::move(played));
  }
  return result;
}

}  // namespace

PlayerResult PlayGames(Exploration& exploration, Lookahead& lookahead, PlayerKind kind, int budget,
                       const PlayersOptions& options) {
  if (kind == PlayerKind::aided) return PlayAided(exploration, budget, options);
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
      // Read again through the graph instead of n, because Choices may have expanded other nodes
      // in between.
      const int32_t to = graph.node(static_cast<size_t>(node)).next[StateGraph::OrderOf(d)];
      --moves;
      if (to == StateGraph::kWon) {
        played.end = TurnEnd::won;
        break;
      }
      if (to == StateGraph::kLost) {
        // Moves has already been lowered, so adding 1 restores the count the swipe was made with.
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

// Works in whole tenths of a percent: 0.495 becomes 495 and then 49.5%, 1 becomes 1000 and 100%.
// Rounding means 0.4996 prints as 50% although Rank still takes it as less than half.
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
  // One lookahead serves all the kinds, so values worked out for a short horizon are reused by the
  // players who look further.
  Lookahead lookahead(exploration.graph);
  for (PlayerKind kind : kPlayerKinds) {
    if (kind == PlayerKind::aided && !options.aided) continue;
    PlayerResult r = PlayGames(exploration, lookahead, kind, budget, options);
    shares.share[static_cast<size_t>(kind)] = r.Share();
    if (results) results->push_back(std::move(r));
  }
  return shares;
}

}  // namespace game::levelcheck
