// The headless game's simulation speed on real play, against the engine's old full scans.
//
// One iteration plays level 20 (8 x 8, 13 swipes) from its start through its authored solution with the
// headless driver's own commands — `level 20`, then `swipe D`, `settle` and `wait 0.6` for every swipe,
// then the level-complete wait — at the default frame time of 1/60 s and the game's speed. The level is
// a copy pinned in tests/data/pinned/ (the shipped set changes; the figure should not change with it).
//
//   Simulation_Level20   one iteration = one play; counter sim_seconds_per_second (simulation time played
//                        per second of the thread's CPU time)
//
// This file is built into two programs: morvath_bench, on the engine as it ships (per-type registries,
// kept activity, transforms and collider boxes, pruned pairs), and morvath_bench_scans, on the twin of
// the old full scans (tests/support/scans/). The gate (bench/CMakeLists.txt) runs the two one after the
// other, in pairs, and compares their thread CPU time per play.
//
// MORVATH_BENCH_SLOWDOWN (PairedRatio.h) stretches each play here too, for the gate's false-pass check.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "PairedRatio.h"
#include "core/AssetPaths.h"
#include "core/Constants.h"
#include "frontends/headless/ScriptDriver.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Systems.h"
#include "platform/Time.h"
#include "platform/pathfinding/PathGrid.h"
#include "platform/services/AdService.h"
#include "platform/widgets/Canvas.h"
#include "scenes/Boot.h"

namespace game {
namespace {

constexpr int kPlayedLevel = 20;

std::string LevelsFolder() { return std::string(MORVATH_TEST_DATA_DIR) + "/pinned"; }

// The swipes of the pinned level's authored solution, as driver words.
const std::vector<std::string>& Solution() {
  static const std::vector<std::string> swipes = [] {
    std::ifstream in(LevelsFolder() + "/" + std::to_string(kPlayedLevel) + ".txt");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("solution:", 0) != 0) continue;
      std::istringstream words(line.substr(9));
      for (std::string w; words >> w;) out.push_back(w == "forward" ? "up" : w == "backward" ? "down" : w);
    }
    if (out.empty()) throw std::runtime_error("no solution line in " + LevelsFolder() + "/20.txt");
    return out;
  }();
  return swipes;
}

// Plays the level once; answers the simulation seconds played.
double PlayLevel() {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // the game's log lines are not measured
  engine::Engine::Reset();
  engine::ResetUiPointers();
  Constants::ResetToInitialValues();
  engine::PreferenceStore::Instance().OpenInMemory();
  engine::InstallEngineSystems();
  engine::PathGrid::SetDefaultThreading(engine::PathThreading::Deterministic);
  engine::Random::Seed(kPlayedLevel);
  RegisterGameScenes();
  AssetPaths::SetLevelsDirectory(LevelsFolder());
  engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
  engine::AdService::SetMode(engine::AdMode::Never);
  std::ostringstream out;
  ScriptDriver driver(HeadlessOptions{}, out);
  const double start = engine::Time::timeAsDouble();
  driver.RunLine("level " + std::to_string(kPlayedLevel));
  for (const std::string& direction : Solution()) {
    driver.RunLine("swipe " + direction);
    driver.RunLine("settle");
    // A finger landing within half a second of the last lift is not read; a player waits that long.
    driver.RunLine("wait 0.6");
  }
  driver.RunLine("wait 9");
  const double played = engine::Time::timeAsDouble() - start;
  if (engine::PreferenceStore::Instance().GetInt("LevelsUnlocked", 1) != kPlayedLevel + 1)
    throw std::runtime_error("the solution of the pinned level 20 did not win it");
  engine::Engine::Reset();
  return played;
}

void Simulation_Level20(benchmark::State& state) {
  double simulated = 0, seconds = 0;
  bench::Slowdown();  // the load of a false-pass check, if any, runs from the first play
  for (auto _ : state) {
    const double a = bench::ThreadSeconds();
    simulated += PlayLevel();
    seconds += bench::SlowedSeconds(bench::ThreadSeconds() - a);
  }
  state.counters["sim_seconds_per_second"] = seconds > 0 ? simulated / seconds : 0;
}
BENCHMARK(Simulation_Level20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
