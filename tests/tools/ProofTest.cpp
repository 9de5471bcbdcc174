// The proof's machinery (levelcheck --prove): the search meets every state that every short sequence of
// actions meets, the walks check every edge and predict what they print, the checker's move history
// keeps what the game keeps, a run in the game agrees on a small board, and a model that answers wrong
// is reported. (The proof over the shipped levels is the ctest entry levelcheck.prove.)
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "tools/levelcheck/Proof.h"

namespace game::levelcheck {
namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A point to the bit.
std::string BitsOf(engine::Vec3 v) {
  char text[96];
  std::snprintf(text, sizeof text, "%a %a %a", static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z));
  return text;
}

std::string ShippedLevel(int n) { return FileText(std::string(MORVATH_ASSETS_DIR) + "/levels/" + LevelAsset::FileName(n)); }

// Three moves on a 6×6 board: waits, undos, catches and a win within reach (levelcheck --prove finds it
// in agreement with the game).
std::string SmallBoard() { return FileText(std::string(MORVATH_TEST_DATA_DIR) + "/levelcheck/proof-small.txt"); }

// A level as the proof plays it, with its model and the checker's move history.
struct ProofBoard {
  explicit ProofBoard(const std::string& text) {
    LevelLoadResult r = LevelAsset::Parse(WithoutCountdownAndPowerUps(text), "board");
    EXPECT_TRUE(r) << r.error.Message();
    level = *r.level;
    ModelSettings settings;
    settings.allowWaits = true;
    model = std::make_unique<LevelModel>(level, settings);
    history = std::make_unique<MoveHistoryModel>(*model);
  }
  ProofPosition Start() const { return {model->Start(), history->Start()}; }
  ProofOutcome Play(const ProofPosition& from, ProofAction a) const { return PlayAction(*model, *history, from, a); }
  ProofPosition After(const std::vector<ProofAction>& line) const {
    ProofPosition at = Start();
    for (ProofAction a : line) {
      const ProofOutcome o = Play(at, a);
      EXPECT_TRUE(o.end == TurnEnd::rest || o.end == TurnEnd::free) << ProofLineText(line) << " ends the attempt";
      at = o.next;
    }
    return at;
  }
  ParsedLevel level;
  std::unique_ptr<LevelModel> model;
  std::unique_ptr<MoveHistoryModel> history;
};

// Every sequence of up to `depth` actions from the start, played in the model: the keys of the resting
// positions it meets, with the fewest actions that meet each.
void BruteForce(const ProofBoard& b, const ProofPosition& at, int depth, int spent, std::map<uint64_t, int>& met) {
  auto [it, fresh] = met.try_emplace(ProofGraph::KeyOf(at), spent);
  if (!fresh) it->second = std::min(it->second, spent);
  if (depth == 0) return;
  for (ProofAction a : kProofActions) {
    const ProofOutcome o = b.Play(at, a);
    if (o.end == TurnEnd::rest || o.end == TurnEnd::free) BruteForce(b, o.next, depth - 1, spent + 1, met);
  }
}

TEST(ProofSearch, MeetsExactlyTheStatesEveryShortSequenceMeets) {
  const ProofBoard b(SmallBoard());
  const ProofGraph graph(*b.model, *b.history);
  constexpr int kDepth = 6;
  std::map<uint64_t, int> met;
  BruteForce(b, b.Start(), kDepth, 0, met);
  for (const auto& [key, spent] : met) {
    bool found = false;
    for (size_t i = 0; i < graph.size() && !found; ++i) {
      if (ProofGraph::KeyOf(graph.node(i).at) != key) continue;
      found = true;
      EXPECT_LE(graph.node(i).depth, spent) << "the search meets state " << i << " later than a sequence does";
    }
    EXPECT_TRUE(found) << "a sequence of " << spent << " actions meets a state the search does not";
  }
  // And nothing else: every state the search meets within that many actions is met by a sequence, and its
  // line brings the model there.
  size_t within = 0;
  for (size_t i = 0; i < graph.size(); ++i) {
    const ProofGraph::Node& n = graph.node(i);
    EXPECT_EQ(static_cast<int>(graph.Line(i).size()), n.depth);
    EXPECT_EQ(ProofGraph::KeyOf(b.After(graph.Line(i))), ProofGraph::KeyOf(n.at)) << ProofLineText(graph.Line(i));
    EXPECT_GE(n.at.state.movesLeft, 1) << "a state with no move to spend";
    if (n.depth > kDepth) continue;
    ++within;
    EXPECT_TRUE(met.count(ProofGraph::KeyOf(n.at))) << "state " << i << ": " << ProofLineText(graph.Line(i));
  }
  EXPECT_EQ(within, met.size());
  // The board holds what the proof is for: waits, undos that lead somewhere new, catches and a win.
  bool wait = false, undoElsewhere = false, caught = false, won = false;
  for (size_t i = 0; i < graph.size(); ++i) {
    const ProofGraph::Node& n = graph.node(i);
    for (ProofAction a : kProofActions) {
      const size_t slot = static_cast<size_t>(a);
      if (a != ProofAction::undo && n.end[slot] == TurnEnd::rest &&
          graph.node(static_cast<size_t>(n.to[slot])).at.state.hero == n.at.state.hero)
        wait = true;
      if (a == ProofAction::undo && n.to[slot] >= 0 && n.to[slot] != static_cast<int32_t>(i)) undoElsewhere = true;
      caught = caught || n.end[slot] == TurnEnd::caught;
      won = won || n.end[slot] == TurnEnd::won;
    }
  }
  EXPECT_TRUE(wait && undoElsewhere && caught && won) << wait << undoElsewhere << caught << won;
}

// Replays a walk in the model from the start: each step's prediction is the model's for the walk itself,
// and a checked step takes the edge it names from a position with that state's key, to the same result.
void ExpectWalkPredicts(const ProofBoard& b, const ProofGraph& graph, const ProofWalk& walk,
                        std::set<std::pair<int32_t, int>>& checked) {
  ProofPosition at = b.Start();
  for (size_t k = 0; k < walk.steps.size(); ++k) {
    const ProofStep& step = walk.steps[k];
    const ProofOutcome o = b.Play(at, step.action);
    EXPECT_EQ(o.end, step.expect.end) << "step " << k;
    EXPECT_EQ(ProofGraph::KeyOf(o.next), ProofGraph::KeyOf(step.expect.next)) << "step " << k;
    EXPECT_EQ(o.next.state.movesLeft, step.expect.next.state.movesLeft) << "step " << k;
    EXPECT_EQ(graph.Find(at), step.node) << "step " << k;
    if (step.check) {
      const ProofGraph::Node& n = graph.node(static_cast<size_t>(step.node));
      const size_t slot = static_cast<size_t>(step.action);
      EXPECT_EQ(o.end, n.end[slot]);
      if (n.to[slot] >= 0) {
        EXPECT_EQ(graph.Find(o.next), n.to[slot]);
      }
      EXPECT_TRUE(checked.insert({step.node, static_cast<int>(step.action)}).second) << "an edge checked twice";
    }
    if (o.end != TurnEnd::rest && o.end != TurnEnd::free) {
      EXPECT_EQ(k + 1, walk.steps.size()) << "the walk goes on after the attempt ended";
    }
    at = o.next;
  }
  ASSERT_FALSE(walk.steps.empty() && !walk.checkStart);
  EXPECT_TRUE(walk.steps.empty() || walk.steps.back().check) << "a walk ends with a step it checks";
}

TEST(ProofWalks, CheckEveryEdgeOnceAndPredictWhatTheyPlay) {
  for (const std::string& text : {SmallBoard(), ShippedLevel(4), ShippedLevel(13)}) {
    const ProofBoard b(text);
    const ProofGraph graph(*b.model, *b.history);
    for (int every : {1, 3}) {
      const std::vector<ProofWalk> walks = PlanWalks(*b.model, *b.history, graph, every);
      std::set<std::pair<int32_t, int>> checked;
      int starts = 0;
      size_t played = 0;
      for (const ProofWalk& w : walks) {
        starts += w.checkStart ? 1 : 0;
        played += w.steps.size();
        ExpectWalkPredicts(b, graph, w, checked);
      }
      EXPECT_EQ(starts, 1);
      std::set<std::pair<int32_t, int>> edges;
      for (size_t i = 0; i < graph.size(); i += static_cast<size_t>(every))
        for (ProofAction a : kProofActions)
          if (graph.node(i).to[static_cast<size_t>(a)] != ProofGraph::kUnmodelled)
            edges.insert({static_cast<int32_t>(i), static_cast<int>(a)});
      EXPECT_EQ(checked, edges) << b.level.sourceName << ", every " << every;
      // The walks share their prefixes: they play far fewer actions than a line of its own for every edge.
      size_t own = 0;
      for (const auto& [node, action] : edges) own += static_cast<size_t>(graph.node(static_cast<size_t>(node)).depth) + 1;
      if (every == 1) {
        EXPECT_LT(played, own * 3 / 4) << b.level.sourceName;
      }
    }
  }
}

// The history as the game keeps it, on the plays of tests/scenes/TurnUndoTest.cpp (tests/data/turn/13.txt)
// and the shipped level-1 line where an undo's repositioning gets no contact at all.
TEST(ProofMoveHistory, KeepsAndUndoesWhatTheGameDoes) {
  {
    const ProofBoard b(FileText(std::string(MORVATH_TEST_DATA_DIR) + "/turn/13.txt"));
    const ProofPosition start = b.Start();
    ProofPosition one = b.Play(start, ProofAction::forward).next;
    EXPECT_EQ(one.state.movesLeft, 8);
    EXPECT_EQ(one.history.hero.size(), 2u);
    EXPECT_EQ(one.history.chaser.size(), 2u);
    // One turn back: both on their start places, nothing refunded, no repositioning to wait for.
    ProofOutcome back = b.Play(one, ProofAction::undo);
    EXPECT_EQ(back.end, TurnEnd::rest);
    EXPECT_EQ(BitsOf(back.next.state.heroPos), BitsOf(start.state.heroPos));
    EXPECT_EQ(BitsOf(back.next.state.chaserPos), BitsOf(start.state.chaserPos));
    EXPECT_EQ(back.next.state.movesLeft, one.state.movesLeft);
    EXPECT_EQ(back.next.state.lastStop, -1);
    EXPECT_EQ(back.next.history.hero.size(), 1u);
    EXPECT_EQ(back.next.history.chaser.size(), 1u);
    EXPECT_FALSE(back.next.history.repositioning);
    // Two turns, one back: the hero is put against the wall he stopped at first, and that contact ends
    // the repositioning without an entry; the next stop is recorded.
    const ProofPosition two = b.Play(one, ProofAction::backward).next;
    ASSERT_EQ(two.history.hero.size(), 3u);
    back = b.Play(two, ProofAction::undo);
    EXPECT_EQ(BitsOf(back.next.state.heroPos), BitsOf(one.state.heroPos));
    EXPECT_EQ(back.next.history.hero.size(), 2u);
    EXPECT_FALSE(back.next.history.repositioning);
    const ProofPosition again = b.Play(back.next, ProofAction::backward).next;
    EXPECT_EQ(again.state.hero, (engine::GridIndex{0, 0}));
    EXPECT_EQ(again.state.movesLeft, two.state.movesLeft - 1);
    EXPECT_EQ(again.history.hero.size(), 3u);
  }
  {
    // Level 1: the second undo puts the hero back where he stands, in the corner, touching the walls he
    // touched: no contact comes, and the repositioning ends with the step after the undo all the same,
    // so the next swipe's turn on the spot against the south wall is no stop and the swipe counts.
    const ProofBoard b(ShippedLevel(1));
    using A = ProofAction;
    const ProofPosition at = b.After({A::backward, A::right, A::backward, A::undo, A::right, A::undo});
    EXPECT_FALSE(at.history.repositioning);
    EXPECT_EQ(at.history.hero.size(), 3u);
    EXPECT_EQ(at.state.movesLeft, 1);
    const ProofOutcome last = b.Play(at, A::backward);
    EXPECT_FALSE(last.swallowed);
    EXPECT_EQ(last.next.state.movesLeft, 0);
  }
}

std::string RunLevelcheck(const std::string& arguments, int& status) {
  FILE* pipe = popen((std::string("'") + LEVELCHECK_BINARY + "' " + arguments + " 2>/dev/null").c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

std::string LastLineOf(const std::string& out) {
  const size_t end = out.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  const size_t start = out.rfind('\n', end);
  return out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(ProofRun, AgreesWithTheGameOnASmallBoard) {
  const ProofBoard b(SmallBoard());
  const ProofGraph graph(*b.model, *b.history);
  int status = -1;
  const std::string out =
      RunLevelcheck("--prove '" + std::string(MORVATH_TEST_DATA_DIR) + "/levelcheck/proof-small.txt'", status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(LastLineOf(out), "proof: 1 levels, " + std::to_string(graph.size()) + " states, " +
                                 std::to_string(graph.size() * kProofActions.size()) + " edges, 0 mismatches")
      << out;
  // Every edge and the start were compared with a print.
  EXPECT_NE(out.find(std::to_string(graph.size() * kProofActions.size() + 1) + " checks, 0 mismatches"), std::string::npos)
      << out;
}

TEST(ProofRun, ReportsAModelThatAnswersWrong) {
  // The model without the chaser predicts him standing still: the game's chaser walks, and every way
  // he goes is a mismatch naming the line, the action and both sides' values.
  ProofOptions options;
  options.game = MORVATH_GAME_BINARY;
  options.jobs = 2;
  options.model.ignoreChaser = true;
  std::ostringstream out, progress;
  const int status = RunProof({{"small", 34, SmallBoard()}}, options, out, progress);
  EXPECT_EQ(status, 1);
  const std::string text = out.str();
  EXPECT_NE(text.find("mismatch: level small, line "), std::string::npos) << text;
  EXPECT_NE(text.find(", at action 1 ("), std::string::npos) << text;
  EXPECT_NE(text.find("  chaser's placement: model "), std::string::npos) << text;
  EXPECT_NE(text.find("; game "), std::string::npos) << text;
  EXPECT_EQ(LastLineOf(text).rfind("proof: 1 levels, ", 0), 0u) << text;
  EXPECT_EQ(LastLineOf(text).find(" 0 mismatches"), std::string::npos) << text;
  EXPECT_NE(progress.str().find("game runs"), std::string::npos) << progress.str();
}

TEST(ProofRun, AGameThatCannotBeRunIsAFailure) {
  int status = -1;
  const std::string out = RunLevelcheck("--prove --game /bin/false 7", status);
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("mismatch: level 7"), std::string::npos) << out;
  EXPECT_NE(out.find("the game stopped with status 1"), std::string::npos) << out;
  EXPECT_EQ(LastLineOf(out).find(" 0 mismatches"), std::string::npos) << out;
}

}  // namespace
}  // namespace game::levelcheck
