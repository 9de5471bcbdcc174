// The proof (Proof.h): the graph of resting states and actions, the walks that cover its edges, the
// scripts that play them in the headless game, and the comparison of every print with the model.
//
// [SECTION] actions and the graph   [SECTION] walks   [SECTION] reading the game   [SECTION] the run
#include "tools/levelcheck/Proof.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "tools/levelcheck/Replay.h"

namespace game::levelcheck {

namespace fs = std::filesystem;

// [SECTION] actions and the graph

std::string_view ProofActionName(ProofAction action) {
  // Swipe actions share their numbers with SwipeDirection, so undo has to be handled before the
  // cast.
  if (action == ProofAction::undo) return "undo";
  return SwipeDirectionName(static_cast<SwipeDirection>(action));
}

std::string ProofLineText(const std::vector<ProofAction>& line) {
  std::string text;
  for (ProofAction a : line) {
    if (!text.empty()) text += ' ';
    text += ProofActionName(a);
  }
  return text.empty() ? "(the level start)" : text;
}

// Copies the position into the outcome first and lets the history model edit that copy in place,
// so from stays untouched and can be played again with another action. For an undo, the end and
// the prediction come from Undo. For a swipe the model plays the turn first, because AfterSwipe
// needs its result to bring the history up to date and to report a swallowed swipe.
ProofOutcome PlayAction(const LevelModel& model, const MoveHistoryModel& history, const ProofPosition& from,
                        ProofAction action) {
  ProofOutcome o;
  o.next = from;
  if (action == ProofAction::undo) {
    UndoResult u = history.Undo(from.state, o.next.history);
    o.end = u.end;
    o.predicted = !u.chaserWalks;
    o.next.state = u.after;
    return o;
  }
  const auto direction = static_cast<SwipeDirection>(action);
  const TurnResult t = model.Swipe(from.state, direction);
  o.swallowed = history.AfterSwipe(o.next.history, from.state, direction, t);
  o.end = t.end;
  o.next.state = t.after;
  return o;
}

namespace {

bool AtRest(TurnEnd end) { return end == TurnEnd::free || end == TurnEnd::rest; }

}  // namespace

// Positions with a repositioning pending are mixed to other keys, so they become nodes of their
// own. The multiplier is odd, so distinct states stay distinct among them. The rest of the history
// is left out, which is why SamePosition has to compare it separately.
uint64_t ProofGraph::KeyOf(const ProofPosition& p) {
  const uint64_t k = p.state.Key();
  return p.history.repositioning ? (k ^ 0x9e3779b97f4a7c15ull) * 0xff51afd7ed558ccdull : k;
}

int32_t ProofGraph::Find(const ProofPosition& p) const {
  const auto it = index_.find(KeyOf(p));
  return it == index_.end() ? -1 : it->second;
}

// Uses nodes_ itself as the queue: the loop bound grows as nodes are appended, and the search ends
// once no action brings a new key. Each node keeps the position by which it was first met; later
// arrivals with the same key only add an edge to it, even if their history differs.
ProofGraph::ProofGraph(const LevelModel& model, const MoveHistoryModel& history) {
  Node start;
  start.at = {model.Start(), history.Start()};
  nodes_.push_back(start);
  index_.emplace(KeyOf(start.at), 0);
  if (model.CaughtAtStart()) {
    // Lost before the first swipe: the start is the one state, and every action from it ends there.
    nodes_[0].to.fill(kEnds);
    nodes_[0].end.fill(TurnEnd::caught);
    return;
  }
  // Breadth first: nodes are appended in the order they are met, so a node's parent comes before it.
  for (size_t i = 0; i < nodes_.size(); ++i) {
    for (ProofAction a : kProofActions) {
      // Taken by value, since appending to nodes_ below may move the node it comes from.
      const ProofPosition from = nodes_[i].at;
      const ProofOutcome o = PlayAction(model, history, from, a);
      const size_t slot = static_cast<size_t>(a);
      int32_t to = kEnds;
      if (!o.predicted) {
        to = kUnmodelled;
      } else if (AtRest(o.end)) {
        // The size before the append is the index the new node will get: with 7 nodes stored, a
        // new key maps to 7 and the node lands there. A known key keeps its old index and nothing
        // is appended.
        auto [it, fresh] = index_.try_emplace(KeyOf(o.next), static_cast<int32_t>(nodes_.size()));
        if (fresh) {
          Node n;
          n.at = o.next;
          n.parent = static_cast<int32_t>(i);
          n.via = a;
          n.depth = nodes_[i].depth + 1;
          nodes_.push_back(std::move(n));
        }
        to = it->second;
      }
      nodes_[i].to[slot] = to;
      nodes_[i].end[slot] = o.end;
    }
  }
}

// Follows the parents back to the start, whose parent is negative, then reverses the actions into
// playing order. The start itself gives an empty line. As the nodes were found breadth first, no
// shorter line in the graph leads to the node.
std::vector<ProofAction> ProofGraph::Line(size_t i) const {
  std::vector<ProofAction> line;
  for (int32_t at = static_cast<int32_t>(i); nodes_[static_cast<size_t>(at)].parent >= 0;
       at = nodes_[static_cast<size_t>(at)].parent)
    line.push_back(nodes_[static_cast<size_t>(at)].via);
  std::reverse(line.begin(), line.end());
  return line;
}

// [SECTION] walks

namespace {

// Stricter than the graph's key: the moves left and the whole history must agree too. Only then
// does PlanWalks take a node's stored edges for the walk's own position without playing them.
bool SamePosition(const ProofPosition& a, const ProofPosition& b) {
  return a.state.Key() == b.state.Key() && a.state.movesLeft == b.state.movesLeft && a.history == b.history;
}

}  // namespace

// Covers the edges greedily. Each walk begins at the level start, takes an unchecked edge whenever
// its node has one it can reproduce, and otherwise travels towards a subtree that still has some;
// it stops when the attempt ends or nothing is in reach. Every modelled edge of the sampled nodes
// is checked once, and walks are added until work at the root is 0.
std::vector<ProofWalk> PlanWalks(const LevelModel& model, const MoveHistoryModel& history, const ProofGraph& graph,
                                 int every) {
  const size_t count = graph.size();
  // At least 1, as it is a divisor below. With every at 3, nodes 0, 3, 6 and so on are checked and
  // the rest serve only as ways there.
  every = std::max(1, every);
  std::vector<uint8_t> unchecked(count, 0);  // bit per action value
  std::vector<long> own(count, 0), work(count, 0);
  for (size_t i = 0; i < count; ++i) {
    if (i % static_cast<size_t>(every) != 0) continue;
    for (ProofAction a : kProofActions) {
      if (graph.node(i).to[static_cast<size_t>(a)] == ProofGraph::kUnmodelled) continue;
      unchecked[i] |= static_cast<uint8_t>(1u << static_cast<unsigned>(a));
      ++own[i];
    }
  }
  // What is left below each node in the search's tree (children come after their parents).
  work = own;
  // Going backwards, each child's sum is complete before it is added to its parent: for a chain of
  // three nodes with 2, 1 and 3 edges of their own, work becomes 6, 4 and 3. Node 0 has no parent
  // and is left out.
  for (size_t i = count; i-- > 1;) work[static_cast<size_t>(graph.node(i).parent)] += work[i];
  // Keeps work true to the unchecked bits by lowering the count of the node and of all its
  // ancestors. It may be called only for a bit that is still set, or the counts would fall too
  // low.
  const auto check = [&](int32_t node, ProofAction a) {
    unchecked[static_cast<size_t>(node)] &= static_cast<uint8_t>(~(1u << static_cast<unsigned>(a)));
    --own[static_cast<size_t>(node)];
    for (int32_t x = node; x >= 0; x = graph.node(static_cast<size_t>(x)).parent) --work[static_cast<size_t>(x)];
  };
  int deepest = 0;
  for (size_t i = 0; i < count; ++i) deepest = std::max(deepest, graph.node(i).depth);
  // Bounds a walk that wanders: with a deepest node of 20 and 15 moves it is 4 * 35 + 64 = 204
  // steps. The edges a walk cut off here did not reach keep their bits and wait for later walks.
  const int limit = 4 * (deepest + graph.node(0).at.state.movesLeft) + 64;

  std::vector<ProofWalk> walks;
  bool startChecked = false;
  while (work[0] > 0 || !startChecked) {
    ProofWalk walk;
    walk.checkStart = !startChecked;
    startChecked = true;
    bool covered = walk.checkStart;
    ProofPosition at = graph.node(0).at;
    int32_t node = 0;
    for (int guard = 0; guard < limit; ++guard) {
      const ProofGraph::Node& n = graph.node(static_cast<size_t>(node));
      // The walk may have come to this node by another route than the search did, with other moves
      // left or another history. Then the stored edges need not hold for it, and each action is
      // played from the walk's own position.
      const bool exact = SamePosition(at, n.at);
      // An unchecked edge of this node that the walk's position reproduces. Best the ones that leave the
      // game where it is, then those towards unchecked edges (the search's own tree first), then those
      // that end the attempt, then the rest.
      int bestRank = 99;
      ProofAction best = ProofAction::forward;
      for (ProofAction a : kProofActions) {
        const size_t slot = static_cast<size_t>(a);
        if (!(unchecked[static_cast<size_t>(node)] >> slot & 1u)) continue;
        const int32_t to = n.to[slot];
        if (!exact) {
          const ProofOutcome o = PlayAction(model, history, at, a);
          // Off the stored position an edge counts as covered only if it leads to the same node,
          // or ends the attempt in the same way. Otherwise its bit stays set and the edge is left
          // for a walk that can reproduce it.
          const bool same = !o.predicted    ? false
                            : AtRest(o.end) ? graph.Find(o.next) == to
                                            : to == ProofGraph::kEnds && n.end[slot] == o.end;
          if (!same) continue;
        }
        int rank = 4;
        // Staying at the node comes first because it can be checked without giving up the node's
        // other edges. An edge that ends the attempt waits until no edge leading to more work is
        // left, as nothing can follow it in this walk.
        if (to == node) rank = 0;
        else if (to >= 0 && work[static_cast<size_t>(to)] > 0)
          rank = graph.node(static_cast<size_t>(to)).parent == node && graph.node(static_cast<size_t>(to)).via == a ? 1 : 2;
        else if (to == ProofGraph::kEnds) rank = 3;
        if (rank < bestRank) bestRank = rank, best = a;
      }
      if (bestRank < 99) {
        ProofStep step;
        step.action = best;
        step.check = true;
        step.node = node;
        // Predicted from the walk's position, not the node's, because the moves left and the
        // history entries are compared with the game too.
        step.expect = PlayAction(model, history, at, best);
        check(node, best);
        covered = true;
        const int32_t to = n.to[static_cast<size_t>(best)];
        walk.steps.push_back(step);
        if (to < 0) break;  // the attempt is over
        at = step.expect.next;
        node = to;
        continue;
      }
      // Nothing to check here: on towards unchecked edges, along the search's tree when it can.
      std::optional<ProofAction> via;
      int32_t next = -1;
      int nextRank = 99;
      for (ProofAction a : kProofActions) {
        int32_t to = n.to[static_cast<size_t>(a)];
        if (!exact) {
          const ProofOutcome o = PlayAction(model, history, at, a);
          to = o.predicted && AtRest(o.end) ? graph.Find(o.next) : -1;
        }
        // Only nodes with unchecked edges in their subtree are worth going to. Staying put, ending
        // the attempt and unpredicted actions are passed over, as they would bring the walk no
        // nearer to one.
        if (to < 0 || to == node || work[static_cast<size_t>(to)] <= 0) continue;
        const ProofGraph::Node& target = graph.node(static_cast<size_t>(to));
        const int rank = target.parent == node && target.via == a ? 0 : 1;
        if (rank < nextRank) nextRank = rank, next = to, via = a;
      }
      if (!via) break;
      ProofStep step;
      step.action = *via;
      step.node = node;
      step.expect = PlayAction(model, history, at, *via);
      walk.steps.push_back(step);
      at = step.expect.next;
      node = next;
    }
    // Every walk checks something: the first reaches an unchecked edge along the search's own tree.
    if (!covered) throw std::logic_error("the proof's walk planner made a walk that checks nothing");
    // Steps after the last check only bring the game somewhere: they need not be played.
    while (!walk.steps.empty() && !walk.steps.back().check) walk.steps.pop_back();
    walks.push_back(std::move(walk));
  }
  return walks;
}

// [SECTION] reading the game

namespace {

// The outcome's name for one or more flags, in the model's order of precedence.
std::string OutcomeText(bool caught, bool trap, bool outOfMoves, bool won) {
  std::string text;
  const auto add = [&](bool on, TurnEnd end) {
    if (!on) return;
    if (!text.empty()) text += " and ";
    text += TurnEndName(end);
  };
  // Two flags at once give both names joined by "and", which differs from the single name the
  // model predicts, so the clash shows up as a mismatch.
  add(caught, TurnEnd::caught);
  add(trap, TurnEnd::trap);
  add(outOfMoves, TurnEnd::outOfMoves);
  add(won, TurnEnd::won);
  return text;
}

std::string ExactText(engine::Vec3 p, engine::Quat q) {
  char text[256];
  std::snprintf(text, sizeof text, "%a %a %a %a %a %a %a", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z), static_cast<double>(q.x), static_cast<double>(q.y), static_cast<double>(q.z),
                static_cast<double>(q.w));
  return text;
}

// "(x, z) heading h [exact]" from the hexadecimal text of a placement.
std::string PlacementText(const std::string& exact) {
  float v[7] = {};
  const char* at = exact.c_str();
  for (float& f : v) {
    char* end = nullptr;
    f = std::strtof(at, &end);
    // No number could be read at this point, so the text is given as it stands, which lets the "?"
    // of an absent field through to the report.
    if (end == at) return exact.empty() ? "?" : exact;
    at = end;
  }
  const engine::Quat q{v[3], v[4], v[5], v[6]};
  char text[128];
  std::snprintf(text, sizeof text, "(%.6g, %.6g, %.6g) heading %.6g", static_cast<double>(v[0]), static_cast<double>(v[1]),
                static_cast<double>(v[2]), static_cast<double>(q.EulerAngles().y));
  return std::string(text) + " [" + exact + "]";
}

std::string CellText(std::optional<engine::GridIndex> c) {
  if (!c) return "none";
  return "(" + std::to_string(c->x) + ", " + std::to_string(c->y) + ")";
}

// A negative side is written as null, the text Scalar gives for a JSON null, so that both sides
// agree when there is no last stop.
std::string SideText(int lastStop) {
  return lastStop < 0 ? "null" : std::string(SwipeDirectionName(static_cast<SwipeDirection>(lastStop)));
}

// One field of the state, as the model predicts it and as the game printed it.
struct Field {
  std::string name, model, game;
};

// What the game printed after an action, in the model's terms.
struct Seen {
  std::string outcome;
  std::optional<engine::GridIndex> heroCell, chaserCell, chaserIndex, playerIndex;
  std::string heroExact, chaserExact, side;
  std::string moves, budget, step, heroHistory, chaserHistory, repositioning;
  long fixedStep = -1, attemptStep = -1;
};

// Walks down the keys and gives a null pointer as soon as a level is not an object or lacks the
// key. The pointer leads into j, so it is good only while j lives.
const nlohmann::json* Member(const nlohmann::json& j, std::initializer_list<const char*> path) {
  const nlohmann::json* at = &j;
  for (const char* key : path) {
    if (!at->is_object() || !at->contains(key)) return nullptr;
    at = &(*at)[key];
  }
  return at;
}

// Turns a value into the form the model's side is written in. A whole float loses its fraction, so
// 3.0 reads as 3 and matches std::to_string; booleans come out as true or false through dump. An
// absent field gives "?", which makes its comparison fail instead of passing unseen.
std::string Scalar(const nlohmann::json& j, std::initializer_list<const char*> path) {
  const nlohmann::json* v = Member(j, path);
  if (!v) return "?";
  if (v->is_string()) return v->get<std::string>();
  if (v->is_number_float()) {
    const double d = v->get<double>();
    if (d == std::floor(d) && std::fabs(d) < 1e9) return std::to_string(static_cast<long>(d));
  }
  return v->dump();
}

bool Flag(const nlohmann::json& j, std::initializer_list<const char*> path) {
  const nlohmann::json* v = Member(j, path);
  return v && v->is_boolean() && v->get<bool>();
}

std::optional<engine::GridIndex> Cell(const nlohmann::json& j, std::initializer_list<const char*> path) {
  const nlohmann::json* v = Member(j, path);
  if (!v || !v->is_array() || v->size() != 2 || !(*v)[0].is_number_integer() || !(*v)[1].is_number_integer())
    return std::nullopt;
  return engine::GridIndex((*v)[0].get<int>(), (*v)[1].get<int>());
}

Seen Read(const nlohmann::json& j) {
  Seen s;
  s.heroCell = Cell(j, {"player", "cell"});
  s.chaserCell = Cell(j, {"enemy", "cell"});
  s.chaserIndex = Cell(j, {"enemy", "currentIndex"});
  s.playerIndex = Cell(j, {"board", "currentPlayerIndex"});
  s.heroExact = Scalar(j, {"player", "exact"});
  s.chaserExact = Scalar(j, {"enemy", "exact"});
  s.side = Scalar(j, {"player", "collideDirection"});
  s.moves = Scalar(j, {"constants", "PLAYER_MOVES"});
  s.budget = Scalar(j, {"constants", "ENEMY_MOVE"});
  s.step = Scalar(j, {"constants", "ENEMY_MOVE_STEP"});
  s.heroHistory = Scalar(j, {"history", "player"});
  s.chaserHistory = Scalar(j, {"history", "enemy"});
  s.repositioning = Scalar(j, {"history", "isPlayerReposition"});
  if (const nlohmann::json* v = Member(j, {"fixedStep"}); v && v->is_number_integer()) s.fixedStep = v->get<long>();
  if (const nlohmann::json* v = Member(j, {"attempt", "step"}); v && v->is_number_integer()) s.attemptStep = v->get<long>();
  // Every flag the game sets at an end: the chaser's grip, the win scored, the hero's defeat pose (out of
  // moves), and the chase given up (isPlayerEscape) for no other reason, which is a trap.
  const bool caught = Flag(j, {"enemy", "enemyAttack"});
  const bool won = Flag(j, {"attempt", "won"});
  const bool outOfMoves = Scalar(j, {"player", "animation"}) == "defeated";
  const bool trap = Flag(j, {"enemy", "isPlayerEscape"}) && !won && !outOfMoves;
  s.outcome = OutcomeText(caught, trap, outOfMoves, won);
  if (s.outcome.empty()) {
    // With no end flag set, a hero or chaser still in motion must not pass for a rest. The text is
    // not one the model predicts, so a print taken too early is reported.
    const bool moving = (Flag(j, {"player", "isMove"}) && Flag(j, {"player", "isAlive"})) ||
                        Flag(j, {"enemy", "allowToMove"});
    s.outcome = moving ? "still moving" : std::string(TurnEndName(TurnEnd::rest));
  }
  return s;
}

// The fields in which the print differs from the model's prediction after `expect`.
std::vector<Field> Differences(const ProofOutcome& expect, const Seen& s) {
  std::vector<Field> out;
  const PlayState& p = expect.next.state;
  const auto compare = [&](const char* name, const std::string& model, const std::string& game) {
    if (model != game) out.push_back({name, model, game});
  };
  // Free is compared as rest, since Read has no separate name for a swipe that did nothing.
  const TurnEnd end = expect.end == TurnEnd::free ? TurnEnd::rest : expect.end;
  compare("outcome", std::string(TurnEndName(end)), s.outcome);
  compare("moves left", std::to_string(p.movesLeft), s.moves);
  compare("chaser's unspent cells", std::to_string(p.chaserBudget), s.budget);
  compare("chaser's step", std::to_string(p.step), s.step);
  compare("chaser's cell", CellText(p.chaser), CellText(s.chaserCell));
  const std::string chaserExact = ExactText(p.chaserPos, p.chaserRot);
  if (chaserExact != s.chaserExact)
    out.push_back({"chaser's placement", PlacementText(chaserExact), PlacementText(s.chaserExact)});
  // After a win the hero walks out by the stairs or the door: where he is then is not a state.
  if (end != TurnEnd::won) {
    compare("hero's cell", CellText(p.hero), CellText(s.heroCell));
    const std::string heroExact = ExactText(p.heroPos, p.heroRot);
    if (heroExact != s.heroExact) out.push_back({"hero's placement", PlacementText(heroExact), PlacementText(s.heroExact)});
  }
  if (end == TurnEnd::rest) {
    compare("cell the chaser counted last", CellText(p.chaserIndex), CellText(s.chaserIndex));
    compare("board's player cell", CellText(p.playerIndex), CellText(s.playerIndex));
    compare("side of the last stop", SideText(p.lastStop), s.side);
    compare("hero's history entries", std::to_string(expect.next.history.hero.size()), s.heroHistory);
    compare("chaser's history entries", std::to_string(expect.next.history.chaser.size()), s.chaserHistory);
    compare("repositioning pending", expect.next.history.repositioning ? "true" : "false", s.repositioning);
  }
  return out;
}

// The start as the model has it (what the first print of a walk that checks the start must show).
ProofOutcome StartExpect(const ProofGraph& graph) {
  ProofOutcome o;
  o.end = TurnEnd::rest;
  o.next = graph.node(0).at;
  return o;
}

}  // namespace

// [SECTION] the run

namespace {

// Everything about one level, from loading to the report. A level that fails to parse keeps a null
// model, by which the later loops skip it. Members are declared in the order they are built, so
// the graph and the history are destroyed before the model. While the games run, the counters are
// changed only under the lock.
struct LevelRun {
  std::optional<ParsedLevel> parsed;
  std::string text;
  std::unique_ptr<LevelModel> model;
  std::unique_ptr<MoveHistoryModel> history;
  std::unique_ptr<ProofGraph> graph;
  std::vector<ProofWalk> walks;
  fs::path levelsDir;
  long states = 0, edges = 0, turns = 0, unmodelled = 0;  // the states and edges checked (all, or the sample)
  long checked = 0, mismatches = 0, unchecked = 0;
  size_t tasksLeft = 0;
  int fewestModelWin = -1, fewestGameWin = -1;  // counted swipes of the shortest win seen on either side
  std::string gameWinLine;
};

struct Task {
  size_t level = 0;
  size_t first = 0, count = 0;  // walks of the level
  long turns = 0;
};

// Either fields holds the differing values of one print, or error tells that the game's output ran
// out; in the second case both step numbers stay -1.
struct Mismatch {
  size_t level = 0;
  std::vector<ProofAction> line;  // up to and including the action that differs
  long fixedStep = -1, attemptStep = -1;
  std::vector<Field> fields;
  bool swallowed = false;
  std::string error;
};

// Writes the walks as driver commands, each walk beginning with its own level command. The prints
// are a contract with the comparison in RunProof: one for a checked start and one for each checked
// step, in that order. A walk that checks the start and two of its three steps prints three times.
// A print added here without a matching compare would shift every later state of the run.
std::string ScriptFor(int number, const std::vector<ProofWalk>& walks, size_t first, size_t count) {
  std::string script = SeenEveryHintScript() + "exact on\n";
  for (size_t w = first; w < first + count; ++w) {
    const ProofWalk& walk = walks[w];
    script += "level " + std::to_string(number) + "\n";
    if (number == 1) script += "press Level Description OK\n";
    if (walk.checkStart) script += "print\n";
    for (const ProofStep& step : walk.steps) {
      // The arrow keys and Z swipe and undo as a player at a keyboard does, with no finger-up latch to
      // wait out between turns.
      const std::string key = step.action == ProofAction::undo
                                  ? "z"
                                  : std::string(Replayer::DriverWord(static_cast<SwipeDirection>(step.action)));
      script.append("key down ").append(key).append("\nkey up ").append(key).append("\nsettle\n");
      if (!step.check) continue;
      // At an end the game is given the time to finish what it set going: a hero leaving by the stairs,
      // through a door that opens for 3 s, or running on from a trap still carries his sensor past the
      // chaser's reach.
      const TurnEnd end = step.expect.end;
      if (end == TurnEnd::won || end == TurnEnd::caught || end == TurnEnd::trap) script += "wait 5\n";
      script += "print\n";
    }
  }
  return script;
}

std::string SecondsText(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

}  // namespace

// Loads the levels, plans the walks, plays them in game processes and reports. Planning and
// playing each have their own pool of threads, and each pool is joined before its results are
// used. The return value is 0 only when nothing mismatched, no check was skipped, every counted
// action was predicted and every level loaded.
int RunProof(const std::vector<DifferentialLevel>& levels, const ProofOptions& o, std::ostream& out,
             std::ostream& progress) {
  const auto started = std::chrono::steady_clock::now();
  std::error_code ec;
  if (o.game.empty() || !fs::exists(o.game, ec)) {
    out << "proof: the game executable " << (o.game.empty() ? std::string("(none given)") : o.game.string())
        << " does not exist\n";
    out << "proof: 0 levels, 0 states, 0 edges, 0 mismatches\n";
    return 1;
  }
  std::string pattern = (fs::temp_directory_path() / "levelcheck-prove-XXXXXX").string();
  // mkdtemp overwrites the X's with the name it makes, so it needs a writable copy with a closing
  // zero byte.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) {
    out << "proof: cannot create a scratch folder under " << fs::temp_directory_path().string() << "\n";
    return 1;
  }
  const fs::path scratch = buffer.data();
  ModelSettings settings = o.model;
  settings.allowWaits = true;

  // The graphs and walks, a level per thread (the model's side is quick).
  std::vector<LevelRun> runs(levels.size());
  int failedToLoad = 0;
  for (size_t li = 0; li < levels.size(); ++li) {
    LevelRun& run = runs[li];
    // The same stripped text is parsed for the model and written out for the game, so both sides
    // play the same level.
    run.text = WithoutCountdownAndPowerUps(levels[li].text);
    LevelLoadResult loaded = LevelAsset::Parse(run.text, levels[li].name);
    if (!loaded) {
      out << "level " << levels[li].name << ": " << loaded.error.Message() << "\n";
      ++failedToLoad;
      continue;
    }
    run.parsed = std::move(loaded.level);
    // A folder per entry keeps two entries with the same level number from overwriting each
    // other's file.
    run.levelsDir = scratch / ("levels" + std::to_string(li));
    fs::create_directories(run.levelsDir, ec);
    std::ofstream(run.levelsDir / LevelAsset::FileName(levels[li].number), std::ios::binary) << run.text;
  }
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t jobs = o.jobs > 0 ? static_cast<size_t>(o.jobs) : cores;
  {
    std::atomic<size_t> next{0};
    std::mutex lock;
    auto plan = [&] {
      // Each index goes to one thread only, so a run is filled in without the lock, which guards
      // just the shared progress stream.
      for (size_t li = next++; li < runs.size(); li = next++) {
        LevelRun& run = runs[li];
        if (!run.parsed) continue;
        run.model = std::make_unique<LevelModel>(*run.parsed, settings);
        run.history = std::make_unique<MoveHistoryModel>(*run.model);
        if (o.walks) {
          // Walks supplied by the caller come without a graph, so the state and edge counts stay 0
          // and the level's report line leaves them out.
          run.walks = o.walks(levels[li], *run.model, *run.history);
          for (const ProofWalk& w : run.walks) run.turns += static_cast<long>(w.steps.size());
          std::lock_guard<std::mutex> guard(lock);
          progress << "level " << levels[li].name << ": " << run.walks.size() << " walks of " << run.turns
                   << " actions to play\n"
                   << std::flush;
          continue;
        }
        run.graph = std::make_unique<ProofGraph>(*run.model, *run.history);
        run.walks = PlanWalks(*run.model, *run.history, *run.graph, o.every);
        // The same stride as in PlanWalks, so the counts describe what the walks cover: 10 nodes
        // with every at 4 give nodes 0, 4 and 8, hence 3 states.
        for (size_t i = 0; i < run.graph->size(); i += static_cast<size_t>(std::max(1, o.every))) {
          ++run.states;
          run.edges += static_cast<long>(kProofActions.size());
          for (int32_t to : run.graph->node(i).to) run.unmodelled += to == ProofGraph::kUnmodelled;
        }
        for (const ProofWalk& w : run.walks) run.turns += static_cast<long>(w.steps.size());
        std::lock_guard<std::mutex> guard(lock);
        progress << "level " << levels[li].name << ": " << run.graph->size() << " states";
        if (run.states != static_cast<long>(run.graph->size())) progress << " (" << run.states << " in the sample)";
        progress << ", " << run.edges << " edges, " << run.walks.size() << " walks of " << run.turns << " actions to play\n"
                 << std::flush;
      }
    };
    std::vector<std::thread> pool;
    for (size_t i = 0; i < std::min(jobs, runs.size()); ++i) pool.emplace_back(plan);
    for (std::thread& t : pool) t.join();
  }

  // The game runs, longest first so that the last ones to finish are short.
  std::vector<Task> tasks;
  const size_t batch = static_cast<size_t>(std::max(1, o.walksPerRun));
  for (size_t li = 0; li < runs.size(); ++li) {
    LevelRun& run = runs[li];
    // Cuts the walks into batches, the last one holding what remains: 25 walks in batches of 10
    // make tasks of 10, 10 and 5.
    for (size_t first = 0; first < run.walks.size(); first += batch) {
      Task t{li, first, std::min(batch, run.walks.size() - first), 0};
      for (size_t w = t.first; w < t.first + t.count; ++w) t.turns += static_cast<long>(run.walks[w].steps.size()) + 3;
      tasks.push_back(t);
      ++run.tasksLeft;
    }
  }
  std::stable_sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return a.turns > b.turns; });
  long totalEdges = 0, totalStates = 0, totalChecks = 0;
  for (const LevelRun& run : runs) {
    if (!run.model) continue;
    totalEdges += run.edges;
    totalStates += run.states;
    for (const ProofWalk& w : run.walks)
      totalChecks += (w.checkStart ? 1 : 0) + static_cast<long>(std::count_if(w.steps.begin(), w.steps.end(),
                                                                              [](const ProofStep& s) { return s.check; }));
  }
  progress << "proof: " << totalStates << " states, " << totalEdges << " edges; " << tasks.size() << " game runs, " << jobs
           << " at a time\n"
           << std::flush;

  char dt[32];
  std::snprintf(dt, sizeof dt, "%.10g", o.frameDt);
  std::vector<Mismatch> mismatches;
  std::mutex lock;
  std::atomic<size_t> next{0};
  size_t done = 0;
  long checkedSoFar = 0;
  auto lastReport = std::chrono::steady_clock::now();
  // Each thread takes tasks until none is left, gathers a task's results in locals and merges them
  // under the lock at the end, so that neither the game run nor the comparison holds up the
  // others.
  auto work = [&] {
    for (size_t ti = next++; ti < tasks.size(); ti = next++) {
      const Task& task = tasks[ti];
      LevelRun& run = runs[task.level];
      const DifferentialLevel& level = levels[task.level];
      const GameRun game = RunGame(o.game, {"--frame-dt", dt, "--levels-dir", run.levelsDir.string()},
                                   ScriptFor(level.number, run.walks, task.first, task.count),
                                   scratch / ("task" + std::to_string(ti)));
      std::vector<nlohmann::json> states;
      for (const std::string& line : game.out) {
        // Only lines that start with a brace can be states. The parse is told not to throw: a line
        // that is not valid JSON comes back as discarded and is passed over.
        if (line.empty() || line[0] != '{') continue;
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) states.push_back(std::move(j));
      }
      // Compare walk by walk; within a walk, what follows a mismatch is not the position the model plays.
      std::vector<Mismatch> found;
      long checked = 0, unchecked = 0, mismatched = 0;
      int fewestModel = -1, fewestGame = -1;
      std::string gameWinLine;
      const int budget = run.parsed->data.levelMoves;
      // Counts prints over the whole task, not per walk, because all its walks share one output.
      size_t at = 0;
      bool failed = false;
      for (size_t w = task.first; w < task.first + task.count; ++w) {
        const ProofWalk& walk = run.walks[w];
        std::vector<ProofAction> line;
        bool broken = false;
        const auto compare = [&](const ProofOutcome& expect, bool swallowed) {
          // Once the prints run out, one mismatch is recorded for the task with the last line of
          // the error output, and each further check only counts as unchecked.
          if (failed || at >= states.size()) {
            if (!failed) {
              failed = true;
              std::string err = game.err;
              const size_t cut = err.rfind('\n', err.size() > 1 ? err.size() - 2 : 0);
              Mismatch m;
              m.level = task.level;
              m.line = line;
              m.error = "the game stopped with status " + std::to_string(game.status) + " after " +
                        std::to_string(states.size()) +
                        " printed states: " + (cut == std::string::npos ? err : err.substr(cut + 1));
              found.push_back(m);
              ++mismatched;
            }
            ++unchecked;
            return;
          }
          // The print is taken before broken is looked at. Otherwise the remaining prints of a
          // failed walk would stay in place and the next walk would be compared with them.
          const Seen seen = Read(states[at++]);
          if (broken) {
            ++unchecked;
            return;
          }
          ++checked;
          const int spent = budget - expect.next.state.movesLeft;
          if (expect.end == TurnEnd::won && (fewestModel < 0 || spent < fewestModel)) fewestModel = spent;
          if (seen.outcome.find(std::string(TurnEndName(TurnEnd::won))) != std::string::npos) {
            const int gameSpent = budget - std::atoi(seen.moves.c_str());
            if (fewestGame < 0 || gameSpent < fewestGame) fewestGame = gameSpent, gameWinLine = ProofLineText(line);
          }
          std::vector<Field> fields = Differences(expect, seen);
          if (fields.empty()) return;
          broken = true;
          ++mismatched;
          Mismatch m;
          m.level = task.level;
          m.line = line;
          m.fixedStep = seen.fixedStep;
          m.attemptStep = seen.attemptStep;
          m.fields = std::move(fields);
          m.swallowed = swallowed;
          found.push_back(std::move(m));
        };
        if (walk.checkStart) compare(StartExpect(*run.graph), false);
        for (const ProofStep& step : walk.steps) {
          // Unchecked steps go into the line as well, so a reported line can be followed from the
          // level start.
          line.push_back(step.action);
          if (step.check) compare(step.expect, step.expect.swallowed);
        }
      }
      std::lock_guard<std::mutex> guard(lock);
      run.checked += checked;
      run.unchecked += unchecked;
      run.mismatches += mismatched;
      if (fewestModel >= 0 && (run.fewestModelWin < 0 || fewestModel < run.fewestModelWin)) run.fewestModelWin = fewestModel;
      if (fewestGame >= 0 && (run.fewestGameWin < 0 || fewestGame < run.fewestGameWin))
        run.fewestGameWin = fewestGame, run.gameWinLine = gameWinLine;
      for (Mismatch& m : found) mismatches.push_back(std::move(m));
      ++done;
      checkedSoFar += checked + unchecked;
      // Read under the lock, so the thread that brings this to 0 sees the totals of all the
      // level's tasks.
      if (--run.tasksLeft == 0)
        progress << "level " << level.name << ": " << run.checked << " edges checked, " << run.mismatches << " mismatches\n";
      const auto now = std::chrono::steady_clock::now();
      if (now - lastReport > std::chrono::seconds(5) || done == tasks.size()) {
        lastReport = now;
        progress << "proof: " << done << "/" << tasks.size() << " game runs, " << checkedSoFar << "/" << totalChecks
                 << " checks, " << mismatches.size() << " mismatches, "
                 << SecondsText(std::chrono::duration<double>(now - started).count()) << "\n";
      }
      progress << std::flush;
    }
  };
  {
    std::vector<std::thread> pool;
    for (size_t i = 0; i < std::min(jobs, std::max<size_t>(1, tasks.size())); ++i) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
  }
  // Only after the threads are joined, as the game processes are pointed at level folders inside
  // this one.
  fs::remove_all(scratch, ec);

  // The report: every mismatch, the levels, the summary line.
  std::stable_sort(mismatches.begin(), mismatches.end(), [](const Mismatch& a, const Mismatch& b) {
    if (a.level != b.level) return a.level < b.level;
    return a.line.size() < b.line.size();
  });
  for (const Mismatch& m : mismatches) {
    out << "mismatch: level " << levels[m.level].name << ", line " << ProofLineText(m.line);
    if (!m.line.empty()) out << ", at action " << m.line.size() << " (" << ProofActionName(m.line.back()) << ")";
    if (m.attemptStep >= 0) out << ", fixed step " << m.attemptStep << " of the level";
    out << "\n";
    if (!m.error.empty()) out << "  " << m.error << "\n";
    for (const Field& f : m.fields) out << "  " << f.name << ": model " << f.model << "; game " << f.game << "\n";
    if (m.swallowed)
      out << "  (the hero's turn on the spot touches a wall while the undo's repositioning waits for its contact: "
             "the game takes it for the stop)\n";
  }
  long states = 0, edges = 0, mismatched = 0, unchecked = 0, unmodelled = 0;
  int levelsProven = 0;
  for (size_t li = 0; li < runs.size(); ++li) {
    const LevelRun& run = runs[li];
    if (!run.model) continue;
    ++levelsProven;
    states += run.states;
    edges += run.edges;
    mismatched += run.mismatches;
    unchecked += run.unchecked;
    unmodelled += run.unmodelled;
    out << "level " << levels[li].name << ": ";
    if (run.graph) {
      out << run.states << " states";
      if (run.states != static_cast<long>(run.graph->size())) out << " of " << run.graph->size();
      out << ", " << run.edges << " edges, ";
    }
    out << run.walks.size() << " walks, " << run.turns << " actions played, " << run.checked << " checks, " << run.mismatches
        << " mismatches";
    if (run.unchecked) out << ", " << run.unchecked << " not checked (after a mismatch in their walk)";
    if (run.unmodelled) out << ", " << run.unmodelled << " not predicted (the chaser walks on after an undo)";
    out << "\n";
    if (run.fewestGameWin >= 0 && run.fewestGameWin != run.fewestModelWin)
      out << "  the game wins in " << run.fewestGameWin << " swipes (" << run.gameWinLine << "), the model in "
          << (run.fewestModelWin < 0 ? std::string("none seen") : std::to_string(run.fewestModelWin)) << "\n";
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  out << "proof took " << SecondsText(seconds) << " with " << jobs << " game processes at a time\n";
  // A level that did not load counts as a mismatch, so the run fails even if all the others agree.
  mismatched += failedToLoad;
  if (o.walks) {
    long walks = 0, checks = 0;
    for (const LevelRun& run : runs) walks += static_cast<long>(run.walks.size()), checks += run.checked;
    out << "games: " << levelsProven << " levels, " << walks << " walks, " << checks << " checks, " << mismatched
        << " mismatches\n";
  } else {
    out << "proof: " << levelsProven << " levels, " << states << " states, " << edges << " edges, " << mismatched
        << " mismatches\n";
  }
  return mismatched == 0 && unchecked == 0 && unmodelled == 0 ? 0 : 1;
}

}  // namespace game::levelcheck
