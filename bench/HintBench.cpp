// The Hint button's cost, beside one simulated turn, in the same run.
//
// The hint is a shortest-win search (HintSearch, waits included, as PlayAdvisor asks it) from where the
// player stands. The positions are the resting states of seeded random swipe sequences on the largest
// shipped board (the level with the most cells; 35 today, 9 × 9). Each iteration times one hint and,
// right after, one model turn (LevelModel::Swipe) from the same position, so both are measured under the
// same load; each on a model of its own, as the first hint of an attempt finds it (later hints of the
// attempt find the model's caches warm and cost less).
//
// The Hint button's target is 2 ms a hint on this board; the ratio is what CI checks (bench/CMakeLists.txt),
// since it holds on any machine.
//
//   Hint_FromPlay   counters: hint_ms (one hint), turn_ms (one simulated turn), hint_over_turn
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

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
  using Clock = std::chrono::steady_clock;
  const std::vector<Position> positions = Positions(LevelModel(Largest(), ModelSettings{false, true}));
  double hintSeconds = 0, turnSeconds = 0;
  size_t i = 0;
  for (auto _ : state) {
    const Position& p = positions[i++ % positions.size()];
    // A model of its own for the hint and another for the turn, made before the clock starts: nothing a
    // model keeps from one search (the chaser's next steps, the hero's places) helps the next, and the
    // turn is one a model plays first, not one the search has just played.
    state.PauseTiming();
    const LevelModel model(Largest(), ModelSettings{false, true});
    const LevelModel turnModel(Largest(), ModelSettings{false, true});
    state.ResumeTiming();
    const auto a = Clock::now();
    benchmark::DoNotOptimize(HintSearch(model, p.state));
    const auto b = Clock::now();
    benchmark::DoNotOptimize(turnModel.Swipe(p.state, p.swipe));
    const auto c = Clock::now();
    hintSeconds += std::chrono::duration<double>(b - a).count();
    turnSeconds += std::chrono::duration<double>(c - b).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["hint_ms"] = n > 0 ? 1000 * hintSeconds / n : 0;
  state.counters["turn_ms"] = n > 0 ? 1000 * turnSeconds / n : 0;
  state.counters["hint_over_turn"] = turnSeconds > 0 ? hintSeconds / turnSeconds : 0;
}
BENCHMARK(Hint_FromPlay)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
