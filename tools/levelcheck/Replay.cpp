/*
 * Plays a level's swipes in the game itself, run headless as a child process, and turns the states
 * it prints into a verdict. A replay first asks whether the game can be driven at all; that probe
 * runs once, and its answer is kept. It then writes the level into a scratch folder, builds a
 * driver script, and hands both down to the function that starts the process, waits for it and
 * collects its output. The scratch folder is made by the first script run, shared by later runs of
 * the same Replayer, and removed with it.
 */
#include "tools/levelcheck/Replay.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

// POSIX leaves this declaration to the program. RunGame passes it on so that the game inherits the
// checker's environment.
extern char** environ;

namespace game::levelcheck {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string CellText(engine::GridIndex c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

// Without a newline `end` is npos, and substr then gives the whole text.
std::string FirstLine(const std::string& text) {
  size_t end = text.find('\n');
  return text.substr(0, end);
}

}  // namespace

Replayer::Replayer(fs::path game) : game_(std::move(game)) {}

// The error_code overload keeps a failed removal from throwing out of the destructor. The path is
// empty when no script was ever run.
Replayer::~Replayer() {
  std::error_code ec;
  if (!scratch_.empty()) fs::remove_all(scratch_, ec);
}

std::string_view Replayer::DriverWord(SwipeDirection direction) {
  switch (direction) {
    case SwipeDirection::forward: return "up";
    case SwipeDirection::backward: return "down";
    case SwipeDirection::left: return "left";
    case SwipeDirection::right: return "right";
  }
  return "up";
}

// Blocks until the game has ended. `workDir` belongs to the run: it is filled here and deleted
// with all its contents before returning, also when the start fails, so a caller must not keep
// anything in it.
GameRun RunGame(const fs::path& game, const std::vector<std::string>& extraArgs, const std::string& script,
                const fs::path& workDir) {
  GameRun run;
  std::error_code ec;
  fs::create_directories(workDir / "data", ec);
  const fs::path scriptFile = workDir / "script.txt";
  const fs::path errFile = workDir / "stderr.txt";
  const fs::path outFile = workDir / "stdout.txt";
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the game starts.
  std::ofstream(scriptFile) << script;
  // The game is started with an argument vector, never through a shell.
  std::vector<std::string> args{game.string(), "--headless", "--ads", "never", "--data-dir", (workDir / "data").string()};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  args.insert(args.end(), {"--script", scriptFile.string()});
  std::vector<char*> argv;
  // These pointers lead into the strings of `args`, which must not change or go away until the
  // spawn is done.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Output goes to files rather than pipes, so a game that prints a lot cannot block on a full
  // pipe while the checker only waits for its end.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  // posix_spawn does not search PATH, and it returns its error number instead of setting errno.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    run.err = "cannot start " + game.string();
    fs::remove_all(workDir, ec);
    return run;
  }
  int status = 0;
  // A signal can interrupt the wait; without the retry the status would be read before the game
  // had ended.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A game ended by a signal has no exit code and gets -1, which callers treat as a failure like
  // any other nonzero status.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  {
    std::ifstream out(outFile);
    for (std::string line; std::getline(out, line);) run.out.push_back(line);
  }
  std::ifstream err(errFile);
  std::stringstream text;
  text << err.rdbuf();
  run.err = text.str();
  fs::remove_all(workDir, ec);
  return run;
}

// Replay puts these lines ahead of its `level` command, so the flags are set before the level
// starts.
std::string SeenEveryHintScript() {
  std::string script;
  for (const char* flag : {"SwipeTutorial", "MovesTutorial", "UndoTutorial", "SolutionTutorial", "PowerupsTutorial"})
    script += std::string("pref set ") + flag + " 1\n";
  return script;
}

Replayer::Run Replayer::RunScript(const std::string& script, const fs::path& levelsDir) {
  if (scratch_.empty()) {
    std::string pattern = (fs::temp_directory_path() / "levelcheck-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer that ends in a
    // null.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
      Run run;
      run.err = "cannot create a scratch folder under " + fs::temp_directory_path().string();
      return run;
    }
    scratch_ = buffer.data();
  }
  std::vector<std::string> extra;
  if (!levelsDir.empty()) extra = {"--levels-dir", levelsDir.string()};
  // The counter gives each run its own folder (run1, run2 and so on), so files of one run do not
  // reach the next.
  return RunGame(game_, extra, script, scratch_ / ("run" + std::to_string(++runs_)));
}

// `probed_` is negative before the first call, then 0 for no or 1 for yes. It is set to 0 before
// any check, so each early return is remembered as a no, together with its reason.
bool Replayer::Available() {
  if (probed_ >= 0) return probed_ == 1;
  probed_ = 0;
  std::error_code ec;
  if (game_.empty() || !fs::exists(game_, ec)) {
    unavailableReason_ = "the game executable " + (game_.empty() ? std::string("(none given)") : game_.string()) +
                         " does not exist";
    return false;
  }
  // Tries the commands a replay depends on. The empty folder leaves out `--levels-dir`, so no
  // level file has to be written first.
  Run probe = RunScript("level 1\nswipe up\nsettle\nprint\n", {});
  if (probe.status != 0) {
    std::string why;
    for (std::string_view word : {"swipe", "settle"}) {
      if (probe.err.find("unknown command \"" + std::string(word) + "\"") != std::string::npos)
        why = "the headless driver has no '" + std::string(word) + "' command yet";
    }
    if (why.empty()) why = "the probe script failed (status " + std::to_string(probe.status) + "): " + FirstLine(probe.err);
    unavailableReason_ = why;
    return false;
  }
  probed_ = 1;
  return true;
}

// The verdict rests on the win alone. `rests` only helps to explain a loss, and may be shorter
// than `swipes`.
ReplayResult Replayer::Replay(const std::string& levelText, int number, const std::vector<SwipeDirection>& swipes,
                              const std::vector<engine::GridIndex>& rests) {
  ReplayResult result;
  if (!Available()) {
    result.verdict = ReplayVerdict::unavailable;
    result.reason = unavailableReason_;
    return result;
  }
  // `scratch_` is set by now, because Available answers yes only after a script has run.
  const fs::path levelsDir = scratch_ / ("levels" + std::to_string(number));
  std::error_code ec;
  fs::create_directories(levelsDir, ec);
  std::ofstream(levelsDir / LevelAsset::FileName(number)) << levelText;

  // The replay plays as a player who has seen every one-time hint: the hints' overlays take the next
  // touch to close, which would swallow a swipe of the sequence.
  std::string script = SeenEveryHintScript();
  script += "level " + std::to_string(number) + "\n";
  // Level 1's introduction opens on every start and waits for its OK before play goes on.
  if (number == 1) script += "press Level Description OK\n";
  script += "print\n";
  // A finger that lands within half a second of the last lift is not read (the play area's latch drops
  // half a second after a lift), so a player waits that long between swipes; so does the replay.
  for (SwipeDirection d : swipes) script += "swipe " + std::string(DriverWord(d)) + "\nsettle\nwait 0.6\nprint\n";
  // The win is judged from the state printed after this wait, not from the one right after the
  // last swipe.
  script += "wait 9\nprint\n";
  Run run = RunScript(script, levelsDir);
  fs::remove_all(levelsDir, ec);
  if (run.status != 0) {
    result.verdict = ReplayVerdict::lost;
    result.reason = "the game stopped with status " + std::to_string(run.status) + ": " + FirstLine(run.err);
    return result;
  }
  std::vector<nlohmann::json> states;
  for (const std::string& line : run.out) {
    // Other output may be mixed in with the states. With exceptions turned off, a line that is not
    // valid JSON comes back as discarded and is skipped.
    if (line.empty() || line[0] != '{') continue;
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) states.push_back(std::move(j));
  }
  // One state before the first swipe, one after each swipe and one after the final wait: three
  // swipes give five. The indexing below relies on this count.
  if (states.size() != swipes.size() + 2) {
    result.verdict = ReplayVerdict::lost;
    result.reason = "expected " + std::to_string(swipes.size() + 2) + " printed states, got " +
                    std::to_string(states.size());
    return result;
  }
  if (states.front().contains("levelError") && !states.front()["levelError"].is_null()) {
    result.verdict = ReplayVerdict::lost;
    result.reason = "the game did not load the level: " + states.front()["levelError"].dump();
    return result;
  }
  auto cellOf = [](const nlohmann::json& state, const char* who) -> std::optional<engine::GridIndex> {
    if (!state.contains(who) || !state[who].is_object()) return std::nullopt;
    const nlohmann::json& c = state[who]["cell"];
    if (!c.is_array() || c.size() != 2 || !c[0].is_number_integer()) return std::nullopt;
    return engine::GridIndex(c[0].get<int>(), c[1].get<int>());
  };
  auto animation = [](const nlohmann::json& state, const char* who) -> std::string {
    if (!state.contains(who) || !state[who].is_object() || !state[who].contains("animation")) return "?";
    return state[who]["animation"].is_string() ? state[who]["animation"].get<std::string>()
                                               : state[who]["animation"].dump();
  };
  // Either sign is enough: the unlocked count has passed this level (at least 13 after level 12),
  // or an item of the interface has "complete" in its name, in upper or lower case. From level 35
  // on only the second applies.
  auto wonIn = [&](const nlohmann::json& state) {
    if (state.contains("prefs") && state["prefs"].contains("LevelsUnlocked") &&
        state["prefs"]["LevelsUnlocked"].is_number() && number < 35 &&
        state["prefs"]["LevelsUnlocked"].get<int>() >= number + 1)
      return true;
    if (state.contains("ui") && state["ui"].is_array()) {
      for (const nlohmann::json& item : state["ui"]) {
        if (item.contains("name") && item["name"].is_string() &&
            Lower(item["name"].get<std::string>()).find("complete") != std::string::npos)
          return true;
      }
    }
    return false;
  };

  // Rests before the last swipe must match the model: a mismatch names the first divergence.
  std::string divergence;
  // states[0] comes before any swipe, so rests[0] is compared with states[1]. The last swipe is
  // left out, since it should end at the exit and not at a rest. A state without a readable cell
  // is passed over.
  for (size_t i = 0; i + 1 < swipes.size() && i < rests.size(); ++i) {
    std::optional<engine::GridIndex> at = cellOf(states[i + 1], "player");
    if (at && *at != rests[i] && divergence.empty()) {
      divergence = "after swipe " + std::to_string(i + 1) + " the hero rests at " + CellText(*at) +
                   ", the model says " + CellText(rests[i]);
    }
  }
  // A win stands even when a rest differed from the model; the divergence is reported only with a
  // loss.
  if (wonIn(states.back())) {
    result.verdict = ReplayVerdict::won;
    return result;
  }
  result.verdict = ReplayVerdict::lost;
  std::string how = "the hero's animation is " + animation(states.back(), "player") + ", the chaser's " +
                    animation(states.back(), "enemy");
  result.reason = "the replay did not reach the exit (" + how + ")" + (divergence.empty() ? "" : "; " + divergence);
  return result;
}

}  // namespace game::levelcheck
