// The differential run (Differential.h): sequences drawn and played in the model, scripts for the
// headless game, game processes on a pool of threads, the printed states read back and compared.
//
// [SECTION] sequences and the level copy   [SECTION] scripts and reading the game   [SECTION] the run
#include "tools/levelcheck/Differential.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "tools/levelcheck/Replay.h"

namespace game::levelcheck {

namespace fs = std::filesystem;

namespace {

// An empty cell is written as off the board. The report uses this for a game state whose cell
// could not be read as well as for a hero who has left.
std::string CellText(std::optional<engine::GridIndex> c) {
  if (!c) return "off the board";
  return "(" + std::to_string(c->x) + ", " + std::to_string(c->y) + ")";
}

// Writes the duration as a fraction when the rate is a whole number to within 1e-6, and as a plain
// number otherwise: 1.0 / 60 gives "1/60 s", while 0.007 is about 142.857 frames a second and
// gives "0.007 s".
std::string FrameText(double dt) {
  const double hz = 1.0 / dt;
  if (std::fabs(hz - std::round(hz)) < 1e-6) return "1/" + std::to_string(static_cast<long>(std::lround(hz))) + " s";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g s", dt);
  return buffer;
}

}  // namespace

// [SECTION] sequences and the level copy

std::vector<SwipeDirection> DifferentialSequence(const LevelModel& model, uint32_t seed, int level, int index) {
  // Seed, level and index together fix the generator, so a sequence can be drawn again alone from
  // the numbers in the report. The picks of uniform_int_distribution are left to the standard
  // library, so another library may draw other swipes from the same seed.
  std::seed_seq seq{seed, static_cast<uint32_t>(level), static_cast<uint32_t>(index)};
  std::mt19937 rng(seq);
  std::vector<SwipeDirection> swipes;
  PlayState s = model.Start();
  // A level lost before the first swipe gives an empty sequence. It is still played, and then only
  // its start state is compared.
  if (model.CaughtAtStart()) return swipes;
  while (s.movesLeft > 0) {
    // The swipes the game counts: every direction but the side of the last stop.
    std::vector<SwipeDirection> counted;
    // Directions are numbered 0 to 3, and lastStop uses the same numbers. With lastStop 2 the
    // candidates are 0, 1 and 3; a lastStop outside that range leaves all four, so the draw below
    // has at least three to pick from.
    for (int d = 0; d < 4; ++d)
      if (s.lastStop != d) counted.push_back(static_cast<SwipeDirection>(d));
    const SwipeDirection d = counted[std::uniform_int_distribution<size_t>(0, counted.size() - 1)(rng)];
    // The swipe is stored before its result is known, so the one that ends the attempt is the last
    // of the sequence and is played in the game too.
    swipes.push_back(d);
    TurnResult t = model.Swipe(s, d);
    if (t.end != TurnEnd::rest) break;
    s = t.after;
  }
  return swipes;
}

// Goes through the text line by line and changes just the countdown line and the board rows; the
// rest is copied. RunDifferential both parses this result for the model and writes it out for the
// game, so the two play the same level.
std::string WithoutCountdownAndPowerUps(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  bool inBoard = false;
  for (std::string line; std::getline(in, line);) {
    std::string trimmed = line;
    // Carriage returns count as blank here, so an empty line in a file with CRLF endings is still
    // seen as empty and ends the board.
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r"));
    const bool keyLine = trimmed.find(':') != std::string::npos;
    // The line that ends the board goes on to the tests below, so a key that follows the last row
    // directly is still recognised.
    if (inBoard && (trimmed.empty() || keyLine)) inBoard = false;
    if (inBoard) {
      // Power-up points become plain floor: a row "o.E" turns into "..E". This is limited to board
      // rows because the letter o also occurs in keys and values.
      std::replace(line.begin(), line.end(), 'o', '.');
    } else if (trimmed.rfind("timeToComplete", 0) == 0 && keyLine) {
      line = "timeToComplete: 0";
    } else if (trimmed.rfind("board", 0) == 0 && keyLine) {
      inBoard = true;
    }
    out += line;
    out += '\n';
  }
  return out;
}

// [SECTION] scripts and reading the game

namespace {

// What the model says after one turn.
struct Predicted {
  // Holds the text of TurnEndName. Read must use the same words for the game's outcomes, since
  // Agrees compares them as strings.
  std::string outcome;
  engine::GridIndex hero{}, chaser{};
  bool heroMatters = false;
  int moves = 0;
  // The positions are shown in the report to help explain a mismatch; Agrees does not compare
  // them.
  engine::Vec3 heroPos{}, chaserPos{};
};

// What the game printed after one turn.
struct Seen {
  std::string outcome;
  std::optional<engine::GridIndex> hero, chaser;
  int moves = 0;
  std::string heroPos, chaserPos;
};

// predicted[k] is the state after swipes[k], so both vectors have the same length. The start has
// no entry here, which is why the game's list of states is one longer.
struct Sequence {
  int index = 0;
  std::vector<SwipeDirection> swipes;
  std::vector<Predicted> predicted;
};

// Answers nothing when the figure is missing or its cell is not a pair starting with an integer.
// Agrees treats a missing chaser cell as a disagreement, and a missing hero cell too wherever the
// hero matters.
std::optional<engine::GridIndex> CellIn(const nlohmann::json& state, const char* who) {
  if (!state.contains(who) || !state[who].is_object()) return std::nullopt;
  const nlohmann::json& c = state[who]["cell"];
  if (!c.is_array() || c.size() != 2 || !c[0].is_number_integer()) return std::nullopt;
  return engine::GridIndex(c[0].get<int>(), c[1].get<int>());
}

// Strings come back without their quotes, so they can be compared with plain words such as
// "defeated"; other values come back as JSON text. A missing field gives "?", which matches none
// of the animation names tested in Read.
std::string Text(const nlohmann::json& j, const char* who, const char* field) {
  if (!j.contains(who) || !j[who].is_object() || !j[who].contains(field)) return "?";
  const nlohmann::json& v = j[who][field];
  return v.is_string() ? v.get<std::string>() : v.dump();
}

// A flag that is missing or not a boolean counts as false.
bool Flag(const nlohmann::json& j, const char* who, const char* field) {
  return j.contains(who) && j[who].is_object() && j[who].contains(field) && j[who][field].is_boolean() &&
         j[who][field].get<bool>();
}

// The outcome as the game's flags tell it, read right after the turn settles: the chaser's grip, the
// hero's defeat pose (out of moves), or the chase given up (isPlayerEscape) because the hero reached the
// exit (he stands on it, or has run on past the board) or a trap (anywhere else).
Seen Read(const nlohmann::json& j, engine::GridIndex exit) {
  Seen s;
  s.hero = CellIn(j, "player");
  s.chaser = CellIn(j, "enemy");
  // The count may be printed as a floating-point number, so it is rounded rather than cut off.
  // Without the constant, moves stays 0.
  if (j.contains("constants") && j["constants"].contains("PLAYER_MOVES") && j["constants"]["PLAYER_MOVES"].is_number())
    s.moves = static_cast<int>(std::lround(j["constants"]["PLAYER_MOVES"].get<double>()));
  s.heroPos = Text(j, "player", "position");
  s.chaserPos = Text(j, "enemy", "position");
  const std::string animation = Text(j, "player", "animation");
  // The order of these tests matters: a catch is reported even if the escape flag is set as well,
  // and the movement flags are looked at only once no ending applies.
  if (Flag(j, "enemy", "enemyAttack")) {
    s.outcome = "caught";
  } else if (animation == "defeated") {
    s.outcome = "out of moves";
  } else if (Flag(j, "enemy", "isPlayerEscape")) {
    // With the exit at (4, 0), a hero at (4, 0) or without a cell has won, and one at (2, 3) is in
    // a trap. The trapDeath animation rules out a win wherever he is.
    s.outcome = animation != "trapDeath" && (!s.hero || *s.hero == exit) ? "won" : "trap";
  } else if (Flag(j, "player", "isMove") || Flag(j, "enemy", "allowToMove")) {
    s.outcome = "still moving";
  } else {
    s.outcome = "rest";
  }
  return s;
}

// The chaser must have a cell after every turn. The hero's cell is compared only where heroMatters
// is set, since after a win or a trap the two sides need not place him alike.
bool Agrees(const Predicted& p, const Seen& s) {
  if (p.outcome != s.outcome || p.moves != s.moves) return false;
  if (!s.chaser || *s.chaser != p.chaser) return false;
  if (p.heroMatters && (!s.hero || *s.hero != p.hero)) return false;
  return true;
}

// Laid out like a JSON array so that the model's position lines up with the game's in the report.
std::string PositionText(engine::Vec3 v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "[%.4f,%.4f,%.4f]", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return buffer;
}

std::string PredictedText(const Predicted& p) {
  return p.outcome + ", hero " + (p.heroMatters ? CellText(p.hero) : std::string("-")) + ", chaser " +
         CellText(p.chaser) + ", " + std::to_string(p.moves) + " moves  [hero at " + PositionText(p.heroPos) +
         ", chaser at " + PositionText(p.chaserPos) + "]";
}

// heroMatters comes from the prediction for the same turn, so both lines of the report show a dash
// for the hero when his cell was not compared.
std::string SeenText(const Seen& s, bool heroMatters) {
  return s.outcome + ", hero " + (heroMatters ? CellText(s.hero) : std::string("-")) + ", chaser " + CellText(s.chaser) +
         ", " + std::to_string(s.moves) + " moves  [hero at " + s.heroPos + ", chaser at " + s.chaserPos + "]";
}

// Each sequence prints once after its level is loaded and once after each swipe, so three swipes
// give four states. RunDifferential splits the output by these counts alone, so a print added or
// dropped here must be matched there.
std::string ScriptFor(int number, const std::vector<const Sequence*>& sequences) {
  std::string script = SeenEveryHintScript();
  for (const Sequence* seq : sequences) {
    script += "level " + std::to_string(number) + "\n";
    if (number == 1) script += "press Level Description OK\n";
    script += "print\n";
    // The arrow keys swipe without the finger-down latch, so no wait is needed between turns.
    for (size_t k = 0; k < seq->swipes.size(); ++k) {
      const std::string word(Replayer::DriverWord(seq->swipes[k]));
      script += "key down " + word + "\nkey up " + word + "\nsettle\n";
      // A hero leaving by the stairs, or through a door that opens for 3 s, still carries his sensor
      // past the chaser's reach: after a win the game is given the time to finish what it set going.
      // Every other end shows as soon as the turn has settled.
      const bool win = seq->predicted[k].outcome == TurnEndName(TurnEnd::won);
      script += win ? "wait 5\nprint\n" : "print\n";
    }
  }
  return script;
}

// A task is one game process: a batch of sequences from one level in one set-up. Its members are
// indices into the vectors of RunDifferential, which must not be reordered once the tasks exist.
struct Task {
  size_t level = 0;
  size_t config = 0;
  std::vector<size_t> sequences;  // of the level
};

// The sequence pointer leads into the runs of RunDifferential and is valid only while those stay
// in place. When error is set, seen is empty and turn means nothing.
struct Mismatch {
  size_t level = 0, config = 0;
  const Sequence* sequence = nullptr;
  std::vector<Seen> seen;  // start, then one per turn played
  size_t turn = 0;         // first disagreeing turn (1-based; 0: the start)
  std::string error;       // the game could not be run or read
};

// One worker fills each of these, so it needs no lock. Every mismatch is counted, but details are
// kept for the first alone.
struct TaskResult {
  long turns = 0;
  long mismatches = 0;
  std::optional<Mismatch> first;
};

}  // namespace

// [SECTION] the run

int RunDifferential(const std::vector<DifferentialLevel>& levels, const DifferentialOptions& o, std::ostream& out,
                    std::ostream& progress) {
  std::error_code ec;
  if (o.game.empty() || !fs::exists(o.game, ec)) {
    out << "differential: the game executable " << (o.game.empty() ? std::string("(none given)") : o.game.string())
        << " does not exist\n";
    out << "differential: 0 sequences, 0 turns, 0 mismatches\n";
    return 1;
  }
  std::string pattern = (fs::temp_directory_path() / "levelcheck-diff-XXXXXX").string();
  // mkdtemp writes the final name over the X characters, so it needs a writable buffer with a
  // closing zero.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) {
    out << "differential: cannot create a scratch folder under " << fs::temp_directory_path().string() << "\n";
    return 1;
  }
  const fs::path scratch = buffer.data();

  // Which path-finding modes the game offers (older builds have no --path-mode option).
  std::vector<std::string> modes;
  for (const std::string& mode : o.pathModes) {
    // An empty script is enough to learn whether the option is accepted, and it costs one short
    // game run for each mode.
    GameRun probe = RunGame(o.game, {"--path-mode", mode}, "", scratch / "probe");
    if (probe.status == 0) {
      modes.push_back(mode);
    } else if (probe.err.find("unknown option \"--path-mode\"") != std::string::npos) {
      out << "note: the game has no --path-mode option; every sequence runs in the game's default path mode\n";
      // An empty mode means that the option is left off the command line. Setting the whole list
      // to it makes one default set-up instead of one for each name asked for.
      modes = {""};
      break;
    } else {
      out << "differential: the game refuses --path-mode " << mode << ": " << probe.err.substr(0, probe.err.find('\n'))
          << "\n";
      fs::remove_all(scratch, ec);
      return 1;
    }
  }
  if (modes.empty()) modes = {""};
  struct Config {
    double dt;
    std::string mode;
  };
  // Frame durations form the outer loop: two durations and three modes give six set-ups, with 0 to
  // 2 sharing the first duration. Tasks and mismatches refer to a set-up by its place in this
  // list.
  std::vector<Config> configs;
  for (double dt : o.frameDts)
    for (const std::string& m : modes) configs.push_back({dt, m});

  // The model's sequences and predictions, per level.
  struct LevelRun {
    std::optional<ParsedLevel> parsed;
    std::string text;
    std::vector<Sequence> sequences;
    fs::path levelsDir;
  };
  std::vector<LevelRun> runs(levels.size());
  int failedToLoad = 0;
  for (size_t li = 0; li < levels.size(); ++li) {
    LevelRun& run = runs[li];
    run.text = WithoutCountdownAndPowerUps(levels[li].text);
    LevelLoadResult loaded = LevelAsset::Parse(run.text, levels[li].name);
    if (!loaded) {
      out << "level " << levels[li].name << ": " << loaded.error.Message() << "\n";
      // The level is left out of the runs, but it is added to the mismatches at the end, so the
      // whole check cannot pass without it.
      ++failedToLoad;
      continue;
    }
    run.parsed = std::move(loaded.level);
    const LevelModel model(*run.parsed, o.model);
    for (int i = 0; i < o.sequences; ++i) {
      Sequence seq;
      seq.index = i;
      seq.swipes = DifferentialSequence(model, o.seed, levels[li].number, i);
      // The drawn swipes are played through the model a second time to record what it says after
      // each turn. Sequence and prediction must come from the same model and settings.
      PlayState s = model.Start();
      for (SwipeDirection d : seq.swipes) {
        TurnResult t = model.Swipe(s, d);
        Predicted p;
        p.outcome = std::string(TurnEndName(t.end));
        p.hero = t.heroCell;
        p.chaser = t.chaserCell;
        p.heroMatters = t.end == TurnEnd::rest || t.end == TurnEnd::outOfMoves || t.end == TurnEnd::caught;
        p.moves = t.after.movesLeft;
        p.heroPos = t.after.heroPos;
        p.chaserPos = t.after.chaserPos;
        seq.predicted.push_back(p);
        s = t.after;
      }
      run.sequences.push_back(std::move(seq));
    }
    // The folder is named by position in the list, not by level number, so two entries with the
    // same number do not overwrite each other.
    run.levelsDir = scratch / ("levels" + std::to_string(li));
    fs::create_directories(run.levelsDir, ec);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a game process reads it.
    std::ofstream(run.levelsDir / LevelAsset::FileName(levels[li].number), std::ios::binary) << run.text;
  }

  std::vector<Task> tasks;
  // At least 1, because a step of 0 would keep the batching loop below from ever ending.
  const size_t batch = static_cast<size_t>(std::max(1, o.batch));
  for (size_t li = 0; li < runs.size(); ++li) {
    if (!runs[li].parsed) continue;
    for (size_t c = 0; c < configs.size(); ++c) {
      // Every sequence in every set-up, or (spread) sequence i in set-up i mod the number of set-ups.
      std::vector<size_t> mine;
      // With spread and six set-ups, ten sequences are dealt out so that set-up 0 plays 0 and 6
      // while set-up 4 plays only 4. Without it each set-up plays all ten.
      for (size_t i = 0; i < runs[li].sequences.size(); ++i)
        if (!o.spread || i % configs.size() == c) mine.push_back(i);
      // Sixty sequences with a batch of 25 become tasks of 25, 25 and 10.
      for (size_t first = 0; first < mine.size(); first += batch)
        tasks.push_back({li, c, std::vector<size_t>(mine.begin() + static_cast<long>(first),
                                                    mine.begin() + static_cast<long>(std::min(mine.size(), first + batch)))});
    }
  }

  // Sized before the threads start, so the vector never moves and each worker writes only to the
  // slots of the tasks it took.
  std::vector<TaskResult> results(tasks.size());
  std::atomic<size_t> next{0};
  std::atomic<size_t> done{0};
  std::mutex progressLock;
  auto work = [&]() {
    // The atomic increment hands each index to one worker, and a worker that finishes early simply
    // takes the next task.
    for (size_t ti = next++; ti < tasks.size(); ti = next++) {
      const Task& task = tasks[ti];
      const LevelRun& run = runs[task.level];
      const Config& config = configs[task.config];
      std::vector<const Sequence*> seqs;
      for (size_t i : task.sequences) seqs.push_back(&run.sequences[i]);
      char dt[32];
      std::snprintf(dt, sizeof dt, "%.10g", config.dt);
      std::vector<std::string> args{"--frame-dt", dt, "--levels-dir", run.levelsDir.string()};
      if (!config.mode.empty()) args.insert(args.end(), {"--path-mode", config.mode});
      GameRun game = RunGame(o.game, args, ScriptFor(levels[task.level].number, seqs), scratch / ("task" + std::to_string(ti)));
      TaskResult& r = results[ti];
      // A run that fails as a whole counts as one mismatch however many sequences it held, and
      // none of its turns are counted. The first sequence of the batch stands for it in the
      // report.
      auto fail = [&](const std::string& why, const Sequence* seq) {
        ++r.mismatches;
        if (!r.first) r.first = Mismatch{task.level, task.config, seq, {}, 0, why};
      };
      std::vector<nlohmann::json> states;
      for (const std::string& line : game.out) {
        // Only lines that open with a brace are taken as states. One that does not parse is
        // dropped without an exception, and the count check below then fails the run.
        if (line.empty() || line[0] != '{') continue;
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) states.push_back(std::move(j));
      }
      size_t expected = 0;
      for (const Sequence* s : seqs) expected += 1 + s->swipes.size();
      if (game.status != 0 || states.size() != expected) {
        std::string err = game.err;
        // Finds the last line of the error text while ignoring its closing newline: for "a\nb\n"
        // the search starts at the b and stops at the first newline, which leaves "b\n".
        size_t cut = err.rfind('\n', err.size() > 1 ? err.size() - 2 : 0);
        std::string last = cut == std::string::npos ? err : err.substr(cut + 1);
        fail("the game stopped with status " + std::to_string(game.status) + " after " + std::to_string(states.size()) +
                 " of " + std::to_string(expected) + " printed states: " + last,
             seqs.front());
      } else {
        // Where the current sequence begins among the states. One with three swipes uses states 0
        // to 3, and the next starts at 4.
        size_t at = 0;
        const ParsedLevel& level = *run.parsed;
        for (const Sequence* s : seqs) {
          std::vector<Seen> seen;
          for (size_t k = 0; k <= s->swipes.size(); ++k) seen.push_back(Read(states[at + k], level.exitCell));
          at += 1 + s->swipes.size();
          std::optional<size_t> bad;
          // The start is checked against the cells drawn in the level, before any swipe, so a
          // wrong load shows as turn 0 and not as a fault of the first swipe.
          if (!seen[0].hero || *seen[0].hero != level.playerCell || !seen[0].chaser || *seen[0].chaser != level.chaserCell ||
              seen[0].outcome != "rest")
            bad = 0;
          // Comparison stops at the first disagreement, as later turns would start from different
          // states. The disagreeing turn is counted, those after it are not.
          for (size_t k = 0; !bad && k < s->swipes.size(); ++k) {
            ++r.turns;
            if (!Agrees(s->predicted[k], seen[k + 1])) bad = k + 1;
          }
          if (bad) {
            ++r.mismatches;
            if (!r.first) r.first = Mismatch{task.level, task.config, s, seen, *bad, {}};
          }
        }
      }
      const size_t finished = ++done;
      // Reports about twenty times in all: 200 tasks give a line after every tenth, and fewer than
      // 40 give one after each.
      if (finished % std::max<size_t>(1, tasks.size() / 20) == 0 || finished == tasks.size()) {
        std::lock_guard<std::mutex> lock(progressLock);
        progress << "differential: " << finished << "/" << tasks.size() << " game runs\n" << std::flush;
      }
    }
  };
  // hardware_concurrency may answer 0 when the number is unknown.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t jobs = o.jobs > 0 ? static_cast<size_t>(o.jobs) : std::max<size_t>(1, cores / 2);
  std::vector<std::thread> pool;
  for (size_t i = 0; i < std::min(jobs, std::max<size_t>(1, tasks.size())); ++i) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
  // Only after the join, since running games still read their levels from this folder.
  fs::remove_all(scratch, ec);

  // The report: per level, then the first mismatch, then the summary line.
  long sequences = 0, turns = 0, mismatches = 0;
  std::vector<long> levelTurns(levels.size()), levelMismatches(levels.size()), levelPlays(levels.size());
  const Mismatch* first = nullptr;
  for (size_t ti = 0; ti < tasks.size(); ++ti) {
    const TaskResult& r = results[ti];
    levelTurns[tasks[ti].level] += r.turns;
    levelMismatches[tasks[ti].level] += r.mismatches;
    levelPlays[tasks[ti].level] += static_cast<long>(tasks[ti].sequences.size());
    sequences += static_cast<long>(tasks[ti].sequences.size());
    turns += r.turns;
    mismatches += r.mismatches;
    // The first in task order, not the first to happen, so the number of threads does not change
    // which mismatch is shown.
    if (!first && r.first) first = &*r.first;
  }
  for (size_t li = 0; li < levels.size(); ++li) {
    if (!runs[li].parsed) continue;
    out << "level " << levels[li].name << ": " << levelPlays[li] << " sequences, " << levelTurns[li] << " turns, "
        << levelMismatches[li] << " mismatches\n";
  }
  if (first) {
    const Config& c = configs[first->config];
    out << "first mismatch: level " << levels[first->level].name << ", frames of " << FrameText(c.dt) << ", path mode "
        << (c.mode.empty() ? std::string("(the game's default)") : c.mode) << ", sequence " << first->sequence->index
        << " (seed " << o.seed << "): " << SwipesText(first->sequence->swipes) << "\n";
    if (!first->error.empty()) {
      out << "  " << first->error << "\n";
    } else {
      const Seen& start = first->seen[0];
      out << "  start: the game has hero " << CellText(start.hero) << ", chaser " << CellText(start.chaser) << " ("
          << start.outcome << "); the level draws hero " << CellText(runs[first->level].parsed->playerCell)
          << ", chaser " << CellText(runs[first->level].parsed->chaserCell) << "\n";
      // Prints the turns up to and including the disagreeing one, which gets the star. With turn 0
      // the loop does not run and the start line above says it all.
      for (size_t k = 0; k < first->sequence->swipes.size() && k < first->turn; ++k) {
        const Predicted& p = first->sequence->predicted[k];
        const Seen& s = first->seen[k + 1];
        const bool differs = k + 1 == first->turn;
        out << "  " << (differs ? "* " : "  ") << "turn " << (k + 1) << " "
            << SwipeDirectionName(first->sequence->swipes[k]) << "\n"
            << "      model: " << PredictedText(p) << "\n"
            << "      game:  " << SeenText(s, p.heroMatters) << "\n";
      }
    }
  }
  if (failedToLoad) mismatches += failedToLoad;
  out << "differential: " << sequences << " sequences, " << turns << " turns, " << mismatches << " mismatches\n";
  return mismatches == 0 ? 0 : 1;
}

}  // namespace game::levelcheck
