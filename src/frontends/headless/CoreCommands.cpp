// The driver's core commands: scenes, frames, waiting, time scale, preferences and print, and the
// print section for the scene, the clock, the game state and the preferences.
#include <algorithm>
#include <cmath>
#include <ostream>

#include "core/Constants.h"
#include "core/PreferenceManager.h"
#include "frontends/headless/ScriptDriver.h"
#include "platform/Application.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "scenes/Boot.h"
#include "scenes/GameServices.h"

namespace game {
namespace {

using engine::Time;

constexpr long kMaxFrames = 10'000'000;
// `wait` gives up when this many frames in a row leave simulation time where it was.
constexpr int kStalledFrames = 30;

// The default of a key the game reads (the fixed keys and the per-level results), or a ScriptError.
int PreferenceDefault(const std::string& key) {
  if (auto value = PreferenceManager::DefaultFor(key)) return *value;
  // The fixed keys are too many to list in a short message; `print` shows them all.
  throw ScriptError("unknown preference key " + ScriptDriver::Shown(key) +
                    " (the keys are those `print` shows under prefs, and LevelBest_N, LevelStars_N)");
}

void LoadSceneCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  const std::string& name = a[0];
  if (!engine::SceneManager::Exists(name)) {
    std::string known;
    for (const auto& n : engine::SceneManager::Names()) known += (known.empty() ? "" : ", ") + n;
    throw ScriptError("unknown scene " + ScriptDriver::Shown(name) + " (scenes: " + (known.empty() ? "none" : known) + ")");
  }
  // Only the splash authors the run's surviving services; any other way in gets them here.
  if (name != kFirstScene) EnsureGameServices();
  d.LoadScene(name);
}

void FramesCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  long n = ScriptDriver::ParseCount(a[0], "the frame count", kMaxFrames);
  for (long i = 0; i < n; ++i) d.Frame();
}

void WaitCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  double seconds = ScriptDriver::ParseNumber(a[0], "the seconds to wait");
  if (seconds < 0 || seconds > 86400) throw ScriptError("the seconds to wait must be from 0 to 86400");
  const double target = Time::timeAsDouble() + seconds - 1e-9;
  int stalled = 0;
  for (long frames = 0; Time::timeAsDouble() < target; ++frames) {
    if (frames >= kMaxFrames)
      throw ScriptError("wait " + ScriptDriver::Shown(a[0]) + " did not finish within " + std::to_string(kMaxFrames) +
                        " frames");
    double before = Time::timeAsDouble();
    d.Frame();
    stalled = Time::timeAsDouble() > before ? 0 : stalled + 1;
    if (stalled >= kStalledFrames)
      throw ScriptError("simulation time is not advancing (time scale " +
                        nlohmann::ordered_json(Time::timeScale()).dump() + "); use wait-real to wait in real time");
  }
}

void WaitRealCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  double seconds = ScriptDriver::ParseNumber(a[0], "the seconds to wait");
  if (seconds < 0 || seconds > 86400) throw ScriptError("the seconds to wait must be from 0 to 86400");
  const double target = Time::realtimeAsDouble() + seconds - 1e-9;
  while (Time::realtimeAsDouble() < target) d.Frame();
}

void TimeScaleCommand(ScriptDriver&, const std::vector<std::string>& a) {
  double scale = ScriptDriver::ParseNumber(a[0], "the time scale");
  if (scale < 0 || scale > 100) throw ScriptError("the time scale must be from 0 to 100");
  Time::SetTimeScale(static_cast<float>(scale));
}

void PrefCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  if (a[0] == "get") {
    if (a.size() != 2) throw ScriptError("usage: pref get KEY");
    const int fallback = PreferenceDefault(a[1]);
    d.Print(std::to_string(engine::PreferenceStore::Instance().GetInt(a[1], fallback)) + "\n");
  } else if (a[0] == "set") {
    if (a.size() != 3) throw ScriptError("usage: pref set KEY VALUE");
    PreferenceDefault(a[1]);
    const int value = ScriptDriver::ParseInt(a[2], "the preference value");
    // Checked where it comes in, as a value read from the file is: only a sound value is stored.
    if (const std::optional<engine::PreferenceRule> rule = PreferenceManager::RuleFor(a[1]);
        rule && engine::SoundValue(*rule, value) != value) {
      const std::string range = std::to_string(rule->lowest) + " to " + std::to_string(rule->highest);
      // The key is a known one and the value a parsed number: both safe to show as they are.
      throw ScriptError(a[1] + " takes " + (rule->policy == engine::MergePolicy::fewest ? "0 (none) or " : "") + range +
                        ", not " + a[2]);
    }
    engine::PreferenceStore::Instance().SetInt(a[1], value);
  } else {
    throw ScriptError("pref takes get or set, not " + ScriptDriver::Shown(a[0]));
  }
}

void PrintCommand(ScriptDriver& d, const std::vector<std::string>&) { d.Print(d.StateLine() + "\n"); }

// Floats are printed rounded to 6 decimals so that printed states compare cleanly across runs.
double Rounded(double v) { return std::round(v * 1e6) / 1e6; }

void PrintCore(nlohmann::ordered_json& j) {
  j["scene"] = engine::SceneManager::activeSceneName();
  j["frame"] = Time::frameCount();
  j["fixedStep"] = Time::fixedStepCount();
  j["realTime"] = Rounded(Time::realtimeAsDouble());
  j["simTime"] = Rounded(Time::timeAsDouble());
  j["timeScale"] = Rounded(Time::timeScale());
  j["constants"] = {
      {"TOTAL_LEVELS", Constants::TOTAL_LEVELS},
      {"CURRENT_LEVEL", Constants::CURRENT_LEVEL},
      {"PLAYER_MOVES", Rounded(Constants::PLAYER_MOVES)},
      {"LEVEL_MOVES", Rounded(Constants::LEVEL_MOVES)},
      {"ENEMY_MOVE", Constants::ENEMY_MOVE},
      {"ENEMY_MOVE_STEP", Constants::ENEMY_MOVE_STEP},
      {"TIME_TO_COMPLETE", Constants::TIME_TO_COMPLETE},
      {"LEVEL_RESTART_TIME", Constants::LEVEL_RESTART_TIME},
      {"STAMINA_PERCENTAGE_TO_INCREASE", Constants::STAMINA_PERCENTAGE_TO_INCREASE},
      {"POWERUPS_CHANCE", Constants::POWERUPS_CHANCE},
      {"GAMEPLAY", Constants::GAMEPLAY},
      {"GAME_SPEED", Constants::GAME_SPEED},
      {"PRIVACY_POLICY_LINK", Constants::PRIVACY_POLICY_LINK},
  };
  nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
  for (const auto& item : PreferenceManager::Items())
    prefs[std::string(item.key)] = engine::PreferenceStore::Instance().GetInt(item.key, item.defaultValue);
  j["prefs"] = prefs;
  // Web addresses the game opened (the driver opens none for real) and the last text copied.
  j["openedUrls"] = engine::Application::OpenedUrls();
  j["clipboard"] = engine::Application::ClipboardText();
}

}  // namespace

void AddCoreCommands(CommandTable& t, std::vector<PrintSection>& sections) {
  t["scene"] = {"scene NAME", 1, 1, LoadSceneCommand};
  t["frames"] = {"frames N", 1, 1, FramesCommand};
  t["wait"] = {"wait SECONDS", 1, 1, WaitCommand};
  t["wait-real"] = {"wait-real SECONDS", 1, 1, WaitRealCommand};
  t["timescale"] = {"timescale X", 1, 1, TimeScaleCommand};
  t["pref"] = {"pref get KEY | pref set KEY VALUE", 2, 3, PrefCommand};
  t["print"] = {"print", 0, 0, PrintCommand};
  sections.push_back(PrintCore);
}

}  // namespace game
