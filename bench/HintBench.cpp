// The Hint button's cost, beside one simulated turn, in the same run.
//
// The hint is a shortest-win search (HintSearch, waits included, as PlayAdvisor asks it) from where the
// player stands. The positions are the resting states of seeded random swipe sequences on the largest
// shipped board (the level with the most cells; 35 today, 9 × 9). Each iteration is one pair
// (PairedRatio.h): a hint from every position and one model turn (LevelModel::Swipe) from every position,
// so both are measured under the same load; each on a model of its own, as the first hint of an attempt
// finds it (later hints of the attempt find the model's caches warm and cost less).
//
// The Hint button's target is 2 ms a hint on this board; the ratio is what CI checks (bench/CMakeLists.txt),
// since it holds on any machine.
//
//   Hint_FromPlay   counters: hint_ms (one hint), turn_ms (one simulated turn), hint_over_turn (the median
//                   over the pairs of the hints' time over the turns')
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PairedRatio.h"
#include "core/LevelAsset.h"
#include "core/LevelModel.h"
#include "ui/PlayAdvisor.h"

#ifndef MORVATH_ASSETS_DIR
#define MORVATH_ASSETS_DIR "assets"
#endif

namespace game {
namespace {

const ParsedLevel& Largest() {
  static const ParsedLevel level = [] {
    std::optional<ParsedLevel> best;
    for (int n = 1;; ++n) {
      LevelLoadResult r = LevelAsset::Load(std::string(MORVATH_ASSETS_DIR) + "/levels", n);
      if (!r) break;
      if (!best || r.level->columns * r.level->rows >= best->columns * best->rows) best = *r.level;
    }
    if (!best) throw std::runtime_error("no shipped level could be loaded");
    return *best;
  }();
  return level;
}

// Resting states met on seeded random sequences, with a counted swipe to play from each.
struct Position {
  PlayState state;
  SwipeDirection swipe;
};

std::vector<Position> Positions(const LevelModel& model) {
  std::vector<Position> out;
  std::mt19937 rng(16);
  while (out.size() < 200) {
    PlayState s = model.Start();
    while (s.movesLeft > 0 && out.size() < 200) {
      std::vector<SwipeDirection> counted;
      for (int d = 0; d < 4; ++d)
        if (s.lastStop != d) counted.push_back(static_cast<SwipeDirection>(d));
      const SwipeDirection d = counted[std::uniform_int_distribution<size_t>(0, counted.size() - 1)(rng)];
      out.push_back({s, d});
      TurnResult t = model.Swipe(s, d);
      if (t.end != TurnEnd::rest) break;
      s = t.after;
    }
  }
  return out;
}

void Hint_FromPlay(benchmark::State& state) {
  const std::vector<Position> positions = Positions(LevelModel(Largest(), ModelSettings{false, true}));
  const long count = static_cast<long>(positions.size());
  // A model of its own for each hint and each turn, made before the clock starts: nothing a model keeps
  // from one search (the chaser's next steps, the hero's places) helps the next, and the turn is one a
  // model plays first, not one the search has just played.
  const bench::Side hints = [&](long units) {
    double counted = 0;
    for (long k = 0; k < units; ++k) {
      const LevelModel model(Largest(), ModelSettings{false, true});
      const double a = bench::ThreadSeconds();
      benchmark::DoNotOptimize(HintSearch(model, positions[static_cast<size_t>(k % count)].state));
      counted += bench::ThreadSeconds() - a;
    }
    return counted;
  };
  const bench::Side turns = [&](long units) {
    std::vector<std::unique_ptr<LevelModel>> models;
    for (long k = 0; k < units; ++k) models.push_back(std::make_unique<LevelModel>(Largest(), ModelSettings{false, true}));
    const double a = bench::ThreadSeconds();
    for (long k = 0; k < units; ++k) {
      const Position& p = positions[static_cast<size_t>(k % count)];
      benchmark::DoNotOptimize(models[static_cast<size_t>(k)]->Swipe(p.state, p.swipe));
    }
    return bench::ThreadSeconds() - a;
  };
  // Every pair plays every position on both sides, so each pair weighs the same hints.
  const bench::PairedFigures f =
      bench::MeasurePairs(state, "hint_over_turn", hints, turns, bench::PairSettings{count, count, {}});
  state.counters["hint_ms"] = 1000 * f.oursPerUnit;
  state.counters["turn_ms"] = 1000 * f.baselinePerUnit;
}
BENCHMARK(Hint_FromPlay)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
