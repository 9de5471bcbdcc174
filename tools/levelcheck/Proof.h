// The proof (`levelcheck --prove`): every resting state the model's search reaches within a level's
// budget, and every swipe and the undo from each, played in the model and in the headless game and
// compared.
//
// The states. A breadth-first search from the level start over the five actions — the four swipes
// (waits into an adjacent wall included, and the free swipe towards the side of the last stop) and the
// undo — as the model plays them (LevelModel::Swipe; the undo and the move history as MoveHistory.h
// plays them). A state is a resting state of the model (PlayState, keyed as the model's own search keys
// it: everything but the moves left) together with whether an undo's repositioning is pending; each is
// expanded once, from where the search first met it (its line), with the moves left and the history that
// line leaves. States reached with no moves left end the attempt, so every state has a move to spend.
//
// The edges. Every action from every state is one edge, checked in the game: the game plays a line
// that brings it to a state with the edge's key, plays the action and prints, and the print must show
// what the model predicts, to the bit: both characters' cells, positions and rotations, the moves left,
// the chaser's unspent cells and his step per swipe, the outcome; at rest also the cell the chaser
// counted last, the board's player cell, the side of the last stop and the move history (its sizes and
// whether a repositioning is pending). The outcome is read from every flag the game sets (the chaser's
// grip, the attempt won, the hero's defeat, the chase given up on a trap), so a turn that both wins and
// is caught shows as both.
//
// The walks. Lines share their prefixes: a walk follows the search's tree to a state with edges still
// unchecked and takes them one after the other while the model says where they lead — a swipe or an
// undo that ends at rest brings it to another state whose edges it can take next, a free swipe leaves it
// where it is — until one ends the attempt or nothing is left within reach. An edge taken from a state
// met along another line than its own (the same key, other moves left or another history) counts when
// the model gives it the same result as from the state's own line; every prediction printed is the
// model's for the walk itself. Many walks go to one `morvath --headless` process (a `level N` restart
// each), on a copy of the level without countdown or power-up points, with every one-time hint seen and
// adverts off, as the differential run plays; the processes run in parallel.
//
// The report: per level its states, edges, walks and turns played; each mismatch with the level, the
// line, the action and both sides' values; a game that wins where the model does not, with its fewest
// swipes beside the model's par; then `proof: L levels, S states, E edges, M mismatches`.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/levelcheck/Differential.h"
#include "tools/levelcheck/MoveHistory.h"

namespace game::levelcheck {

// The four swipes (their SwipeDirection values) and the undo.
enum class ProofAction : uint8_t { forward = 0, left = 1, backward = 2, right = 3, undo = 4 };
inline constexpr std::array<ProofAction, 5> kProofActions{ProofAction::forward, ProofAction::right, ProofAction::backward,
                                                          ProofAction::left, ProofAction::undo};
std::string_view ProofActionName(ProofAction action);  // "forward", "left", "backward", "right", "undo"
std::string ProofLineText(const std::vector<ProofAction>& line);

// Where the game stands between actions, as the model and the checker's history see it.
struct ProofPosition {
  PlayState state;
  MoveHistory history;
};

// What one action does, as the model predicts it.
struct ProofOutcome {
  TurnEnd end = TurnEnd::rest;  // free, rest, or how the attempt ended
  bool predicted = true;        // false: the checker does not play it (the chaser walks after an undo)
  bool swallowed = false;       // the swipe ends a pending repositioning on the spot (the game counts it not)
  ProofPosition next;           // after a free swipe or a rest
};
ProofOutcome PlayAction(const LevelModel& model, const MoveHistoryModel& history, const ProofPosition& from,
                        ProofAction action);

class ProofGraph {
 public:
  static constexpr int32_t kEnds = -2;        // the attempt ends
  static constexpr int32_t kUnmodelled = -3;  // the checker does not predict it
  struct Node {
    ProofPosition at;
    int32_t parent = -1;
    ProofAction via = ProofAction::forward;  // the action from the parent
    int depth = 0;                           // actions from the start
    std::array<int32_t, 5> to{};             // per action (by its value): a node, kEnds or kUnmodelled
    std::array<TurnEnd, 5> end{};
  };
  ProofGraph(const LevelModel& model, const MoveHistoryModel& history);
  size_t size() const { return nodes_.size(); }
  const Node& node(size_t i) const { return nodes_[i]; }
  std::vector<ProofAction> Line(size_t i) const;  // the actions from the start to node i
  // The node of a position, or −1.
  int32_t Find(const ProofPosition& p) const;
  static uint64_t KeyOf(const ProofPosition& p);

 private:
  std::vector<Node> nodes_;
  std::unordered_map<uint64_t, int32_t> index_;
};

// One action of a walk; `check`: print and compare (the walk covers edge (node, action) there).
struct ProofStep {
  ProofAction action = ProofAction::forward;
  bool check = false;
  int32_t node = -1;
  ProofOutcome expect;
};
struct ProofWalk {
  bool checkStart = false;  // print and compare the level start first
  std::vector<ProofStep> steps;
};
// Walks that cover every edge of `graph` (edges the checker does not predict are left out), or with
// `every` N > 1 those of the states whose index is a multiple of N.
std::vector<ProofWalk> PlanWalks(const LevelModel& model, const MoveHistoryModel& history, const ProofGraph& graph,
                                 int every = 1);

struct ProofOptions {
  std::filesystem::path game;
  int jobs = 0;               // game processes at once; 0: every core
  double frameDt = 1.0 / 60;  // real seconds per frame of the game
  int walksPerRun = 300;      // walks per game process
  // A fixed sample: with N > 1 only the states whose index in the search is a multiple of N are checked
  // (the start always), with the walks that bring the game to them.
  int every = 1;
  ModelSettings model;  // waits are always searched
  // Walks planned elsewhere (the simulated players' games, levelcheck --players-in-game): when given, each
  // level plays these instead of the proof's own (no states or edges are counted, only the walks and their
  // checks), and the last line reads `games: L levels, W walks, C checks, M mismatches`.
  std::function<std::vector<ProofWalk>(const DifferentialLevel& level, const LevelModel& model,
                                       const MoveHistoryModel& history)>
      walks;
};

// Runs the proof over `levels`; the report goes to `out`, progress to `progress`. Answers 0 when every
// edge agreed.
int RunProof(const std::vector<DifferentialLevel>& levels, const ProofOptions& options, std::ostream& out,
             std::ostream& progress);

}  // namespace game::levelcheck
