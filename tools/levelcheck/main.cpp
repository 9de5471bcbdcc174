// levelcheck: proves levels winnable, reports their figures, writes their solutions, replays them in
// the game, and helps author new boards. Usage in docs/levels.md ("Checking a level").
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levelcheck/Differential.h"
#include "tools/levelcheck/LevelFiles.h"
#include "tools/levelcheck/LevelModel.h"
#include "tools/levelcheck/Replay.h"

namespace fs = std::filesystem;
using namespace game;
using namespace game::levelcheck;

namespace {

#ifndef MORVATH_ASSETS_DIR
#define MORVATH_ASSETS_DIR "assets"
#endif
#ifndef MORVATH_GAME_BINARY
#define MORVATH_GAME_BINARY ""
#endif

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
    "  --jobs N            game processes at once in the differential run (default half the cores)\n"
    "  --batch N           sequences per game process in the differential run (default 25)\n"
    "  --seed N            base seed of the differential run's sequences (default 1)\n"
    "\n"
    "usage: levelcheck generate [--grid grid8_8] [--step 2] [--par MIN-MAX] [--slack N] [--traps N]\n"
    "       [--power-ups N] [--floor chess|wooden|blue] [--wall orange|yellow|brown] [--exit stairs|door]\n"
    "       [--first-wins N] [--any-chaser] [--density D] [--iterations N] [--time S] [--light R,G,B]\n"
    "       [--title TEXT] [--seed N] [--out FILE]\n"
    "  prints (or writes) a level file whose board meets the figures asked for\n";

struct Options {
  fs::path levelsDir = fs::path(MORVATH_ASSETS_DIR) / "levels";
  bool write = false, rewrite = false, replay = true, requireReplay = false, markdown = false, trace = false;
  fs::path game = MORVATH_GAME_BINARY;
  ModelSettings model;
  std::vector<std::string> levels;
  int differential = -1;  // sequences per level; −1: no differential run
  DifferentialOptions diff;
};

std::string ReadFile(const fs::path& p, bool& ok) {
  std::ifstream in(p, std::ios::binary);
  ok = static_cast<bool>(in);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool ParseInt(const std::string& text, int& out) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < -1000000 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

struct Row {
  std::string name;
  LevelFigures f;
  bool pass = false;
  std::string result;
  std::vector<std::string> notes;
};

std::string Board(const LevelFigures& f) { return std::to_string(f.columns) + "x" + std::to_string(f.rows); }

std::string Cell(engine::GridIndex c) { return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")"; }

void Trace(const std::string& name, const ParsedLevel& level, const ModelSettings& settings) {
  const LevelModel model(level, settings);
  PlayState s = model.Start();
  std::printf("trace of level %s: hero %s, chaser %s facing %s\n", name.c_str(), Cell(s.hero).c_str(),
              Cell(s.chaser).c_str(), std::string(SwipeDirectionName(s.chaserFacing)).c_str());
  for (size_t i = 0; i < level.solution.size(); ++i) {
    TurnResult t = model.Swipe(s, level.solution[i]);
    std::string chaser;
    for (engine::GridIndex c : t.chaserPath) chaser += " " + Cell(c);
    std::printf("  %zu %-8s -> %-6s hero %s, chaser walks%s (faces %s, %d cells kept)%s\n", i + 1,
                std::string(SwipeDirectionName(level.solution[i])).c_str(), std::string(TurnEndName(t.end)).c_str(),
                Cell(t.after.hero).c_str(), chaser.empty() ? " nothing" : chaser.c_str(),
                std::string(SwipeDirectionName(t.after.chaserFacing)).c_str(), t.after.chaserBudget,
                t.end == TurnEnd::caught ? (" hero at " + Cell(t.caughtHero) + " chaser at " + Cell(t.caughtChaser)).c_str() : "");
    if (t.end != TurnEnd::rest) break;
    s = t.after;
  }
}

Row CheckOne(const std::string& spec, Options& o, Replayer& replayer) {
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
  row.f = Analyse(*loaded.level, o.model);
  if (o.trace) Trace(row.name, *loaded.level, o.model);
  const LevelFigures& f = row.f;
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
  const bool authoredShortest = f.authoredWins && static_cast<int>(authored.size()) == f.par;
  if ((o.write && !f.authoredWins) || (o.rewrite && !authoredShortest)) {
    std::optional<std::string> changed = WithSolution(text, f.solution);
    LevelLoadResult again = changed ? LevelAsset::Parse(*changed, file.filename().string()) : LevelLoadResult{};
    if (!changed || !again) {
      row.result = "FAIL: cannot write the solution: " + (changed ? again.error.Message() : "no solution line");
      return row;
    }
    std::ofstream(file, std::ios::binary) << *changed;
    row.notes.push_back("solution written: " + SwipesText(f.solution) +
                        (f.authoredWins ? "" : " (was: " + SwipesText(authored) + ", " + f.authoredFault + ")"));
    text = *changed;
    authored = f.solution;
  } else if (!f.authoredWins) {
    row.result = "FAIL: the authored solution loses: " + f.authoredFault + "; a win is " + SwipesText(f.solution) +
                 " (--write puts it in)";
    return row;
  }
  // The file's par is what the game shows and rates against, so it must be what the search finds.
  const std::optional<int> filePar = loaded.level->data.par;
  if (filePar != f.par && ((o.write || o.rewrite) || filePar)) {
    if (!o.write && !o.rewrite) {
      row.result = "FAIL: par: the file says " + std::to_string(*filePar) + ", the shortest win takes " +
                   std::to_string(f.par) + " (--write puts it in)";
      return row;
    }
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
  if (!o.replay) {
    row.pass = true;
    row.result = "PASS (replay skipped)";
    return row;
  }
  // Replay every winning sequence we report: the level's solution, and the shortest win if different.
  LevelLoadResult final = LevelAsset::Parse(text, file.filename().string());
  std::vector<std::vector<SwipeDirection>> sequences{authored};
  if (SwipesText(f.solution) != SwipesText(authored)) sequences.push_back(f.solution);
  const LevelModel model(*final.level, o.model);
  for (const auto& seq : sequences) {
    std::vector<engine::GridIndex> rests;
    PlayState s = model.Start();
    for (SwipeDirection d : seq) {
      TurnResult t = model.Swipe(s, d);
      rests.push_back(t.end == TurnEnd::won ? final.level->exitCell : t.after.hero);
      s = t.after;
    }
    ReplayResult r = replayer.Replay(text, number, seq, rests);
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

int CheckMain(Options& o) {
  if (o.levels.empty())
    for (int i = 1; i <= 35; ++i) o.levels.push_back(std::to_string(i));
  Replayer replayer(o.game);
  std::vector<Row> rows;
  for (const std::string& l : o.levels) rows.push_back(CheckOne(l, o, replayer));

  int failed = 0;
  if (o.markdown) {
    std::cout << "| Level | Board | Moves | Chaser step | Par | Slack | Winning first swipes | Chaser matters | "
                 "Par ignoring the chaser | Result |\n";
    std::cout << "|---|---|---|---|---|---|---|---|---|---|\n";
  } else {
    std::printf("%-14s %-6s %5s %4s %4s %5s %10s %7s %8s  %s\n", "level", "board", "moves", "step", "par", "slack",
                "first-wins", "chaser", "free-par", "result");
  }
  for (const Row& r : rows) {
    if (!r.pass) ++failed;
    const LevelFigures& f = r.f;
    std::string wins = std::to_string(f.firstSwipeWins) + "/" + std::to_string(f.firstSwipes);
    std::string par = f.winnable ? std::to_string(f.par) : "-";
    std::string slack = f.winnable ? std::to_string(f.slack) : "-";
    std::string freePar = f.freeWinnable ? std::to_string(f.freePar) : "-";
    std::string matters = f.columns == 0 ? "-" : (f.chaserMatters ? "yes" : "no");
    if (o.markdown) {
      std::cout << "| " << r.name << " | " << (f.columns ? Board(f) : "-") << " | " << f.budget << " | " << f.step
                << " | " << par << " | " << slack << " | " << wins << " | " << matters << " | " << freePar << " | "
                << (r.pass ? "pass" : "FAIL") << " |\n";
    } else {
      std::printf("%-14s %-6s %5d %4d %4s %5s %10s %7s %8s  %s\n", r.name.c_str(), f.columns ? Board(f).c_str() : "-",
                  f.budget, f.step, par.c_str(), slack.c_str(), wins.c_str(), matters.c_str(), freePar.c_str(),
                  r.result.c_str());
      for (const std::string& n : r.notes) std::printf("    %s\n", n.c_str());
      if (f.winnable && r.pass) std::printf("    shortest win: %s\n", SwipesText(f.solution).c_str());
    }
  }
  if (!o.markdown) {
    std::printf("%zu level(s), %d failed\n", rows.size(), failed);
    if (o.replay && !replayer.unavailableReason().empty())
      std::printf("replay unavailable: %s\n", replayer.unavailableReason().c_str());
  }
  return failed ? 1 : 0;
}

// The level named on the command line (a number in the levels folder, or a file) for the differential run.
int DifferentialMain(Options& o) {
  if (o.levels.empty())
    for (int i = 1; i <= 35; ++i) o.levels.push_back(std::to_string(i));
  std::vector<DifferentialLevel> levels;
  for (const std::string& spec : o.levels) {
    DifferentialLevel l;
    fs::path file;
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
      return 2;
    }
    levels.push_back(std::move(l));
  }
  o.diff.sequences = o.differential;
  o.diff.game = o.game;
  o.diff.model = o.model;
  return RunDifferential(levels, o.diff, std::cout, std::cerr);
}

int GenerateMain(const std::vector<std::string>& args, const ModelSettings& model) {
  GenerateSpec spec;
  std::string out;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw std::runtime_error(a + " needs a value");
      return args[++i];
    };
    auto number = [&]() {
      int v = 0;
      std::string t = value();
      if (!ParseInt(t, v)) throw std::runtime_error(a + ": expected a whole number, got '" + t + "'");
      return v;
    };
    if (a == "--grid") {
      auto t = ParseGridType(value());
      if (!t) throw std::runtime_error("--grid: unknown board size");
      spec.grid = *t;
    } else if (a == "--floor") {
      auto t = ParseGridTexture(value());
      if (!t) throw std::runtime_error("--floor: unknown floor skin");
      spec.floor = *t;
    } else if (a == "--wall") {
      auto t = ParseGridWallTexture(value());
      if (!t) throw std::runtime_error("--wall: unknown wall skin");
      spec.wall = *t;
    } else if (a == "--exit") {
      std::string t = value();
      if (t != "stairs" && t != "door") throw std::runtime_error("--exit: stairs or door");
      spec.exitKind = t == "door" ? EscapeKind::door : EscapeKind::stairs;
    } else if (a == "--step") {
      spec.step = number();
    } else if (a == "--par") {
      std::string t = value();
      size_t dash = t.find('-');
      int lo = 0, hi = 0;
      if (dash == std::string::npos ? !ParseInt(t, lo) : (!ParseInt(t.substr(0, dash), lo) || !ParseInt(t.substr(dash + 1), hi)))
        throw std::runtime_error("--par: expected N or MIN-MAX");
      spec.parMin = lo;
      spec.parMax = dash == std::string::npos ? lo : hi;
    } else if (a == "--slack") {
      spec.slack = number();
    } else if (a == "--traps") {
      spec.traps = number();
    } else if (a == "--power-ups") {
      spec.powerUps = number();
    } else if (a == "--first-wins") {
      spec.maxFirstWins = number();
    } else if (a == "--any-chaser") {
      spec.chaserMatters = false;
    } else if (a == "--density") {
      spec.blockDensity = std::atof(value().c_str());
    } else if (a == "--iterations") {
      spec.iterations = number();
    } else if (a == "--time") {
      spec.timeToComplete = number();
    } else if (a == "--light") {
      float r = 1, g = 1, b = 1;
      if (std::sscanf(value().c_str(), "%f,%f,%f", &r, &g, &b) != 3) throw std::runtime_error("--light: R,G,B");
      spec.light = {r, g, b, 1};
    } else if (a == "--title") {
      spec.title = value();
    } else if (a == "--seed") {
      spec.seed = static_cast<uint32_t>(number());
    } else if (a == "--out") {
      out = value();
    } else {
      throw std::runtime_error("unknown generate option '" + a + "'");
    }
  }
  std::optional<Generated> g = GenerateLevel(spec, model);
  if (!g) {
    std::cerr << "levelcheck generate: no board met the figures (try another --seed or looser figures)\n";
    return 1;
  }
  if (out.empty()) {
    std::cout << g->text;
  } else {
    std::ofstream(out, std::ios::binary) << g->text;
  }
  std::cerr << "par " << g->figures.par << ", slack " << g->figures.slack << ", first wins " << g->figures.firstSwipeWins
            << "/" << g->figures.firstSwipes << ", chaser matters " << (g->figures.chaserMatters ? "yes" : "no")
            << ", free par " << g->figures.freePar << "\n";
  return 0;
}

}  // namespace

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
      if (a == "--help" || a == "-h") {
        std::cout << kUsage;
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
      } else if (a == "--trace") {
        o.trace = true;
      } else if (a == "--differential") {
        if (!ParseInt(value(), o.differential) || o.differential < 1)
          throw std::runtime_error("--differential: expected a number of sequences above 0");
      } else if (a == "--frame-dts") {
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
          if (!(v > 0) || v > 1) throw std::runtime_error("--frame-dts: each duration must lie above 0 and at most 1 s");
          o.diff.frameDts.push_back(v);
        }
        if (o.diff.frameDts.empty()) throw std::runtime_error("--frame-dts: expected at least one duration");
      } else if (a == "--path-modes") {
        o.diff.pathModes.clear();
        std::stringstream list(value());
        for (std::string item; std::getline(list, item, ',');)
          if (!item.empty()) o.diff.pathModes.push_back(item);
      } else if (a == "--jobs") {
        if (!ParseInt(value(), o.diff.jobs) || o.diff.jobs < 1) throw std::runtime_error("--jobs: expected a number above 0");
      } else if (a == "--batch") {
        if (!ParseInt(value(), o.diff.batch) || o.diff.batch < 1) throw std::runtime_error("--batch: expected a number above 0");
      } else if (a == "--seed") {
        int seed = 0;
        if (!ParseInt(value(), seed) || seed < 0) throw std::runtime_error("--seed: expected a whole number from 0");
        o.diff.seed = static_cast<uint32_t>(seed);
      } else if (a == "--allow-waits") {
        o.model.allowWaits = true;
      } else if (rest.empty() && a == "generate") {
        return GenerateMain(std::vector<std::string>(args.begin() + static_cast<long>(i) + 1, args.end()), o.model);
      } else if (!a.empty() && a[0] == '-') {
        throw std::runtime_error("unknown option '" + a + "'");
      } else {
        rest.push_back(a);
      }
    }
    o.levels = rest;
  } catch (const std::exception& e) {
    std::cerr << "levelcheck: " << e.what() << "\n" << kUsage;
    return 2;
  }
  if (o.differential > 0) return DifferentialMain(o);
  return CheckMain(o);
}
