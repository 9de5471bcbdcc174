// levelcheck: proves levels winnable, reports their figures, writes their solutions, replays them in
// the game, and helps author new boards. Usage in docs/levels.md ("Checking a level").
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/JoiningThread.h"
#include "tools/levelcheck/Differential.h"
#include "tools/levelcheck/Figures.h"
#include "tools/levelcheck/Generate.h"
#include "tools/levelcheck/LevelFiles.h"
#include "tools/levelcheck/LevelFigures.h"
#include "tools/levelcheck/Lines.h"
#include "tools/levelcheck/Players.h"
#include "tools/levelcheck/Proof.h"
#include "tools/levelcheck/Replay.h"

namespace fs = std::filesystem;
using namespace game;
using namespace game::levelcheck;

namespace {

#ifndef MORVATH_ASSETS_DIR
// Used when the build does not define the folder; being relative, it is then looked up from the
// working directory.
#define MORVATH_ASSETS_DIR "assets"
#endif
#ifndef MORVATH_VERSION
#define MORVATH_VERSION "unknown"
#endif
#ifndef MORVATH_GAME_BINARY
#define MORVATH_GAME_BINARY ""
#endif

// Printed on standard output for --help and on standard error after a bad command line. The
// defaults quoted here are plain text, set separately in the option structs, so a changed default
// needs its line changed too.
constexpr const char* kUsage =
    "usage: levelcheck [options] [LEVEL ...]\n"
    "  LEVEL               a level number (read from the levels folder) or a level file; default: 1 to 35\n"
    "  --levels-dir DIR    where numbered levels are read (default: the shipped assets/levels)\n"
    "  --write             put the shortest win into each level's solution line when its own does not win,\n"
    "                      and the search's par into its par line when that is missing or wrong\n"
    "  --rewrite           put the shortest win into the solution line even when the authored one wins\n"
    "  --game PATH         the game executable used for the replay (default: the one built alongside)\n"
    "  --no-replay         skip the replay in the game\n"
    "  --require-replay    fail a level whose replay is unavailable\n"
    "  --markdown          print the figures as the table of docs/levels.md\n"
    "  --allow-waits       let the search swipe into an adjacent wall (a move spent standing still)\n"
    "  --trace             print the model's play of each level's solution, turn by turn\n"
    "  --differential N    play N seeded random swipe sequences per level in the model and in the game and\n"
    "                      compare them turn by turn; the last line reads\n"
    "                      'differential: S sequences, T turns, M mismatches'\n"
    "  --frame-dts A,B     frame durations of the differential run, seconds (default 1/60,1/144)\n"
    "  --path-modes A,B    path-finding modes of the differential run (default workers,deterministic,immediate)\n"
    "  --jobs N            levels checked (and replayed) at a time (default: the cores, at most 8), or game\n"
    "                      processes at once in the differential run (default half the cores) and the proof\n"
    "                      (default every core)\n"
    "  --batch N           sequences per game process in the differential run (default 25)\n"
    "  --spread            play each sequence in one set-up (round robin) instead of in every one\n"
    "  --seed N            base seed of the differential run's sequences (default 1)\n"
    "  --prove             play every resting state the model's search reaches within the budget, and every\n"
    "                      swipe and the undo from each, in the model and in the game, and compare them; the\n"
    "                      last line reads 'proof: L levels, S states, E edges, M mismatches'\n"
    "  --players-in-game   play each simulated player's games (--games N each, default 200) in the model and,\n"
    "                      every distinct one, in the game, compared action by action as the proof compares;\n"
    "                      the last lines read 'games: L levels, W walks, C checks, M mismatches' and each\n"
    "                      level's players with their shares of wins\n"
    "  --frame-dt S        the proof's (and --players-in-game's) frame duration, seconds (default 1/60)\n"
    "  --every N           the proof checks only the edges of every N-th state (a fixed sample; default 1)\n"
    "  --walks-per-run N   walks per game process in the proof (default 300)\n"
    "  --help, -h          print this and exit\n"
    "  --version           print the checker's version and exit\n"
    "\n"
    "\n"
    "usage: levelcheck generate --plan FILE [--levels FIRST-LAST,…] [--time S] [--threads N] [--iterations N]\n"
    "       [--seed N] [--keep N] [--games N] [--climb-games N] [--avoid] [--out-dir DIR] [--no-replay] [--quiet]\n"
    "  searches boards for every planned level for S seconds on N threads (default: the cores, at most 8),\n"
    "  measures the kept boards with N games of each simulated player (default 200; a climb scores\n"
    "  --climb-games, default 24), picks the set that best meets the targets, replays it in the game and\n"
    "  writes it; prints each level's figures, seed and departures from the targets, and the search's figures;\n"
    "  with --avoid the climbs themselves keep away from the winning lines of the levels not searched\n"
    "usage: levelcheck generate --plan FILE --levels N --level-seed SEED [--iterations N] [--out FILE | --out-dir DIR]\n"
    "  runs again the one climb that found level N (the seed printed by the search)\n";

// Everything main reads from the command line, with the defaults of a plain check. The game and
// model settings are copied into diff and proof by the run that needs them, and GenerateMain
// receives this struct too, so some options given before the word generate still count there.
struct Options {
  fs::path levelsDir = fs::path(MORVATH_ASSETS_DIR) / "levels";
  bool write = false, rewrite = false, replay = true, requireReplay = false, markdown = false, trace = false;
  fs::path game = MORVATH_GAME_BINARY;
  ModelSettings model;
  // hardware_concurrency may return 0 when the count is unknown, so the outer max keeps at least
  // one job: 0 gives 1, 4 gives 4, 32 gives 8. diff and proof hold job counts of their own, which
  // --jobs overrides.
  unsigned jobs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::string> levels;
  PlayersOptions players;
  int differential = -1;  // sequences per level; −1: no differential run
  DifferentialOptions diff;
  bool prove = false;
  ProofOptions proof;
  bool playersInGame = false;
};

// Reads the file byte for byte, so that text written back keeps its line ends. ok tells only
// whether the file opened: an empty file gives an empty string with ok true, so callers test ok
// and not the text.
std::string ReadFile(const fs::path& p, bool& ok) {
  std::ifstream in(p, std::ios::binary);
  ok = static_cast<bool>(in);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Accepts a whole decimal number from -1000000 to 1000000 with nothing after it, and leaves out
// untouched on refusal. CheckOne and ReadLevels use the refusal to tell a level number from a
// path: "12" is level 12, "12.txt" is a file.
bool ParseInt(const std::string& text, int& out) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "12x" leaves end at the x and is
  // refused. An empty text leaves end at the terminator and would pass as 0, hence its own test.
  // Values too large for a long are clamped by strtol and then fall to the range test.
  if (text.empty() || *end != '\0' || v < -1000000 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

// What CheckOne finds out about one level, for CheckMain to print once the threads are done. pass
// starts false and is set only where the checks end well, so an early return counts as a failure
// and keeps the figures gathered up to there.
struct Row {
  std::string name;
  LevelFigures f;
  StateFigures states;
  LinesFigures lines;
  PlayerShares players;
  bool walledIn = false;
  bool pass = false;
  std::string result;
  std::vector<std::string> notes;
  std::string trace;  // the model's play of the solution, with --trace
};

std::string Board(const LevelFigures& f) { return std::to_string(f.columns) + "x" + std::to_string(f.rows); }

std::string Cell(engine::GridIndex c) { return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")"; }

// Like printf, into a string (the checks run on several threads and print when all are done).
template <typename... Args>
std::string Format(const char* format, Args... args) {
  // The first call only measures. The string gets one char more for the terminator snprintf
  // writes, which the resize then drops: "ab" measures 2, is printed into 3 and cut back to 2. A
  // formatting error gives a negative n and so an empty string.
  const int n = std::snprintf(nullptr, 0, format, args...);
  std::string out(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, args...);
  out.resize(static_cast<size_t>(std::max(n, 0)));
  return out;
}

// Plays the level's own solution line from the start on a fresh model, feeding each resulting
// state to the next swipe. The first turn that does not end at rest is printed and ends the trace,
// so swipes listed after a win or a catch do not show.
std::string Trace(const std::string& name, const ParsedLevel& level, const ModelSettings& settings) {
  const LevelModel model(level, settings);
  PlayState s = model.Start();
  std::string out = Format("trace of level %s: hero %s, chaser %s facing %s\n", name.c_str(), Cell(s.hero).c_str(),
                           Cell(s.chaser).c_str(), std::string(SwipeDirectionName(s.chaserFacing)).c_str());
  for (size_t i = 0; i < level.solution.size(); ++i) {
    TurnResult t = model.Swipe(s, level.solution[i]);
    std::string chaser;
    for (engine::GridIndex c : t.chaserPath) chaser += " " + Cell(c);
    // The temporaries behind these c_str() calls live until the whole statement ends, so the
    // pointers hold while Format runs.
    out += Format("  %zu %-8s -> %-6s hero %s, chaser walks%s (faces %s, %d cells kept)%s\n", i + 1,
                std::string(SwipeDirectionName(level.solution[i])).c_str(), std::string(TurnEndName(t.end)).c_str(),
                Cell(t.after.hero).c_str(), chaser.empty() ? " nothing" : chaser.c_str(),
                std::string(SwipeDirectionName(t.after.chaserFacing)).c_str(), t.after.chaserBudget,
                t.end == TurnEnd::caught ? (" hero at " + Cell(t.caughtHero) + " chaser at " + Cell(t.caughtChaser)).c_str() : "");
    if (t.end != TurnEnd::rest) break;
    s = t.after;
  }
  return out;
}

// Takes one level through its checks in order: read, parse, analyse, count states, settle the
// solution line, compare the two searches, settle par, replay. The first check that fails returns
// with its reason in result. It runs on a worker thread, so it prints nothing and leaves its
// findings in the row.
Row CheckOne(const std::string& spec, const Options& o, Replayer& replayer) {
  Row row;
  fs::path file;
  int number = 0;
  if (ParseInt(spec, number)) {
    file = o.levelsDir / LevelAsset::FileName(number);
    row.name = std::to_string(number);
  } else {
    file = spec;
    row.name = file.filename().string();
    std::string stem = file.stem().string();
    // The replay needs a level number even for a file. 7.txt is played as 7; a stem that is no
    // number, or one below 1, such as board.txt or 0.txt, is played as 34.
    if (!ParseInt(stem, number) || number < 1) number = 34;  // a level with no panels of its own
  }
  bool ok = false;
  std::string text = ReadFile(file, ok);
  if (!ok) {
    row.result = "FAIL: cannot read " + file.string();
    return row;
  }
  LevelLoadResult loaded = LevelAsset::Parse(text, file.filename().string());
  if (!loaded) {
    row.result = "FAIL: " + loaded.error.Message();
    return row;
  }
  // Done before the checks that follow, so that a row failing later still shows its board. Rows
  // that could not be read or parsed have returned by now, and CheckMain tells them by their
  // columns being 0.
  row.f = Analyse(*loaded.level, o.model);
  {
    // The model is declared before the exploration because a StateGraph keeps a reference to its
    // model: in this order e is destroyed first. Both go at the end of the block, and the row
    // keeps copies of the figures.
    const LevelModel model(*loaded.level, o.model);
    std::unique_ptr<Exploration> e = Explore(model, loaded.level->data.levelMoves);
    row.states = e->figures;
    // Lines and players are measured only on a level that can be won. Otherwise they stay at their
    // defaults, and CheckMain makes the same test before it prints them.
    if (row.states.won) {
      Lookahead lookahead(e->graph);
      row.lines = MeasureLines(*e, lookahead, loaded.level->data.levelMoves);
      row.players = PlayAll(*e, loaded.level->data.levelMoves, o.players);
    }
  }
  row.walledIn = ChaserWalledIn(*loaded.level);
  // Taken before any rewriting, so the trace shows the solution the file came with, even when it
  // is replaced further down, and is there for unwinnable levels too.
  if (o.trace) row.trace = Trace(row.name, *loaded.level, o.model);
  const LevelFigures& f = row.f;
  // Three reasons are told apart: the hero is caught before the first swipe, the exit can be
  // reached only when the chaser is ignored (freeWinnable), or it is out of reach within the
  // budget even then.
  if (!f.winnable) {
    if (LevelModel(*loaded.level, o.model).CaughtAtStart())
      row.result = "FAIL: unwinnable: the hero starts inside the chaser's reach";
    else
      row.result = "FAIL: unwinnable: no sequence of " + std::to_string(f.budget) + " swipes or fewer reaches the exit" +
                   (f.freeWinnable ? " without being caught (ignoring the chaser it takes " + std::to_string(f.freePar) + ")"
                                   : ", even ignoring the chaser");
    return row;
  }
  std::vector<SwipeDirection> authored = loaded.level->solution;
  // Shortest by length, not by route: another win of par swipes is kept. With par 12, an authored
  // win of 14 swipes stays under --write and is replaced under --rewrite; one of 12 stays under
  // both, and one that loses is replaced under either.
  const bool authoredShortest = f.authoredWins && static_cast<int>(authored.size()) == f.par;
  if ((o.write && !f.authoredWins) || (o.rewrite && !authoredShortest)) {
    std::optional<std::string> changed = WithSolution(text, f.solution);
    // The new text is parsed again before the file is opened for writing, so a text that no longer
    // loads leaves the file as it was.
    LevelLoadResult again = changed ? LevelAsset::Parse(*changed, file.filename().string()) : LevelLoadResult{};
    if (!changed || !again) {
      row.result = "FAIL: cannot write the solution: " + (changed ? again.error.Message() : "no solution line");
      return row;
    }
    std::ofstream(file, std::ios::binary) << *changed;
    row.notes.push_back("solution written: " + SwipesText(f.solution) +
                        (f.authoredWins ? "" : " (was: " + SwipesText(authored) + ", " + f.authoredFault + ")"));
    // Later steps work on text and authored, so both follow the file: par is edited on top of the
    // new solution, and the replay plays what was written.
    text = *changed;
    authored = f.solution;
  } else if (!f.authoredWins) {
    row.result = "FAIL: the authored solution loses: " + f.authoredFault + "; a win is " + SwipesText(f.solution) +
                 " (--write puts it in)";
    return row;
  }
  // The state count's search and the checker's search are two searches of one model: they must agree.
  if (!row.states.won || row.states.par != f.par) {
    row.result = "FAIL: the state count finds par " + std::to_string(row.states.par) + ", the search " +
                 std::to_string(f.par);
    return row;
  }
  // A counted swipe into a wall the hero stands against is a move a solution cannot hold: when such a wait
  // wins sooner, par is not the fewest swipes a player can win in.
  if (row.states.wonWithWaits && row.states.parWithWaits < f.par) {
    row.result = "FAIL: a wait wins sooner: " + std::to_string(row.states.parWithWaits) +
                 " counted swipes with a swipe into an adjacent wall, par is " + std::to_string(f.par);
    return row;
  }
  // The file's par is what the game shows and rates against, so it must be what the search finds.
  const std::optional<int> filePar = loaded.level->data.par;
  // A missing par is filled in under --write or --rewrite and passes without a note otherwise.
  // When neither option is set, this branch is entered only with a par in the file, so *filePar
  // holds a value in the message below. An empty optional compared with an int counts as
  // different.
  if (filePar != f.par && ((o.write || o.rewrite) || filePar)) {
    if (!o.write && !o.rewrite) {
      row.result = "FAIL: par: the file says " + std::to_string(*filePar) + ", the shortest win takes " +
                   std::to_string(f.par) + " (--write puts it in)";
      return row;
    }
    // Edits text, which may already hold the new solution, and not the file as first read;
    // otherwise this second write would undo the first.
    std::optional<std::string> changed = WithPar(text, f.par);
    LevelLoadResult again = changed ? LevelAsset::Parse(*changed, file.filename().string()) : LevelLoadResult{};
    if (!changed || !again) {
      row.result = "FAIL: cannot write par: " + (changed ? again.error.Message() : "no board line");
      return row;
    }
    std::ofstream(file, std::ios::binary) << *changed;
    row.notes.push_back("par written: " + std::to_string(f.par) +
                        (filePar ? " (was " + std::to_string(*filePar) + ")" : ""));
    text = *changed;
  }
  // Without the replay the level passes on the model's word alone. Any solution or par has been
  // written by then, so --no-replay does not hold back --write.
  if (!o.replay) {
    row.pass = true;
    row.result = "PASS (replay skipped)";
    return row;
  }
  // Replay every winning sequence we report: the level's solution, and the shortest win if different.
  LevelLoadResult final = LevelAsset::Parse(text, file.filename().string());
  // The authored win and the shortest one can differ in length or in route, and both are reported,
  // so both are played. After a rewrite authored is f.solution itself, and a single sequence
  // remains.
  std::vector<std::vector<SwipeDirection>> sequences{authored};
  if (SwipesText(f.solution) != SwipesText(authored)) sequences.push_back(f.solution);
  const LevelModel model(*final.level, o.model);
  for (const auto& seq : sequences) {
    // The model's resting cell after each swipe, handed to the replayer with the swipes. The
    // winning turn is entered as the exit cell instead of t.after.hero.
    std::vector<engine::GridIndex> rests;
    PlayState s = model.Start();
    for (SwipeDirection d : seq) {
      TurnResult t = model.Swipe(s, d);
      rests.push_back(t.end == TurnEnd::won ? final.level->exitCell : t.after.hero);
      s = t.after;
    }
    ReplayResult r = replayer.Replay(text, number, seq, rests);
    // An unavailable replay passes the level unless --require-replay is set, and the result text
    // says so. It returns at once, without trying the second sequence. A lost replay is a failure
    // in either case.
    if (r.verdict == ReplayVerdict::unavailable) {
      if (o.requireReplay) {
        row.result = "FAIL: replay unavailable: " + r.reason;
        return row;
      }
      row.pass = true;
      row.result = "PASS (replay unavailable)";
      return row;
    }
    if (r.verdict == ReplayVerdict::lost) {
      row.result = "FAIL: replay of " + SwipesText(seq) + ": " + r.reason;
      return row;
    }
  }
  row.pass = true;
  row.result = "PASS (replayed)";
  return row;
}

// Checks the levels in parallel, then prints all the rows from this one thread, as a table or as
// plain text. The status is 1 when a row failed and 0 otherwise.
int CheckMain(Options& o) {
  if (o.levels.empty())
    for (int i = 1; i <= 35; ++i) o.levels.push_back(std::to_string(i));
  // Levels are checked on several threads, each with its own replayer (and so its own game process and
  // scratch folder); rows keep the order the levels were given in.
  std::vector<Row> rows(o.levels.size());
  // No more threads than levels: three levels with eight jobs start three. The list cannot be
  // empty here, since the default levels were filled in above.
  const unsigned jobs = std::max(1u, std::min<unsigned>(o.jobs, static_cast<unsigned>(o.levels.size())));
  std::atomic<size_t> nextLevel{0};
  std::vector<std::unique_ptr<Replayer>> replayers;
  for (unsigned j = 0; j < jobs; ++j) replayers.push_back(std::make_unique<Replayer>(o.game));
  {
    // The threads join when this block closes, which is the reason for the block: the rows are
    // complete and the replayers idle before the code below reads them.
    std::vector<engine::JoiningThread> workers;
    for (unsigned j = 0; j < jobs; ++j) {
      workers.emplace_back([&, j] {
        // nextLevel++ hands each index to one thread, so no two of them write the same row and
        // rows needs no lock; it was sized beforehand and does not grow. A slow level holds up
        // only its own thread while the others go on taking levels.
        for (size_t i = nextLevel++; i < o.levels.size(); i = nextLevel++) rows[i] = CheckOne(o.levels[i], o, *replayers[j]);
      });
    }
  }
  // One reason is enough for the closing line, so the first replayer that has one supplies it.
  std::string unavailable;
  for (const auto& r : replayers)
    if (unavailable.empty()) unavailable = r->unavailableReason();

  int failed = 0;
  // The headings, the cells of the row loop and its filler of dashes must agree. Thirteen cells
  // come from measured: six figures of the lines, six players in the order of kPlayerKinds, and
  // the rank.
  if (o.markdown) {
    std::cout << "| Level | Board | Moves | Chaser step | Par | Par ignoring the chaser | Slack | Resting states | "
                 "Dead ends | Chaser walks | Chaser walled in | Winning first swipes | Shortest lines | Most forced | "
                 "Fewest deviations | Most stops on a cell | Loop walked twice | Chaser's nearest | Random | 1-look | "
                 "2-look | 3-look | Aided | 4-look | Rank | Result |\n";
    std::cout
        << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  } else {
    std::printf("%-14s %-5s %5s %4s %4s %8s %5s %7s %9s %6s %6s %10s  %s\n", "level", "board", "moves", "step", "par",
                "free-par", "slack", "states", "dead-ends", "walks", "walled", "first-wins", "result");
  }
  for (const Row& r : rows) {
    if (!r.pass) ++failed;
    const LevelFigures& f = r.f;
    const StateFigures& st = r.states;
    // Columns of 0 mark a level that was not read or parsed. Its board, states, dead ends, walks
    // and walls are shown as dashes, since a zero or a "no" would pass for a finding.
    const bool loaded = f.columns != 0;
    std::string wins = std::to_string(f.firstSwipeWins) + "/" + std::to_string(f.firstSwipes);
    std::string par = f.winnable ? std::to_string(f.par) : "-";
    std::string slack = f.winnable ? std::to_string(f.slack) : "-";
    std::string freePar = f.freeWinnable ? std::to_string(f.freePar) : "-";
    std::string states = loaded ? std::to_string(st.restingStates) : "-";
    // Shares are rounded to the nearest percent by adding a half before the cut: 0.126 gives 12.6
    // + 0.5 = 13.1, shown as 13%. Without resting states there is no share to show, hence the
    // dash.
    std::string dead = loaded && st.restingStates ? std::to_string(static_cast<int>(st.DeadEndShare() * 100 + 0.5)) + "%" : "-";
    std::string walks = loaded && st.won ? std::to_string(st.chaserWalk) : "-";
    std::string walled = loaded ? (r.walledIn ? "yes" : "no") : "-";
    if (o.markdown) {
      std::string measured;
      if (st.won) {
        const LinesFigures& l = r.lines;
        // The loop's heading asks whether there is one, so a longestHeroLoop below 2 reads "no"
        // and from 2 on it reads as a number of rests.
        measured = std::to_string(l.count) + " | " + std::to_string(static_cast<int>(l.mostForcedShare * 100 + 0.5)) +
                   "% | " + std::to_string(l.fewestDeviations) + " | " + std::to_string(l.mostStops) + " | " +
                   (l.longestHeroLoop >= 2 ? std::to_string(l.longestHeroLoop) + " rests" : std::string("no")) + " | " +
                   std::to_string(l.farthestNearest) + " | ";
        for (PlayerKind k : kPlayerKinds) measured += ShareText(r.players.Of(k)) + " | ";
        measured += std::string(RankName(r.players.Rank())) + " | ";
      } else {
        // One dash for each measured cell, so that the row keeps its width; a column added to
        // measured above needs one more here.
        measured = "- | - | - | - | - | - | - | - | - | - | - | - | - | ";
      }
      std::cout << "| " << r.name << " | " << (loaded ? Board(f) : "-") << " | " << f.budget << " | " << f.step << " | "
                << par << " | " << freePar << " | " << slack << " | " << states << " | " << dead << " | " << walks << " | "
                << walled << " | " << wins << " | " << measured << (r.pass ? "pass" : "FAIL") << " |\n";
    } else {
      std::printf("%-14s %-5s %5d %4d %4s %8s %5s %7s %9s %6s %6s %10s  %s\n", r.name.c_str(),
                  loaded ? Board(f).c_str() : "-", f.budget, f.step, par.c_str(), freePar.c_str(), slack.c_str(),
                  states.c_str(), dead.c_str(), walks.c_str(), walled.c_str(), wins.c_str(), r.result.c_str());
      for (const std::string& n : r.notes) std::printf("    %s\n", n.c_str());
      if (st.won) {
        std::string shares;
        for (PlayerKind k : kPlayerKinds) shares += " " + std::string(PlayerName(k)) + " " + ShareText(r.players.Of(k));
        std::printf("    players:%s; rank %s\n", shares.c_str(), std::string(RankName(r.players.Rank())).c_str());
        std::printf("    lines %lld: forced at most %d%%, deviations at least %d, stops on one cell at most %d, loop %d "
                    "(hero cells %d), "
                    "chaser within %d\n",
                    static_cast<long long>(r.lines.count), static_cast<int>(r.lines.mostForcedShare * 100 + 0.5),
                    r.lines.fewestDeviations, r.lines.mostStops, r.lines.longestLoop, r.lines.longestHeroLoop,
                    r.lines.farthestNearest);
      }
      if (f.winnable && r.pass) std::printf("    shortest win: %s\n", SwipesText(f.solution).c_str());
    }
  }
  if (o.trace)
    for (const Row& r : rows) std::fputs(r.trace.c_str(), stdout);
  // The closing lines are left out with --markdown, so that they do not trail the table.
  if (!o.markdown) {
    std::printf("%zu level(s), %d failed\n", rows.size(), failed);
    if (o.replay && !unavailable.empty()) std::printf("replay unavailable: %s\n", unavailable.c_str());
  }
  return failed ? 1 : 0;
}

// The levels named on the command line (numbers in the levels folder, or files) for the differential run
// and the proof; empty when one cannot be read (said on standard output).
std::optional<std::vector<DifferentialLevel>> ReadLevels(Options& o) {
  if (o.levels.empty())
    for (int i = 1; i <= 35; ++i) o.levels.push_back(std::to_string(i));
  std::vector<DifferentialLevel> levels;
  for (const std::string& spec : o.levels) {
    DifferentialLevel l;
    fs::path file;
    // The naming rules are those of CheckOne, so a spec means the same level in each kind of run;
    // change them in both places. Here the text is only read, and parsing is left to the run that
    // receives it.
    if (ParseInt(spec, l.number)) {
      file = o.levelsDir / LevelAsset::FileName(l.number);
      l.name = std::to_string(l.number);
    } else {
      file = spec;
      l.name = file.filename().string();
      if (!ParseInt(file.stem().string(), l.number) || l.number < 1) l.number = 34;  // a level with no panels of its own
    }
    bool ok = false;
    l.text = ReadFile(file, ok);
    if (!ok) {
      std::cout << "levelcheck: cannot read " << file.string() << "\n";
      // One unreadable file stops the whole run, where CheckOne would fail just that row. The
      // callers turn this into status 2 before they start their run.
      return std::nullopt;
    }
    levels.push_back(std::move(l));
  }
  return levels;
}

int DifferentialMain(Options& o) {
  const std::optional<std::vector<DifferentialLevel>> levels = ReadLevels(o);
  if (!levels) return 2;
  // Copied after the whole command line has been read, so --game and --allow-waits count wherever
  // they stand on it.
  o.diff.sequences = o.differential;
  o.diff.game = o.game;
  o.diff.model = o.model;
  return RunDifferential(*levels, o.diff, std::cout, std::cerr);
}

// Each simulated player's games on the levels named, played in the model and, every distinct one, in the
// headless game through the proof's walks: every action is compared as the proof compares it.
int PlayersInGameMain(Options& o) {
  const std::optional<std::vector<DifferentialLevel>> levels = ReadLevels(o);
  if (!levels) return 2;
  o.proof.game = o.game;
  o.proof.model = o.model;
  std::mutex lock;
  std::map<std::string, std::string> summaries;  // per level, what its players did
  // Supplies the proof with walks: it plays the players' games on the level's graph, drops the
  // repeats, and turns each game left into steps carrying the outcome the model expects. The
  // lambda holds references to o, lock and summaries, which all outlive the RunProof call below.
  o.proof.walks = [&](const DifferentialLevel& level, const LevelModel& model, const MoveHistoryModel& history) {
    const int budget = model.level().data.levelMoves;
    std::unique_ptr<Exploration> e = Explore(model, budget);
    // A copy, so that asking for the games themselves stays with this call and o.players is left
    // as the command line set it.
    PlayersOptions players = o.players;
    players.keepGames = true;
    std::vector<PlayerResult> results;
    PlayAll(*e, budget, players, &results);
    // Shared by all the players of the level, so a game an earlier player has played is not walked
    // again. When two players play the same ten actions, the game is counted as distinct for the
    // first of them alone, while its ten actions are added to the totals of both.
    std::set<std::vector<PlayerAction>> seen;
    std::vector<ProofWalk> walks;
    std::string summary = "level " + level.name + ":";
    for (const PlayerResult& r : results) {
      size_t distinct = 0, actions = 0;
      for (const PlayedGame& g : r.played) {
        actions += g.actions.size();
        if (!seen.insert(g.actions).second) continue;
        ++distinct;
        ProofWalk walk;
        ProofPosition at{model.Start(), history.Start()};
        // The walk has to run out of moves when the level does, unlike the state graph, whose
        // states are played with moves to spare.
        at.state.movesLeft = budget;
        for (PlayerAction a : g.actions) {
          ProofStep step;
          // A plain cast, so PlayerAction and ProofAction must keep the same values for the same
          // actions.
          step.action = static_cast<ProofAction>(a);
          step.check = true;
          // Each step is predicted from the position the one before it led to, so the steps must
          // be built in the order they were played.
          step.expect = PlayAction(model, history, at, step.action);
          walk.steps.push_back(step);
          at = step.expect.next;
        }
        // The model has to confirm the recorded ending before the game is asked. A difference, or
        // a game without actions, is a disagreement within the checker, so it throws instead of
        // being counted as a mismatch with the game.
        if (walk.steps.empty() || walk.steps.back().expect.end != g.end)
          throw std::logic_error("level " + level.name + ": a " + std::string(PlayerName(r.kind)) +
                                 " game does not end in the model as the player recorded it");
        walks.push_back(std::move(walk));
      }
      summary += Format(
          " %s %s of %d won (%zu distinct games, %zu actions%s);", std::string(PlayerName(r.kind)).c_str(),
          ShareText(r.Share()).c_str(), r.games, distinct, actions,
          r.unplayed ? Format(", %d cut short before an action the checker does not predict", r.unplayed).c_str() : "");
    }
    // Only the shared map needs the lock. The walks and the summary are local to the call, so
    // levels can be prepared side by side.
    std::lock_guard<std::mutex> guard(lock);
    summaries[level.name] = summary;
    return walks;
  };
  // The summaries fill up while this runs and are printed afterwards in the order the levels were
  // named. Going through the map instead would give 1, 10, 2, since its keys are strings. A level
  // without a summary is passed over.
  const int status = RunProof(*levels, o.proof, std::cout, std::cerr);
  for (const DifferentialLevel& l : *levels)
    if (auto it = summaries.find(l.name); it != summaries.end()) std::cout << it->second << "\n";
  return status;
}

int ProveMain(Options& o) {
  const std::optional<std::vector<DifferentialLevel>> levels = ReadLevels(o);
  if (!levels) return 2;
  o.proof.game = o.game;
  o.proof.model = o.model;
  // Unlike PlayersInGameMain, this sets no walks of its own in o.proof.
  return RunProof(*levels, o.proof, std::cout, std::cerr);
}

// Replays `text` (a level file) in the game: true when the game reaches the exit with the level's own
// solution. Without a game to drive nothing is proven, so that is a refusal too.
bool ReplayWins(Replayer& replayer, const std::string& text, int number, const ModelSettings& settings,
                std::string& why) {
  LevelLoadResult loaded = LevelAsset::Parse(text, "generated");
  if (!loaded) {
    why = loaded.error.Message();
    return false;
  }
  const LevelModel model(*loaded.level, settings);
  // Built as in CheckOne, with the exit cell for the winning turn; a change in what Replay is to
  // be given has to be made in both places.
  std::vector<engine::GridIndex> rests;
  PlayState s = model.Start();
  for (SwipeDirection d : loaded.level->solution) {
    TurnResult t = model.Swipe(s, d);
    rests.push_back(t.end == TurnEnd::won ? loaded.level->exitCell : t.after.hero);
    s = t.after;
  }
  ReplayResult r = replayer.Replay(text, number, loaded.level->solution, rests);
  // Set on a win as well, so callers look at why only after a false.
  why = r.reason;
  return r.verdict == ReplayVerdict::won;
}

// Puts one candidate on one line, for the search's report and for the rerun of a single seed
// alike, so the two can be compared directly. The slack is worked out here as budget less par: 16
// moves and par 13 give slack 3. The players are left out when no games were measured.
std::string FiguresLine(const LevelPlan& plan, const Candidate& c) {
  const StateFigures& st = c.figures.states;
  std::string players;
  if (c.figures.playerGames > 0) {
    for (PlayerKind k : kPlayerKinds) players += " " + std::string(PlayerName(k)) + " " + ShareText(c.figures.players.Of(k));
    players = "  players" + players + ", rank " + std::string(RankName(c.figures.players.Rank()));
  }
  const LinesFigures& l = c.figures.lines;
  return Format("level %2d %-7s seed %10u  par %2d  free-par %2d  slack %d  states %6ld  dead-ends %3d%%  walks %3d  "
                "reversals %d  lines %ld  forced %d%%  deviations %d  stops %d  loop %d  near %d  score %.1f%s",
                plan.number, std::string(GridTypeName(plan.grid)).c_str(), c.seed, st.par, c.figures.freePar,
                st.budget - st.par, st.restingStates, static_cast<int>(st.DeadEndShare() * 100 + 0.5), st.chaserWalk,
                st.reversals, l.count, static_cast<int>(l.mostForcedShare * 100 + 0.5), l.fewestDeviations, l.mostStops,
                l.longestHeroLoop, l.farthestNearest, c.score, players.c_str());
}

// Has an option loop of its own, since words such as --levels and --seed mean something else after
// generate. From o it takes the game, the model settings and the levels folder, which have to be
// given before the word generate. Errors are thrown for main to print.
int GenerateMain(const std::vector<std::string>& args, const Options& o) {
  SearchOptions search;
  search.threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::string planFile, out, outDir, only;
  // Read with stoul and not through the number helper: seeds are printed as unsigned values that
  // can lie beyond the 1000000 ParseInt accepts. While this is empty the run is a search; once
  // set, it is the rerun of one climb.
  std::optional<uint32_t> levelSeed;
  bool replay = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Steps i past the value, so that the loop does not read it as an option. a still refers to
    // the option's own element, so messages name the option and not its value.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw std::runtime_error(a + " needs a value");
      return args[++i];
    };
    // Reads and checks in one step, so a bad value stops the run before any search time is spent:
    // --time 0 is refused with a message that names the range, 1 to 86400.
    auto number = [&](int low, int high) {
      int v = 0;
      std::string t = value();
      if (!ParseInt(t, v) || v < low || v > high)
        throw std::runtime_error(a + ": expected a whole number from " + std::to_string(low) + " to " +
                                 std::to_string(high) + ", got '" + t + "'");
      return v;
    };
    if (a == "--plan") planFile = value();
    else if (a == "--levels") only = value();
    else if (a == "--time") search.seconds = number(1, 86400);
    else if (a == "--threads") search.threads = static_cast<unsigned>(number(1, 256));
    else if (a == "--iterations") search.iterations = number(1, 1000000);
    else if (a == "--keep") search.keep = number(1, 10000);
    else if (a == "--games") search.playerGames = number(1, 100000);
    else if (a == "--climb-games") search.climbGames = number(0, 100000);
    else if (a == "--seed") search.seed = static_cast<uint32_t>(number(0, 1000000000));
    else if (a == "--level-seed") levelSeed = static_cast<uint32_t>(std::stoul(value()));
    else if (a == "--out") out = value();
    else if (a == "--out-dir") outDir = value();
    else if (a == "--no-replay") replay = false;
    else if (a == "--quiet") search.progress = false;
    else if (a == "--avoid") search.avoid = true;
    else throw std::runtime_error("unknown generate option '" + a + "'");
  }
  if (planFile.empty()) throw std::runtime_error("generate needs --plan FILE (tools/levelcheck/generate-levels.sh has one)");
  bool readable = false;
  std::vector<LevelPlan> plans = ParsePlans(ReadFile(planFile, readable));
  if (!readable) throw std::runtime_error("cannot read the plan " + planFile);
  if (!only.empty()) {
    // "6-35", "17" or "6,7,9,25": the planned levels to search.
    std::vector<std::pair<int, int>> ranges;
    // Each part between commas becomes a range with both ends included: "6-8,17" gives 6 to 8 and
    // 17 to 17. A part such as "6-" or "-8" leaves one number empty, which ParseInt refuses.
    std::stringstream parts(only);
    for (std::string part; std::getline(parts, part, ',');) {
      int lo = 0, hi = 0;
      const size_t dash = part.find('-');
      if (dash == std::string::npos ? !ParseInt(part, lo) : (!ParseInt(part.substr(0, dash), lo) || !ParseInt(part.substr(dash + 1), hi)))
        throw std::runtime_error("--levels: expected N, FIRST-LAST or a list of them separated by commas");
      ranges.push_back({lo, dash == std::string::npos ? lo : hi});
    }
    // Keeps the plans that fall in at least one range. A range written backwards, such as 9-6,
    // matches no level, and if nothing is left the run stops just below.
    std::erase_if(plans, [&](const LevelPlan& p) {
      return std::none_of(ranges.begin(), ranges.end(), [&](auto r) { return p.number >= r.first && p.number <= r.second; });
    });
  }
  if (plans.empty()) throw std::runtime_error("the plan has no level in the range asked for");
  Replayer replayer(o.game);

  // The levels not searched: the new ones keep their distance from these winning lines.
  std::vector<FixedLevel> fixed;
  // This has to follow the --levels filter, since whatever is still in plans counts as searched:
  // with --levels 6-8, levels 1 to 5 and 9 to 35 are gathered. Files that do not load and levels
  // the model cannot win have no winning line to offer and are skipped.
  for (int n = 1; n <= 35; ++n) {
    if (std::any_of(plans.begin(), plans.end(), [&](const LevelPlan& p) { return p.number == n; })) continue;
    LevelLoadResult r = LevelAsset::Load(o.levelsDir, n);
    if (!r) continue;
    const LevelModel model(*r.level, o.model);
    std::unique_ptr<Exploration> e = Explore(model, r.level->data.levelMoves);
    if (!e->figures.won) continue;
    PlayersOptions players;
    // The fixed levels get as many games as the measured boards, so that their ranks rest on
    // samples of the same size.
    players.games = search.playerGames;
    fixed.push_back({n, e->figures.solution, e->figures.par, PlayAll(*e, r.level->data.levelMoves, players).Rank()});
  }
  // One level from one seed: the climb that found it, run again.
  if (levelSeed) {
    if (plans.size() != 1) throw std::runtime_error("--level-seed needs --levels N naming one level");
    std::vector<std::vector<SwipeDirection>> lines;
    for (const FixedLevel& f : fixed) lines.push_back(f.solution);
    // The seed alone does not settle the climb: the plan, the iterations, the model settings and
    // the climb's games go in as well, so they have to match those of the search that printed the
    // seed.
    Candidate c =
        Climb(plans[0], *levelSeed, search.iterations, o.model, nullptr, search.avoid ? &lines : nullptr, search.climbGames);
    c.figures = MeasureBoard(c.level, plans[0].slack, plans[0].parMax + 1, o.model, search.playerGames);
    TargetCheck t = LevelTargets(plans[0], c.figures);
    std::cerr << FiguresLine(plans[0], c) << "\n";
    // A miss of the kind rules refuses the board with status 1 before anything is written. Misses
    // of other kinds are only reported, as departures, and the board goes on to the replay.
    for (const TargetMiss& m : t.misses) {
      if (m.kind != TargetKind::rules) continue;
      std::cerr << "levelcheck generate: level " << plans[0].number << " breaks a rule of the set: " << t.Text() << "\n";
      return 1;
    }
    if (!t.met) std::cerr << "level " << plans[0].number << ": departures: " << t.Text() << "\n";
    const std::string text = CandidateText(plans[0], c);
    std::string why;
    // The replay runs on the very text that would be saved, and before it is saved, so a board the
    // game does not win leaves no file behind.
    if (replay && !ReplayWins(replayer, text, plans[0].number, o.model, why)) {
      std::cerr << "levelcheck generate: level " << plans[0].number << ": the replay in the game failed: " << why << "\n";
      return 1;
    }
    // --out-dir wins over --out and names the file after the level. With neither, the level's text
    // goes to standard output, which is why the figures and messages above go to standard error.
    if (!outDir.empty()) out = (fs::path(outDir) / LevelAsset::FileName(plans[0].number)).string();
    if (out.empty()) std::cout << text;
    else std::ofstream(out, std::ios::binary) << text;
    return 0;
  }

  std::mutex replayMutex;
  // Handed to SearchLevels as the last word on a board. There is one replayer for the whole
  // search, so replays take turns under the lock. With --no-replay each board is accepted
  // unplayed.
  auto accept = [&](const LevelPlan& plan, const std::string& text) {
    if (!replay) return true;
    std::lock_guard lock(replayMutex);
    std::string why;
    const bool won = ReplayWins(replayer, text, plan.number, o.model, why);
    if (!won) std::cerr << "level " << plan.number << ": a board's replay failed: " << why << "\n";
    return won;
  };
  SearchReport report;
  std::vector<LevelPick> picks = SearchLevels(plans, fixed, search, o.model, accept, &report);
  int missing = 0, chaserMargin = 0, departures = 0;
  std::string seeds;
  // A level without a chosen board is counted as missing and makes the status 1. One that departs
  // from its targets is listed with its reasons, still written when --out-dir is given, and does
  // not change the status.
  for (const LevelPick& p : picks) {
    if (!p.chosen) {
      ++missing;
      std::printf("level %2d: not written: %s\n", p.plan.number, p.check.Text().c_str());
      continue;
    }
    std::printf("%s\n", FiguresLine(p.plan, *p.chosen).c_str());
    if (!p.check.met) {
      ++departures;
      for (const TargetMiss& m : p.check.misses)
        std::printf("    departure (%s): %s\n", std::string(TargetKindName(m.kind)).c_str(), m.why.c_str());
    }
    // Counts the boards on which the chaser costs at least three swipes: with a freePar of 9, a
    // par of 12 counts and one of 11 does not.
    if (p.chosen->figures.states.par >= p.chosen->figures.freePar + 3) ++chaserMargin;
    // Pairs of level and seed, such as 17:4051, which are what --levels and --level-seed take to
    // run one climb again.
    seeds += Format("%d:%u ", p.plan.number, p.chosen->seed);
    if (!outDir.empty()) std::ofstream(fs::path(outDir) / LevelAsset::FileName(p.plan.number), std::ios::binary) << p.text;
  }
  std::printf("seeds: %s\n", seeds.c_str());
  std::printf("search: %.0f s of climbs on %u threads (%ld climbs of %d steps, %ld boards kept), %.0f s of pick (%ld boards "
              "measured with %d games a player, %d passes)\n",
              report.climbSeconds, search.threads, report.climbs, search.iterations, report.boardsKept, report.pickSeconds,
              report.boardsMeasured, search.playerGames, report.pickRounds);
  std::printf("%zu level(s) planned, %d not written, %d with departures from the targets; %d with par at least the par "
              "ignoring the chaser + 3\n",
              picks.size(), missing, departures, chaserMargin);
  return missing ? 1 : 0;
}

}  // namespace

// Reads the whole command line first and only then starts a run, so a mistake in the last option
// is reported before any level is touched. The generate command is the exception: it is started
// from within the loop with the words that follow it.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Options o;
  try {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      auto value = [&]() -> std::string {
        if (i + 1 >= args.size()) throw std::runtime_error(a + " needs a value");
        return args[++i];
      };
      // --help and --version act as soon as they are met: what follows them is not looked at,
      // while a bad option before them is still an error.
      if (a == "--help" || a == "-h") {
        std::cout << kUsage;
        return 0;
      } else if (a == "--version") {
        std::cout << "levelcheck " << MORVATH_VERSION << "\n";
        return 0;
      } else if (a == "--levels-dir") {
        o.levelsDir = value();
      } else if (a == "--write") {
        o.write = true;
      } else if (a == "--rewrite") {
        o.rewrite = true;
      } else if (a == "--game") {
        o.game = value();
      } else if (a == "--no-replay") {
        o.replay = false;
      } else if (a == "--require-replay") {
        o.requireReplay = true;
      } else if (a == "--markdown") {
        o.markdown = true;
      } else if (a == "--jobs") {
        // One number serves three kinds of work: the levels checked at a time, and the game
        // processes of the differential run and of the proof. Without the option each keeps its
        // own default.
        int n = 0;
        if (!ParseInt(value(), n) || n < 1 || n > 256) throw std::runtime_error("--jobs: expected a whole number from 1 to 256");
        o.jobs = static_cast<unsigned>(n);
        o.diff.jobs = n;
        o.proof.jobs = n;
      } else if (a == "--trace") {
        o.trace = true;
      } else if (a == "--differential") {
        if (!ParseInt(value(), o.differential) || o.differential < 1)
          throw std::runtime_error("--differential: expected a number of sequences above 0");
      } else if (a == "--frame-dts") {
        // The list replaces the default durations instead of adding to them. An item is a fraction
        // or a plain number: 1/60 becomes about 0.0167, and 0.02 is taken as it stands.
        o.diff.frameDts.clear();
        std::stringstream list(value());
        for (std::string item; std::getline(list, item, ',');) {
          double v = 0;
          size_t slash = item.find('/');
          if (slash != std::string::npos) {
            double num = std::atof(item.substr(0, slash).c_str()), den = std::atof(item.substr(slash + 1).c_str());
            v = den > 0 ? num / den : 0;
          } else {
            v = std::atof(item.c_str());
          }
          // Written as !(v > 0) so that a NaN is refused as well. A zero denominator and text that
          // atof cannot read have both come out as 0 by here and are refused too; exactly 1 is
          // allowed.
          if (!(v > 0) || v > 1) throw std::runtime_error("--frame-dts: each duration must lie above 0 and at most 1 s");
          o.diff.frameDts.push_back(v);
        }
        if (o.diff.frameDts.empty()) throw std::runtime_error("--frame-dts: expected at least one duration");
      } else if (a == "--path-modes") {
        // This list replaces the defaults too. Empty items are dropped, so "workers,,immediate"
        // gives two modes.
        o.diff.pathModes.clear();
        std::stringstream list(value());
        for (std::string item; std::getline(list, item, ',');)
          if (!item.empty()) o.diff.pathModes.push_back(item);
      } else if (a == "--prove") {
        o.prove = true;
      } else if (a == "--players-in-game") {
        o.playersInGame = true;
      } else if (a == "--games") {
        if (!ParseInt(value(), o.players.games) || o.players.games < 1)
          throw std::runtime_error("--games: expected a number of games above 0");
      } else if (a == "--frame-dt") {
        const std::string item = value();
        // The same reading as for one item of --frame-dts, written out again, so a change to the
        // accepted forms belongs in both places.
        const size_t slash = item.find('/');
        double v = 0;
        if (slash != std::string::npos) {
          const double num = std::atof(item.substr(0, slash).c_str()), den = std::atof(item.substr(slash + 1).c_str());
          v = den > 0 ? num / den : 0;
        } else {
          v = std::atof(item.c_str());
        }
        if (!(v > 0) || v > 1) throw std::runtime_error("--frame-dt: the duration must lie above 0 and at most 1 s");
        o.proof.frameDt = v;
      } else if (a == "--every") {
        if (!ParseInt(value(), o.proof.every) || o.proof.every < 1)
          throw std::runtime_error("--every: expected a number above 0");
      } else if (a == "--walks-per-run") {
        if (!ParseInt(value(), o.proof.walksPerRun) || o.proof.walksPerRun < 1)
          throw std::runtime_error("--walks-per-run: expected a number above 0");
      } else if (a == "--spread") {
        o.diff.spread = true;
      } else if (a == "--batch") {
        if (!ParseInt(value(), o.diff.batch) || o.diff.batch < 1) throw std::runtime_error("--batch: expected a number above 0");
      } else if (a == "--seed") {
        int seed = 0;
        if (!ParseInt(value(), seed) || seed < 0) throw std::runtime_error("--seed: expected a whole number from 0");
        o.diff.seed = static_cast<uint32_t>(seed);
      } else if (a == "--allow-waits") {
        o.model.allowWaits = true;
      } else if (rest.empty() && a == "generate") {
        // Taken as a command only while no level has been named, so options may stand before it
        // but a level may not. The words after it are passed on unread. As the call is made inside
        // the try block, what GenerateMain throws is reported below like main's own errors.
        return GenerateMain(std::vector<std::string>(args.begin() + static_cast<long>(i) + 1, args.end()), o);
      } else if (!a.empty() && a[0] == '-') {
        // A leading dash means an option, so a mistyped one is refused here and not looked for as
        // a level file.
        throw std::runtime_error("unknown option '" + a + "'");
      } else {
        rest.push_back(a);
      }
    }
    // When no level was named this stays empty, and CheckMain and ReadLevels put in levels 1 to
    // 35.
    o.levels = rest;
  } catch (const std::exception& e) {
    // Status 2 stands for a command line that cannot be used, apart from the 1 that CheckMain
    // returns for a failed level, so a script can tell the two.
    std::cerr << "levelcheck: " << e.what() << "\n" << kUsage;
    return 2;
  }
  // One kind of run per call. When several are asked for, the first in this order is the one that
  // runs: --players-in-game, --prove, --differential, and the plain check when none of them is
  // given.
  if (o.playersInGame) return PlayersInGameMain(o);
  if (o.prove) return ProveMain(o);
  if (o.differential > 0) return DifferentialMain(o);
  return CheckMain(o);
}
