// The rules model's turn against the game's own turn, in the same run.
//
// The model's turn (LevelModel::Swipe) is what the level checker's searches, the generator and the
// game's hint run millions of times; the game's turn is the headless game playing the same swipe in the
// gameplay scene (arrow key down and up, then frames until the turn is over). Both play the same seeded
// random sequences of counted swipes on the largest shipped board (level 35, 9 × 9), restarting the
// level whenever an attempt ends.
//
//   Turn_Model          one iteration = one model turn
//   Turn_Game           one iteration = one game turn (level restarts are not timed)
//   Turn_Ratio          both in interleaved pairs (PairedRatio.h), each pair on the next 8 turns of the
//                       sequence; counter model_over_game is the median over the pairs of a model turn's
//                       time over a game turn's
//   Hint_ShortestWin    one iteration = a shortest-win search from the start of level 35 (the hint's cost)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "PairedRatio.h"
#include "core/LevelAsset.h"
#include "core/LevelModel.h"
#include "frontends/headless/HeadlessOptions.h"
#include "frontends/headless/ScriptDriver.h"
#include "platform/Application.h"
#include "platform/services/AdService.h"
#include "scenes/Boot.h"
#include "ui/PlayAdvisor.h"

#ifndef MORVATH_ASSETS_DIR
#define MORVATH_ASSETS_DIR "assets"
#endif

namespace game {
namespace {

constexpr int kLevel = 35;

const ParsedLevel& Level() {
  static const ParsedLevel level = [] {
    LevelLoadResult r = LevelAsset::Load(std::string(MORVATH_ASSETS_DIR) + "/levels", kLevel);
    if (!r) throw std::runtime_error(r.error.Message());
    return *r.level;
  }();
  return level;
}

const LevelModel& Model() {
  static const LevelModel model(Level());
  return model;
}

// Seeded random sequences of counted swipes, each up to the end of its attempt.
struct Turn {
  PlayState state;
  SwipeDirection swipe;
  bool last;  // the attempt ends with this turn
};

const std::vector<Turn>& Turns() {
  static const std::vector<Turn> turns = [] {
    std::vector<Turn> out;
    std::mt19937 rng(35);
    const LevelModel& model = Model();
    while (out.size() < 400) {
      PlayState s = model.Start();
      while (s.movesLeft > 0) {
        std::vector<SwipeDirection> counted;
        for (int d = 0; d < 4; ++d)
          if (s.lastStop != d) counted.push_back(static_cast<SwipeDirection>(d));
        const SwipeDirection d = counted[std::uniform_int_distribution<size_t>(0, counted.size() - 1)(rng)];
        TurnResult t = model.Swipe(s, d);
        out.push_back({s, d, t.end != TurnEnd::rest});
        if (t.end != TurnEnd::rest) break;
        s = t.after;
      }
      out.back().last = true;
    }
    return out;
  }();
  return turns;
}

// The headless game, booted once for the whole run.
ScriptDriver& Game() {
  static std::ostringstream sink;
  static ScriptDriver* driver = [] {
    static const std::string data = (std::filesystem::temp_directory_path() / "morvath-turn-bench").string();
    std::filesystem::remove_all(data);
    BootOptions boot;
    boot.dataDirectory = data;
    boot.levelsDirectory = std::string(MORVATH_ASSETS_DIR) + "/levels";
    boot.seed = 1;
    Boot(boot);
    engine::Application::UseHeadless();
    engine::AdService::SetMode(*engine::ParseAdMode("never"));
    HeadlessOptions options;
    options.headless = true;
    options.dataDir = data;
    options.levelsDir = boot.levelsDirectory;
    auto* d = new ScriptDriver(options, sink);
    for (const char* flag : {"SwipeTutorial", "MovesTutorial", "UndoTutorial", "SolutionTutorial", "PowerupsTutorial"})
      d->RunLine(std::string("pref set ") + flag + " 1");
    return d;
  }();
  return *driver;
}

void GameTurn(ScriptDriver& game, const Turn& t) {
  game.RunLine(std::string("key down ") + ScreenDirectionName(t.swipe));
  game.RunLine(std::string("key up ") + ScreenDirectionName(t.swipe));
  game.RunLine("settle");
}

void Turn_Model(benchmark::State& state) {
  const std::vector<Turn>& turns = Turns();
  const LevelModel& model = Model();
  size_t i = 0;
  for (auto _ : state) {
    const Turn& t = turns[i++ % turns.size()];
    benchmark::DoNotOptimize(model.Swipe(t.state, t.swipe));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Turn_Model);

void Turn_Game(benchmark::State& state) {
  const std::vector<Turn>& turns = Turns();
  ScriptDriver& game = Game();
  size_t i = 0;
  game.RunLine("level " + std::to_string(kLevel));
  for (auto _ : state) {
    const Turn& t = turns[i++ % turns.size()];
    GameTurn(game, t);
    if (t.last) {
      state.PauseTiming();
      game.RunLine("level " + std::to_string(kLevel));
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Turn_Game)->Unit(benchmark::kMillisecond);

void Turn_Ratio(benchmark::State& state) {
  constexpr long kWindow = 8;  // game turns a pair plays
  const std::vector<Turn>& turns = Turns();
  const LevelModel& model = Model();
  ScriptDriver& game = Game();
  game.RunLine("level " + std::to_string(kLevel));
  size_t first = 0, next = 0;  // the window of the pair; where the game stands in the sequence
  // The model plays the window's turns over and over; the game plays them once (it goes through the
  // sequence, restarting the level untimed whenever an attempt ends).
  const bench::Side modelTurns = [&](long units) {
    const double a = bench::ThreadSeconds();
    for (long k = 0; k < units; ++k) {
      const Turn& t = turns[(first + static_cast<size_t>(k % kWindow)) % turns.size()];
      benchmark::DoNotOptimize(model.Swipe(t.state, t.swipe));
    }
    return bench::ThreadSeconds() - a;
  };
  const bench::Side gameTurns = [&](long units) {
    double counted = 0;
    for (long k = 0; k < units; ++k) {
      const Turn& t = turns[next++ % turns.size()];
      const double a = bench::ThreadSeconds();
      GameTurn(game, t);
      counted += bench::ThreadSeconds() - a;
      if (t.last) game.RunLine("level " + std::to_string(kLevel));
    }
    return counted;
  };
  const bench::PairedFigures f = bench::MeasurePairs(state, "model_over_game", modelTurns, gameTurns,
                                                     bench::PairSettings{0, kWindow, [&] { first = next; }});
  state.counters["model_turns_per_s"] = f.oursPerUnit > 0 ? 1 / f.oursPerUnit : 0;
}
BENCHMARK(Turn_Ratio)->Unit(benchmark::kMillisecond);

void Hint_ShortestWin(benchmark::State& state) {
  const LevelModel& model = Model();
  for (auto _ : state) benchmark::DoNotOptimize(ShortestWin(model, model.Start()));
}
BENCHMARK(Hint_ShortestWin)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
