// The level checker's searches over resting states, on the largest shipped level.
//
//   LevelSearch_Figures   the whole state count (par, waits, every resting state within the budget, dead
//                         ends) against one shortest-win search of the same level in the same loop;
//                         counters: nodes_per_second (distinct resting states expanded a second) and
//                         figures_over_search (the count's time divided by the search's)
//
// Counting every state is what the generator does for each board it tries, so it must stay within a
// small factor of the one search the checker needs anyway.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "tools/levelcheck/Figures.h"
#include "tools/levelcheck/LevelFigures.h"

namespace game::levelcheck {
namespace {

#ifndef MORVATH_ASSETS_DIR
#define MORVATH_ASSETS_DIR "assets"
#endif

void LevelSearch_Figures(benchmark::State& state) {
  LevelLoadResult loaded = LevelAsset::Load(std::string(MORVATH_ASSETS_DIR) + "/levels", static_cast<int>(state.range(0)));
  if (!loaded) {
    state.SkipWithError(loaded.error.Message().c_str());
    return;
  }
  const ParsedLevel& level = *loaded.level;
  using Clock = std::chrono::steady_clock;
  Clock::duration figuresTime{}, searchTime{};
  long nodes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    {
      const LevelModel model(level);
      StateFigures f = ExploreStates(model, level.data.levelMoves);
      nodes += f.nodes;
      benchmark::DoNotOptimize(f.deadEnds);
    }
    const auto t1 = Clock::now();
    {
      const LevelModel model(level);
      benchmark::DoNotOptimize(ShortestWin(model, model.Start()).won);
    }
    const auto t2 = Clock::now();
    figuresTime += t1 - t0;
    searchTime += t2 - t1;
  }
  const double figuresSeconds = std::chrono::duration<double>(figuresTime).count();
  state.counters["nodes_per_second"] = figuresSeconds > 0 ? static_cast<double>(nodes) / figuresSeconds : 0.0;
  state.counters["figures_over_search"] =
      searchTime.count() > 0 ? static_cast<double>(figuresTime.count()) / static_cast<double>(searchTime.count()) : 0.0;
}
BENCHMARK(LevelSearch_Figures)->Arg(35)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game::levelcheck
