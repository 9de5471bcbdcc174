// WallClock: the calendar time the game reads (reminder delays, analytics time stamps).
//
// It is the system clock plus an offset that tests and the headless driver move forward to play "three
// days later" without waiting, or a fixed instant when a test needs exact values. Reset() goes back to the
// plain system clock (Engine::Reset does not touch it: calendar time is not part of a scene).
// Main thread only.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace engine {

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  using Duration = std::chrono::system_clock::duration;

  static TimePoint Now() {
    State& s = state();
    return (s.fixed ? *s.fixed : std::chrono::system_clock::now()) + s.offset;
  }
  // Milliseconds since the Unix epoch.
  static long long NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
  }
  // Moves the clock on (a negative span is ignored: calendar time never runs backwards for the game).
  static void Advance(Duration span) {
    if (span > Duration::zero()) state().offset += span;
  }
  // Stops the clock at `instant` (then only Advance moves it); nullopt lets it run again.
  static void SetFixed(std::optional<TimePoint> instant) {
    state().fixed = instant;
    state().offset = Duration::zero();
  }
  static void Reset() { state() = State{}; }

  // "2024-05-01T12:00:00Z", UTC, whole seconds.
  static std::string Iso8601(TimePoint instant);

 private:
  struct State {
    std::optional<TimePoint> fixed;
    Duration offset = Duration::zero();
  };
  static State& state() {
    static State s;
    return s;
  }
};

inline std::string WallClock::Iso8601(TimePoint instant) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(instant);
  const auto days = std::chrono::floor<std::chrono::days>(seconds);
  const std::chrono::year_month_day date{days};
  const std::chrono::hh_mm_ss<std::chrono::seconds> time{seconds - days};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02lldZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                static_cast<long long>(time.seconds().count()));
  return text;
}

}  // namespace engine
