// The headless game's simulation speed on a 9 x 9 level, with the engine's registries against the full
// scans the engine made before them, in the same run.
//
// One iteration plays level 26 (9 x 9, the largest board) from its start through its authored solution
// (forward is a swipe up) with the headless driver's own commands — `level 26`, then `swipe D`, `settle` and `wait 0.6` for every step, then
// the level-complete wait — at the default frame time of 1/60 s and the game's speed. The counter
// sim_seconds_per_second is simulation time played per wall-clock second.
//
//   Simulation_Level26/0   the engine as it ships (per-type registries, cached activity, pruned pairs)
//   Simulation_Level26/1   the same engine forced onto the old full scans (engine::LegacyScans)
//   Simulation_Ratio       both interleaved in one loop; counter speedup is old time / new time
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "core/AssetPaths.h"
#include "core/Constants.h"
#include "frontends/headless/ScriptDriver.h"
#include "platform/Engine.h"
#include "platform/LegacyScans.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Systems.h"
#include "platform/Time.h"
#include "platform/services/AdService.h"
#include "platform/pathfinding/PathGrid.h"
#include "platform/widgets/Canvas.h"
#include "scenes/Boot.h"

namespace game {
namespace {

constexpr const char* kSolution[] = {"left", "down", "right", "up", "right", "up", "left", "up", "left", "down"};

// Plays level 26 once; answers the simulation seconds played.
double PlayLevel26(bool legacy) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // the game's log lines are not measured
  engine::LegacyScans::Set(legacy);
  engine::Engine::Reset();
  engine::ResetUiPointers();
  Constants::ResetToInitialValues();
  engine::PreferenceStore::Instance().OpenInMemory();
  engine::InstallEngineSystems();
  engine::PathGrid::SetDefaultThreading(engine::PathThreading::Deterministic);
  engine::Random::Seed(26);
  RegisterGameScenes();
  AssetPaths::SetLevelsDirectory({});
  engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
  engine::AdService::SetMode(engine::AdMode::Never);
  std::ostringstream out;
  ScriptDriver driver(HeadlessOptions{}, out);
  const double start = engine::Time::timeAsDouble();
  driver.RunLine("level 26");
  for (const char* direction : kSolution) {
    driver.RunLine(std::string("swipe ") + direction);
    driver.RunLine("settle");
    // A finger landing within half a second of the last lift is not read; a player waits that long.
    driver.RunLine("wait 0.6");
  }
  driver.RunLine("wait 9");
  const double played = engine::Time::timeAsDouble() - start;
  engine::Engine::Reset();
  engine::LegacyScans::Set(false);
  return played;
}

void Simulation_Level26(benchmark::State& state) {
  const bool legacy = state.range(0) != 0;
  double simulated = 0;
  for (auto _ : state) simulated += PlayLevel26(legacy);
  state.counters["sim_seconds_per_second"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(Simulation_Level26)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Simulation_Ratio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Clock::duration fresh{}, legacy{};
  double freshSim = 0, legacySim = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    freshSim += PlayLevel26(false);
    const auto t1 = Clock::now();
    legacySim += PlayLevel26(true);
    const auto t2 = Clock::now();
    fresh += t1 - t0;
    legacy += t2 - t1;
  }
  const double freshRate = freshSim / std::chrono::duration<double>(fresh).count();
  const double legacyRate = legacySim / std::chrono::duration<double>(legacy).count();
  state.counters["new_sim_seconds_per_second"] = freshRate;
  state.counters["old_sim_seconds_per_second"] = legacyRate;
  state.counters["speedup"] = legacyRate > 0 ? freshRate / legacyRate : 0.0;
}
BENCHMARK(Simulation_Ratio)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
