// Timed routines: C++20 coroutines that alternate work with waits.
//
// A routine is written as a function returning Routine and started on a component:
//
//   Routine UIManager::UpdateReviveScreen(bool status, float delay) {
//     co_await WaitForSeconds(delay);          // simulation seconds: stands still at time scale 0
//     reviveScreen->SetActive(status);
//   }
//   StartRoutine(UpdateReviveScreen(true, 8.5f));
//
// Starting runs the body at once up to its first wait. Afterwards the frame loop resumes it when its wait
// is over: WaitForSeconds and WaitForFixedSteps at the end of the fixed step after which it is due (a
// simulation-time wait is a whole number of fixed steps, so what a routine does after it happens at the
// same point of the game at every frame rate); WaitForSecondsRealtime in the routine pass after Update,
// on real time; NextFrame in the next frame's routine pass; WaitForEndOfFrame in the end-of-frame pass;
// WaitUntil when its predicate holds at a routine pass. A routine never resumes in the pass it waited
// in. A routine dies with its component, is stopped when the component's object is deactivated, and can
// be stopped all at once per component.
#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "platform/Coroutine.h"
#include "platform/Time.h"

namespace engine {

enum class WaitKind { None, NextFrame, FixedSteps, RealSeconds, EndOfFrame, Until };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;  // absolute real time (RealSeconds), or the fixed step to resume at (FixedSteps)
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(h_); }
  bool Done() const { return !h_ || h_.done(); }
  void Resume() {
    if (h_ && !h_.done()) {
      h_.promise().wait = {};
      h_.resume();
    }
  }
  const WaitState& Wait() const { return h_.promise().wait; }

 private:
  void Destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_{};
};

namespace detail {
double NowStep();
double NowReal();
struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(state); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Wait `seconds` of simulation time (follows the time scale), counted in whole fixed steps.
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
  return {{WaitKind::FixedSteps, detail::NowStep() + static_cast<double>(Time::StepsOf(seconds)), {}}};
}
// Wait `steps` fixed steps: resume once that many steps have run from the one at which what is done now
// takes effect (Time::fixedStepCount()).
inline detail::WaitAwaiter WaitForFixedSteps(int steps) {
  return {{WaitKind::FixedSteps, detail::NowStep() + static_cast<double>(steps < 0 ? 0 : steps), {}}};
}
// Wait `seconds` of real time (runs while the game is paused).
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
  return {{WaitKind::RealSeconds, detail::NowReal() + seconds, {}}};
}
// Resume in the next frame's routine pass.
inline detail::WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0, {}}}; }
// Resume at the end of this frame, after rendering.
inline detail::WaitAwaiter WaitForEndOfFrame() { return {{WaitKind::EndOfFrame, 0, {}}}; }
// Resume at the first routine pass at which `predicate` holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {{WaitKind::Until, 0, std::move(predicate)}};
}

}  // namespace engine
