// The level checker's searches over resting states, on the largest shipped level.
//
//   LevelSearch_Figures   the whole state count (par, waits, every resting state within the budget, dead
//                         ends) against one shortest-win search of the same level, in interleaved
//                         pairs (PairedRatio.h); counters: nodes_per_second (distinct resting states
//                         expanded a second) and figures_over_search (the median over the pairs of the
//                         count's time divided by the search's)
//
// Counting every state is what the generator does for each board it tries, so it must stay within a
// small factor of the one search the checker needs anyway.
#include <benchmark/benchmark.h>

#include <string>

#include "PairedRatio.h"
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
  long nodes = 0;
  const bench::Side figures = bench::Timed([&] {
    const LevelModel model(level);
    StateFigures f = ExploreStates(model, level.data.levelMoves);
    nodes += f.nodes;
    benchmark::DoNotOptimize(f.deadEnds);
  });
  const bench::Side search = bench::Timed([&] {
    const LevelModel model(level);
    benchmark::DoNotOptimize(ShortestWin(model, model.Start()).won);
  });
  long counts = 0;
  const bench::Side counted = [&](long units) {
    counts += units;
    return figures(units);
  };
  const bench::PairedFigures f = bench::MeasurePairs(state, "figures_over_search", counted, search);
  // Nodes per second of the count, over every count run (the calibration's included).
  const double perCount = counts > 0 ? static_cast<double>(nodes) / static_cast<double>(counts) : 0;
  state.counters["nodes_per_second"] = f.oursPerUnit > 0 ? perCount / f.oursPerUnit : 0.0;
}
BENCHMARK(LevelSearch_Figures)->Arg(35)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game::levelcheck
