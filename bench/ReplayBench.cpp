// Forged and mutated replay codes watched in the game, as a player pasting them would: how long the
// slowest `print` (the driver's state line, which asks the hint of the position reached) takes, and the
// slowest 600 frames of watching, against the median of the same run.
//
// The codes (MORVATH_FORGED_CODES of them, 10,000 unless set) are drawn from a fixed seed on the pinned
// copies of levels 20 and 27 (tests/data/pinned): half are random events (kinds and gaps of a few
// steps, as a forger would write them), half the pinned won attempts with one event changed, added or
// dropped. Each is pasted in the menu (`replay watch`); one the menu takes is watched for 600 frames
// of 1/60 s, then printed.
//
//   Replay_ForgedCodes   counters: codes, refused (by the menu), stopped (in play), played,
//                        print_ms_median, print_ms_slowest, frames_ms_median, frames_ms_slowest
//
// A figure for the closing note, not a test: nothing here fails on time. Run it alone:
//   ./build/bench/morvath_bench --benchmark_filter=Replay_ForgedCodes
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "core/AssetPaths.h"
#include "core/Constants.h"
#include "core/LevelAsset.h"
#include "core/ReplayCode.h"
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
#include "ui/ReplayPlayer.h"

#ifndef MORVATH_TEST_DATA_DIR
#define MORVATH_TEST_DATA_DIR "tests/data"
#endif

namespace game {
namespace {

// Won attempts on the pinned boards (their authored solutions at 1/60 s).
constexpr const char* kWon[] = {
    "MM2-8A0G-BVPN-GFM4-M6G7-HAB4-N059-R2K9-N82A-E6MT-99CA-KG5D-1AD4-N0H",
    "MM2-8DQF-XF6N-GFM4-M8G7-HA60-MP59-4JHH-NE0A-96MP-19CA-J055-KA90-MGD9-42JS-N42A-BF",
};

std::vector<std::string> ForgedCodes(size_t count) {
  std::mt19937 random(23);
  std::vector<Replay> won;
  for (const char* code : kWon) won.push_back(std::get<Replay>(ReplayCode::Decode(code)));
  std::vector<std::string> out;
  while (out.size() < count) {
    Replay r;
    if (out.size() % 2 == 0) {
      r = won[random() % won.size()];
      r.seed = random();
      r.events.clear();
      uint32_t step = 0;
      const size_t events = 1 + random() % 24;
      for (size_t i = 0; i < events; ++i) {
        step += random() % 4 == 0 ? 0 : random() % 400;
        r.events.push_back({static_cast<ReplayEventKind>(random() % 9), step});
      }
    } else {
      r = won[random() % won.size()];
      const size_t at = random() % r.events.size();
      switch (random() % 3) {
        case 0: r.events[at].kind = static_cast<ReplayEventKind>(random() % 9); break;
        case 1:
          r.events.insert(r.events.begin() + static_cast<long>(at),
                          {static_cast<ReplayEventKind>(random() % 9), r.events[at].step});
          break;
        default: r.events.erase(r.events.begin() + static_cast<long>(at)); break;
      }
    }
    if (std::optional<std::string> code = ReplayCode::Encode(r)) out.push_back(*code);
  }
  return out;
}

void Fresh() {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  engine::Engine::Reset();
  engine::ResetUiPointers();
  Constants::ResetToInitialValues();
  engine::PreferenceStore::Instance().OpenInMemory();
  engine::InstallEngineSystems();
  engine::PathGrid::SetDefaultThreading(engine::PathThreading::Deterministic);
  engine::Random::Seed(1);
  RegisterGameScenes();
  AssetPaths::SetLevelsDirectory(MORVATH_TEST_DATA_DIR "/pinned");
  engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
  engine::AdService::SetMode(engine::AdMode::Never);
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void Replay_ForgedCodes(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const char* env = std::getenv("MORVATH_FORGED_CODES");
  const size_t count = env ? std::strtoul(env, nullptr, 10) : 10000;
  const std::vector<std::string> codes = ForgedCodes(count);
  std::vector<double> prints, frames;
  long refused = 0, stopped = 0, played = 0;
  for (auto _ : state) {
    for (const std::string& code : codes) {
      Fresh();
      std::ostringstream out;
      ScriptDriver driver(HeadlessOptions{}, out);
      driver.RunLine("scene MainMenu");
      driver.RunLine("frames 2");
      driver.RunLine("replay watch " + code);
      for (int i = 0; i < 60 && !ReplayPlayer::Playing(); ++i) driver.Frame();
      if (!ReplayPlayer::Playing()) {
        ++refused;
        continue;
      }
      const auto a = Clock::now();
      for (int i = 0; i < 600; ++i) driver.Frame();
      const auto b = Clock::now();
      benchmark::DoNotOptimize(driver.StateLine());
      const auto c = Clock::now();
      frames.push_back(std::chrono::duration<double, std::milli>(b - a).count());
      prints.push_back(std::chrono::duration<double, std::milli>(c - b).count());
      if (ReplayPlayer::Playing() && !ReplayPlayer::Playing()->refusal().empty()) ++stopped;
      else ++played;
    }
  }
  engine::Engine::Reset();
  state.counters["codes"] = static_cast<double>(codes.size());
  state.counters["refused"] = static_cast<double>(refused);
  state.counters["stopped"] = static_cast<double>(stopped);
  state.counters["played"] = static_cast<double>(played);
  state.counters["print_ms_median"] = Median(prints);
  state.counters["print_ms_slowest"] = prints.empty() ? 0 : *std::max_element(prints.begin(), prints.end());
  state.counters["frames_ms_median"] = Median(frames);
  state.counters["frames_ms_slowest"] = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
}
BENCHMARK(Replay_ForgedCodes)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace game
