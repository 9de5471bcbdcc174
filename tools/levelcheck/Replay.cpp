#include "tools/levelcheck/Replay.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace game::levelcheck {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& p) {
  std::string out = "'";
  for (char c : p.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string CellText(engine::GridIndex c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

std::string FirstLine(const std::string& text) {
  size_t end = text.find('\n');
  return text.substr(0, end);
}

}  // namespace

Replayer::Replayer(fs::path game) : game_(std::move(game)) {}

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

Replayer::Run Replayer::RunScript(const std::string& script, const fs::path& levelsDir) {
  Run run;
  if (scratch_.empty()) {
    std::string pattern = (fs::temp_directory_path() / "levelcheck-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
      run.err = "cannot create a scratch folder under " + fs::temp_directory_path().string();
      return run;
    }
    scratch_ = buffer.data();
  }
  const fs::path dir = scratch_ / ("run" + std::to_string(++runs_));
  std::error_code ec;
  fs::create_directories(dir / "data", ec);
  const fs::path scriptFile = dir / "script.txt";
  const fs::path errFile = dir / "stderr.txt";
  std::ofstream(scriptFile) << script;
  std::string command = Quoted(game_) + " --headless --ads never --data-dir " + Quoted(dir / "data") +
                        (levelsDir.empty() ? std::string() : " --levels-dir " + Quoted(levelsDir)) +
                        " --script " + Quoted(scriptFile) + " 2>" + Quoted(errFile);
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    run.err = "cannot start " + game_.string();
    return run;
  }
  std::string line;
  char chunk[4096];
  while (size_t got = fread(chunk, 1, sizeof chunk, pipe)) {
    for (size_t i = 0; i < got; ++i) {
      if (chunk[i] == '\n') {
        run.out.push_back(line);
        line.clear();
      } else {
        line += chunk[i];
      }
    }
  }
  if (!line.empty()) run.out.push_back(line);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errFile);
  std::stringstream text;
  text << err.rdbuf();
  run.err = text.str();
  fs::remove_all(dir, ec);
  return run;
}

bool Replayer::Available() {
  if (probed_ >= 0) return probed_ == 1;
  probed_ = 0;
  std::error_code ec;
  if (game_.empty() || !fs::exists(game_, ec)) {
    unavailableReason_ = "the game executable " + (game_.empty() ? std::string("(none given)") : game_.string()) +
                         " does not exist";
    return false;
  }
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

ReplayResult Replayer::Replay(const std::string& levelText, int number, const std::vector<SwipeDirection>& swipes,
                              const std::vector<engine::GridIndex>& rests) {
  ReplayResult result;
  if (!Available()) {
    result.verdict = ReplayVerdict::unavailable;
    result.reason = unavailableReason_;
    return result;
  }
  const fs::path levelsDir = scratch_ / ("levels" + std::to_string(number));
  std::error_code ec;
  fs::create_directories(levelsDir, ec);
  std::ofstream(levelsDir / LevelAsset::FileName(number)) << levelText;

  std::string script = "level " + std::to_string(number) + "\n";
  // The panels level start opens on the first two levels wait for their OK before play goes on.
  if (number == 1) script += "press Level Description OK\n";
  if (number == 2) script += "press Moves Hint OK\n";
  script += "print\n";
  // A finger that lands within half a second of the last lift is not read (the play area's latch drops
  // half a second after a lift), so a player waits that long between swipes; so does the replay.
  for (SwipeDirection d : swipes) script += "swipe " + std::string(DriverWord(d)) + "\nsettle\nwait 0.6\nprint\n";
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
    if (line.empty() || line[0] != '{') continue;
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) states.push_back(std::move(j));
  }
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
  for (size_t i = 0; i + 1 < swipes.size() && i < rests.size(); ++i) {
    std::optional<engine::GridIndex> at = cellOf(states[i + 1], "player");
    if (at && *at != rests[i] && divergence.empty()) {
      divergence = "after swipe " + std::to_string(i + 1) + " the hero rests at " + CellText(*at) +
                   ", the model says " + CellText(rests[i]);
    }
  }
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
