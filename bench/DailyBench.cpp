// The daily board's cost, over 30 consecutive days (day 1, 2027-01-01, on).
//
//   Daily_Generation   one day's board made and checked by the rules model (DailySession::Begin: the
//                      climb of each seed tried, the model's par and wait checks, the shipped board when
//                      no seed passes), against one shortest-win search of the largest shipped level (35)
//                      in interleaved pairs (PairedRatio.h). A pair a day, day after day. Counters:
//                      day_over_level35_search (the median ratio), ms_per_day (the thread's CPU time),
//                      model_turns_per_day, climb_steps_per_day, seeds_per_day and shipped_days.
//   Daily_InGame       the driver's `daily DATE`: the same, then the winning line replayed in the gameplay
//                      scene and the scene loaded for play. Counters: ms_per_day, and replay_ms_per_day
//                      (what the game's replay adds to the generation measured beside it in the same run).
//
// No gate: these are figures for the reader (README.md, "The daily board").
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "PairedRatio.h"
#include "core/AssetPaths.h"
#include "core/Constants.h"
#include "core/LevelModel.h"
#include "daily/DailySession.h"
#include "frontends/headless/ScriptDriver.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Systems.h"
#include "platform/Time.h"
#include "platform/pathfinding/PathGrid.h"
#include "platform/services/AdService.h"
#include "platform/widgets/Canvas.h"
#include "scenes/Boot.h"

namespace game {
namespace {

constexpr int kDays = 30;

std::string ShippedSet() { return std::string(MORVATH_ASSETS_DIR) + "/daily"; }

void Daily_Generation(benchmark::State& state) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  LevelLoadResult loaded = LevelAsset::Load(std::string(MORVATH_ASSETS_DIR) + "/levels", 35);
  if (!loaded) {
    state.SkipWithError(loaded.error.Message().c_str());
    return;
  }
  const ParsedLevel& level = *loaded.level;
  int day = 0;
  long turns = 0, climb = 0, seeds = 0, shipped = 0, days = 0;
  double seconds = 0;
  const bench::Side ours = [&](long units) {
    double spent = 0;
    for (long i = 0; i < units; ++i) {
      day = day % kDays + 1;
      const double start = bench::ThreadSeconds();
      DailySession::Begin(day, ShippedSet());
      spent += bench::SlowedSeconds(bench::ThreadSeconds() - start);
      if (const DailyBoardInfo* info = DailySession::Info()) {
        turns += info->cost.modelTurns;
        climb += info->cost.climbSteps;
        seeds += info->cost.attempts;
        shipped += info->shipped ? 1 : 0;
      }
      ++days;
    }
    seconds += spent;
    return spent;
  };
  const bench::Side search = bench::Timed([&] {
    const LevelModel model(level);
    benchmark::DoNotOptimize(ShortestWin(model, model.Start()).won);
  });
  bench::PairSettings settings;
  settings.oursUnits = 1;
  bench::MeasurePairs(state, "day_over_level35_search", ours, search, settings);
  const double n = days > 0 ? static_cast<double>(days) : 1;
  state.counters["ms_per_day"] = seconds * 1000 / n;
  state.counters["model_turns_per_day"] = static_cast<double>(turns) / n;
  state.counters["climb_steps_per_day"] = static_cast<double>(climb) / n;
  state.counters["seeds_per_day"] = static_cast<double>(seeds) / n;
  state.counters["shipped_days"] = static_cast<double>(shipped) * kDays / n;
  DailySession::End();
}
BENCHMARK(Daily_Generation)->Iterations(kDays)->Unit(benchmark::kMillisecond);

void Daily_InGame(benchmark::State& state) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  engine::Engine::Reset();
  engine::ResetUiPointers();
  Constants::ResetToInitialValues();
  engine::PreferenceStore::Instance().OpenInMemory();
  engine::InstallEngineSystems();
  engine::PathGrid::SetDefaultThreading(engine::PathThreading::Deterministic);
  RegisterGameScenes();
  engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
  engine::AdService::SetMode(engine::AdMode::Never);
  std::ostringstream out;
  ScriptDriver driver(HeadlessOptions{}, out);
  int day = 0;
  double inGame = 0, generation = 0;
  long days = 0;
  for (auto _ : state) {
    day = day % kDays + 1;
    const std::string date = DailyDate::Format(DailyDate::DateOfDay(day));
    double start = bench::ThreadSeconds();
    DailySession::Begin(day, ShippedSet());
    generation += bench::ThreadSeconds() - start;
    start = bench::ThreadSeconds();
    driver.RunLine("daily " + date);
    inGame += bench::ThreadSeconds() - start;
    ++days;
  }
  const double n = days > 0 ? static_cast<double>(days) : 1;
  state.counters["ms_per_day"] = inGame * 1000 / n;
  state.counters["replay_ms_per_day"] = (inGame - generation) * 1000 / n;
  DailySession::End();
  engine::Engine::Reset();
}
BENCHMARK(Daily_InGame)->Iterations(kDays)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
