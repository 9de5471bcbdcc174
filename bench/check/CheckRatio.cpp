// check_ratio: runs a benchmark and checks a ratio it reports against a bound; ctest runs it for every
// speed gate (bench/CMakeLists.txt).
//
//   check_ratio --bench EXE --filter REGEX --counter NAME (--at-most X | --at-least X)
//               [--repetitions N] [--min-time SECONDS] [--baseline-bench EXE] [--false-pass FACTOR]
//               [--run-with "COMMAND ARGS"] [--skip-unless PROGRAM]
//
// One program: the benchmark measures both sides itself, in interleaved pairs (PairedRatio.h), and
// reports the counter NAME, the median of its pairs, once per repetition. The gate takes the median of
// the repetitions (default 5) for each benchmark the filter matches, and every one must keep its bound.
//
// Two programs (--baseline-bench): the same benchmark built twice, on our code and on the baseline's, one
// run of each after the other, the order swapped from pair to pair; each run reports the thread CPU time
// of one iteration. The value of a pair is the baseline's time over ours (a speed-up, NAME), and the gate
// takes the median of the pairs (default 5).
//
// --false-pass FACTOR: shows that the gate fails a value FACTOR times beyond its bound. It measures the
// value as the gate does, then runs the same measurement again with our side slowed down by as much as
// takes the value FACTOR times past the bound (MORVATH_BENCH_SLOWDOWN), under a load of busy threads on
// every core (MORVATH_BENCH_LOAD). It passes when the gate fails every slowed benchmark; a pass there
// would be a false pass.
//
// --run-with: the benchmark runs under another program (xvfb-run for the one that needs a window);
// --skip-unless: when PROGRAM is not installed the gate is skipped (exit status 77), saying why.
//
// Exit status: 0 when the gate holds (or, with --false-pass, when it failed as it should), 1 when not,
// 2 for bad arguments or a benchmark that did not run, 77 when skipped.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

struct Options {
  std::string bench, baselineBench, filter, counter, runWith, skipUnless;
  std::optional<double> atMost, atLeast;
  int repetitions = 5;
  double minTime = 0.1;
  double falsePass = 0;
};

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "check_ratio: " << message << "\n";
  std::exit(2);
}

double Number(const std::string& text, const std::string& what) {
  try {
    size_t used = 0;
    const double v = std::stod(text, &used);
    if (used == text.size()) return v;
  } catch (const std::exception&) {
  }
  Fail(what + " takes a number, not \"" + text + "\"");
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(a + " needs a value");
      return argv[++i];
    };
    if (a == "--bench") o.bench = value();
    else if (a == "--baseline-bench") o.baselineBench = value();
    else if (a == "--filter") o.filter = value();
    else if (a == "--counter") o.counter = value();
    else if (a == "--at-most") o.atMost = Number(value(), a);
    else if (a == "--at-least") o.atLeast = Number(value(), a);
    else if (a == "--repetitions") o.repetitions = static_cast<int>(Number(value(), a));
    else if (a == "--min-time") o.minTime = Number(value(), a);
    else if (a == "--false-pass") o.falsePass = Number(value(), a);
    else if (a == "--run-with") o.runWith = value();
    else if (a == "--skip-unless") o.skipUnless = value();
    else Fail("unknown option \"" + a + "\"");
  }
  if (o.bench.empty() || o.filter.empty() || o.counter.empty()) Fail("--bench, --filter and --counter are needed");
  if (o.atMost.has_value() == o.atLeast.has_value()) Fail("give one of --at-most and --at-least");
  if (o.repetitions < 1 || o.repetitions > 99) Fail("--repetitions takes 1 to 99");
  if (o.falsePass != 0 && o.falsePass <= 1) Fail("--false-pass takes a factor above 1");
  return o;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs one benchmark program and answers its JSON report.
std::string runWith;  // --run-with

nlohmann::json RunBench(const std::string& exe, const std::string& filter, int repetitions, double minTime,
                        const std::string& environment) {
  std::ostringstream command;
  command << environment << (runWith.empty() ? "" : runWith + " ") << Quote(exe) << " --benchmark_format=json "
          << Quote("--benchmark_filter=" + filter) << " --benchmark_repetitions=" << repetitions
          << " --benchmark_min_time=" << minTime;
  FILE* pipe = popen(command.str().c_str(), "r");
  if (!pipe) Fail("cannot run " + exe);
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  if (status != 0) Fail(exe + " " + filter + " failed (status " + std::to_string(status) + ")");
  try {
    return nlohmann::json::parse(out);
  } catch (const std::exception& e) {
    Fail(exe + " printed no JSON report: " + e.what());
  }
}

using Values = std::map<std::string, std::vector<double>>;  // benchmark name -> values seen

// The counter of every repetition of every benchmark the filter matched.
Values CountersOf(const nlohmann::json& report, const std::string& counter) {
  Values out;
  for (const auto& b : report.at("benchmarks")) {
    if (b.value("run_type", "iteration") != "iteration") continue;  // the mean, median and deviation rows
    const std::string name = b.at("run_name");
    if (!b.contains(counter)) Fail(name + " reports no counter " + counter);
    out[name].push_back(b.at(counter).get<double>());
  }
  return out;
}

// One iteration's thread CPU time, in seconds, of the single benchmark of a report.
double CpuSeconds(const nlohmann::json& report, std::string& name) {
  for (const auto& b : report.at("benchmarks")) {
    if (b.value("run_type", "iteration") != "iteration") continue;
    name = b.at("run_name");
    const std::string unit = b.value("time_unit", "ns");
    const double scale = unit == "s" ? 1 : unit == "ms" ? 1e-3 : unit == "us" ? 1e-6 : 1e-9;
    return b.at("cpu_time").get<double>() * scale;
  }
  Fail("the filter matched no benchmark");
}

// The environment of a run: our side slowed down by `slowdown` (none at 1), and, whenever anything is
// slowed down, busy threads on every core beside both sides.
std::string Environment(double slowdown, bool ours) {
  if (slowdown <= 1) return "";
  std::ostringstream e;
  e.precision(6);
  if (ours) e << "MORVATH_BENCH_SLOWDOWN=" << slowdown << " ";
  e << "MORVATH_BENCH_LOAD=" << std::max(1u, std::thread::hardware_concurrency()) << " ";
  return e.str();
}

// Measures the gate's values: per benchmark, the values the gate takes the median of.
Values Measure(const Options& o, const std::string& filter, double slowdown) {
  if (o.baselineBench.empty()) {
    return CountersOf(RunBench(o.bench, filter, o.repetitions, o.minTime, Environment(slowdown, true)), o.counter);
  }
  Values out;
  std::string name;
  for (int pair = 0; pair < o.repetitions; ++pair) {
    double ours = 0, baseline = 0;
    std::string baselineName;
    for (int side = 0; side < 2; ++side) {
      if ((side == 0) == (pair % 2 == 0)) {
        ours = CpuSeconds(RunBench(o.bench, filter, 1, o.minTime, Environment(slowdown, true)), name);
      } else {
        baseline = CpuSeconds(RunBench(o.baselineBench, filter, 1, o.minTime, Environment(slowdown, false)), baselineName);
      }
    }
    if (baselineName != name) Fail("the two programs ran different benchmarks: " + name + ", " + baselineName);
    std::cout << "  pair " << pair + 1 << ": ours " << ours * 1e3 << " ms, baseline " << baseline * 1e3 << " ms\n";
    out[name].push_back(ours > 0 ? baseline / ours : 0);
  }
  return out;
}

std::string Join(const std::vector<double>& v) {
  std::ostringstream s;
  for (size_t i = 0; i < v.size(); ++i) s << (i ? ", " : "") << v[i];
  return s.str();
}

// Prints each benchmark's median against the bound; answers the medians and whether all kept it.
bool Judge(const Options& o, const Values& values, std::map<std::string, double>& medians) {
  bool all = true;
  for (const auto& [name, seen] : values) {
    const double m = Median(seen);
    medians[name] = m;
    const bool keeps = o.atMost ? m <= *o.atMost : m >= *o.atLeast;
    std::cout << name << ": median " << o.counter << " = " << m << " of " << Join(seen) << " ("
              << (o.atMost ? "at most " + std::to_string(*o.atMost) : "at least " + std::to_string(*o.atLeast))
              << "): " << (keeps ? "kept" : "NOT kept") << "\n";
    all = all && keeps;
  }
  return all;
}

std::string ExactFilter(const std::string& name) {
  std::string out = "^";
  for (char c : name) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out + "$";
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  std::cout.precision(4);
  if (!o.skipUnless.empty() && std::system(("command -v " + Quote(o.skipUnless) + " >/dev/null 2>&1").c_str()) != 0) {
    std::cout << o.skipUnless << " is not installed (tools/setup/install-packages installs it): the gate is skipped\n";
    return 77;
  }
  runWith = o.runWith;
  const Values clean = Measure(o, o.filter, 1);
  if (clean.empty()) Fail("the filter " + o.filter + " matched no benchmark");
  std::map<std::string, double> medians;
  const bool kept = Judge(o, clean, medians);
  if (o.falsePass == 0) return kept ? 0 : 1;

  // The false-pass check: each benchmark slowed until its value is falsePass times beyond the bound.
  bool allFailed = true;
  for (const auto& [name, value] : medians) {
    if (value <= 0) Fail(name + ": no value to slow down from");
    const double slowdown = o.atMost ? std::max(1.0, o.falsePass * *o.atMost / value)
                                     : std::max(1.0, o.falsePass * value / *o.atLeast);
    std::cout << name << ": slowed down " << slowdown << "x, under load, for a value " << o.falsePass
              << " times beyond the bound\n";
    std::map<std::string, double> slowed;
    const bool passed = Judge(o, Measure(o, o.baselineBench.empty() ? ExactFilter(name) : o.filter, slowdown), slowed);
    if (passed) {
      std::cout << name << ": FALSE PASS: the gate kept a value " << o.falsePass << " times beyond its bound\n";
      allFailed = false;
    } else {
      std::cout << name << ": the gate failed the slowed value, as it should\n";
    }
  }
  return allFailed ? 0 : 1;
}
