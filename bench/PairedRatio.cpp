// Interleaved pairs on the thread's CPU clock; see PairedRatio.h.
#include "PairedRatio.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace bench {
namespace {

// An unset or empty variable gives the fallback silently; text that is not wholly a number, such
// as "2x", or a value out of range gives it with a message on stderr.
double Setting(const char* name, double fallback, double least) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // The negated comparison also turns away NaN, which strtod accepts and which would pass a plain
  // value < least.
  if (end == text || *end != '\0' || !(value >= least) || value > 1000) {
    std::fprintf(stderr, "%s=\"%s\" is not a number from %g to 1000; using %g\n", name, text, least, fallback);
    return fallback;
  }
  return value;
}

// Busy work of another program: sums over its own 4 MB, so that it competes for the caches and the memory
// bus as well as for the cores.
void Load() {
  std::vector<uint64_t> memory(512 * 1024, 1);
  uint64_t sum = 0;
  // The stride is odd and the element count a power of two (524,288), so the walk touches every
  // element before it repeats one.
  for (size_t i = 0;; i = (i + 4099) % memory.size()) {
    sum += memory[i];
    memory[i] = sum;
  }
}

void StartLoad() {
  const int threads = static_cast<int>(Setting("MORVATH_BENCH_LOAD", 0, 0));
  // Load never returns, so the threads are detached, not joined; they end with the process.
  for (int i = 0; i < threads; ++i) std::thread(Load).detach();
  if (threads > 0) std::fprintf(stderr, "running %d threads of load beside the benchmark\n", threads);
}

}  // namespace

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Slowdown() {
  // A static's initialiser runs once, so later calls neither start more load threads nor read the
  // environment again.
  static const double factor = [] {
    StartLoad();
    const double f = Setting("MORVATH_BENCH_SLOWDOWN", 1, 1);
    if (f > 1) std::fprintf(stderr, "our side is slowed down %.3fx (MORVATH_BENCH_SLOWDOWN)\n", f);
    return f;
  }();
  return factor;
}

double SlowedSeconds(double counted) {
  const double f = Slowdown();
  if (f <= 1 || counted <= 0) return counted;
  const double start = ThreadSeconds();
  // With a factor of 1.5 and 200 µs counted, the spin lasts 100 µs and the answer is about 300 µs.
  const double until = start + (f - 1) * counted;
  double now = start;
  while (now < until) now = ThreadSeconds();
  return counted + (now - start);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const size_t mid = values.size() / 2;
  // Everything before mid is now no larger than values[mid], so for an even count the lower middle
  // value is the largest of that front part: {4, 1, 3, 2} gives 3 and 2, hence 2.5.
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
  const double upper = values[mid];
  if (values.size() % 2 == 1) return upper;
  return (upper + *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid))) / 2;
}

PairedFigures MeasurePairs(benchmark::State& state, const std::string& counter, const Side& ours, const Side& baseline,
                           const PairSettings& settings) {
  constexpr double kSideSeconds = 250e-6;
  constexpr long kMostUnits = 1 << 16;
  Slowdown();  // the load, if any, runs from before the calibration
  if (settings.beforePair) settings.beforePair();
  // Each side's units: doubled until the side takes long enough.
  auto calibrate = [&](const Side& side, long fixed) {
    if (fixed > 0) return fixed;
    long units = 1;
    while (units < kMostUnits && side(units) < kSideSeconds) units *= 2;
    return units;
  };
  const long oursUnits = calibrate(ours, settings.oursUnits);
  const long baselineUnits = calibrate(baseline, settings.baselineUnits);
  auto timeOurs = [&] { return SlowedSeconds(ours(oursUnits)); };
  PairedFigures f;
  std::vector<double> ratios;
  double oursTotal = 0, baselineTotal = 0;
  for (auto _ : state) {
    if (settings.beforePair) {
      state.PauseTiming();
      settings.beforePair();
      state.ResumeTiming();
    }
    double o = 0, b = 0;
    if (f.pairs % 2 == 0) {
      o = timeOurs();
      b = baseline(baselineUnits);
    } else {
      b = baseline(baselineUnits);
      o = timeOurs();
    }
    oursTotal += o;
    baselineTotal += b;
    // A side that read as zero time would give a ratio of zero or a division by zero, so such a
    // pair stays out of the median, though it still counts in the totals and in f.pairs.
    if (o > 0 && b > 0) ratios.push_back((o / static_cast<double>(oursUnits)) / (b / static_cast<double>(baselineUnits)));
    ++f.pairs;
  }
  f.ratio = Median(ratios);
  if (f.pairs > 0) {
    f.oursPerUnit = oursTotal / static_cast<double>(f.pairs * oursUnits);
    f.baselinePerUnit = baselineTotal / static_cast<double>(f.pairs * baselineUnits);
  }
  state.counters[counter] = f.ratio;
  state.counters[counter + "_pairs"] = static_cast<double>(f.pairs);
  return f;
}

}  // namespace bench
