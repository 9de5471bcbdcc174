// Two pieces of work compared in interleaved pairs, on the thread's CPU clock, by the median of the pairs.
//
// A speed target is a ratio to a baseline measured in the same run, so it holds on any machine. How the
// two are measured decides whether the ratio can be trusted on a busy one:
// - Each iteration of the benchmark's loop is one pair: our side and the baseline, one right after the
//   other, the order swapped from pair to pair so that neither always finds the caches as the other left
//   them. Both sides of a pair see the same moment of the machine's load.
// - Each side is timed on the calling thread's CPU clock (CLOCK_THREAD_CPUTIME_ID): time the thread spends
//   waiting for a core while another program runs is not counted, as wall-clock time would be.
// - A side repeats its unit of work until it takes about a quarter of a millisecond (calibrated once,
//   before the pairs, unless the benchmark fixes the count), so the clock's own cost (a system call,
//   about 0.4 µs) stays far below the work.
// - The figure is the median of the pairs' ratios (each side's time per unit, ours over the baseline's),
//   so a pair that another program's burst of cache or memory traffic disturbed is outvoted instead of
//   averaged in, and no single lucky pair decides it either.
//
// Two settings, read from the environment, let bench/CMakeLists.txt show that a gate fails a bad value
// (the false-pass check) without rebuilding anything:
//   MORVATH_BENCH_SLOWDOWN=F  our side is made F times slower (F >= 1): after its work it spins on the
//                             thread's CPU clock until F times the work's time has passed, inside its timing
//   MORVATH_BENCH_LOAD=N      N threads of busy work (sums over 4 MB of memory each) run beside the benchmark
//                             for the whole process, as other programs on a loaded machine would
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace bench {

// The calling thread's CPU time in seconds.
double ThreadSeconds();
// MORVATH_BENCH_SLOWDOWN (1 when unset); the first call also starts the MORVATH_BENCH_LOAD threads.
double Slowdown();
// Applies Slowdown() to work that took `counted` seconds of the thread's CPU time: spins on the same
// clock for (Slowdown() - 1) times that, and answers the work's time with the spin added.
double SlowedSeconds(double counted);
// The median of `values` (0 for none).
double Median(std::vector<double> values);

// One side of a pair: does `units` units of its work and answers the seconds that count, measured with
// ThreadSeconds() around the timed part (so that a side can prepare its work, untimed, first).
using Side = std::function<double(long units)>;
// A side whose unit of work is all timed.
template <class Fn>
Side Timed(Fn fn) {
  return [fn](long units) mutable {
    const double start = ThreadSeconds();
    for (long i = 0; i < units; ++i) fn();
    return ThreadSeconds() - start;
  };
}

struct PairSettings {
  long oursUnits = 0;  // units per side; 0: calibrated to about 250 µs
  long baselineUnits = 0;
  std::function<void()> beforePair;  // untimed, before each pair (both sides then work on the same input)
};

struct PairedFigures {
  double ratio = 0;        // median over the pairs of ours per unit / baseline per unit
  double oursPerUnit = 0;  // seconds, over all pairs (slowdown included)
  double baselinePerUnit = 0;
  long pairs = 0;
};

// Runs the pairs, one per iteration of `state`; sets the counters `<counter>` (the median ratio) and
// `<counter>_pairs`, and answers the figures.
PairedFigures MeasurePairs(benchmark::State& state, const std::string& counter, const Side& ours, const Side& baseline,
                           const PairSettings& settings = {});

}  // namespace bench
