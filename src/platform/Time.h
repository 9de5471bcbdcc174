// Engine time: real time, simulation (scaled) time, the global time scale and the fixed step.
//
// The frame loop advances these once per frame. The simulation's frame delta is the real delta capped
// at kMaximumDeltaTime (so a stall cannot make one frame's slide arbitrarily long) and multiplied by the
// time scale. Fixed steps are 0.02 s of simulation time each, taken from an accumulator; inside a fixed
// step deltaTime() answers the fixed step. Times are kept in double and handed out as float.
//
// The fixed steps are also the game's clock. Everything that decides the game happens in a fixed step,
// as it begins or ends (see Engine.h), so what a frame does between steps takes effect with the next
// step, whatever the frame rate. fixedStepCount() is the number of the step at which what is done now
// takes effect: between steps, and as step k begins, k; inside step k and at its end, k + 1. Delays in
// simulation seconds are whole fixed steps (StepsOf): a call due at step n runs once steps 0 … n − 1
// are done.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0;
  double realtime = 0;
  double accumulator = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  long frameCount = 0;
  bool inFixedStep = false;
  uint64_t fixedSteps = 0;  // fixed steps begun
};

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  // Simulation seconds since start (scaled).
  static float time() { return static_cast<float>(s().time); }
  static double timeAsDouble() { return s().time; }
  // Scaled delta of this frame; the fixed step inside FixedUpdate and physics.
  static float deltaTime() { return s().inFixedStep ? kFixedDeltaTime : s().deltaTime; }
  static float unscaledDeltaTime() { return s().unscaledDeltaTime; }
  // Real seconds since start, never scaled nor capped.
  static float realtimeSinceStartup() { return static_cast<float>(s().realtime); }
  static double realtimeAsDouble() { return s().realtime; }
  static float fixedDeltaTime() { return kFixedDeltaTime; }
  static float timeScale() { return s().timeScale; }
  static void SetTimeScale(float scale) { s().timeScale = scale < 0 ? 0 : scale; }
  static long frameCount() { return s().frameCount; }
  static bool inFixedStep() { return s().inFixedStep; }
  // The number of the fixed step at which what is done now takes effect (see above).
  static uint64_t fixedStepCount() { return s().fixedSteps; }
  // A delay in simulation seconds as whole fixed steps, to the nearest (never below 0). 0.2 s is 10.
  static int64_t StepsOf(double seconds) {
    return seconds > 0 ? static_cast<int64_t>(std::llround(seconds / static_cast<double>(kFixedDeltaTime))) : 0;
  }

 private:
  friend class Engine;
  static TimeState& s() {
    static TimeState state;
    return state;
  }
};

}  // namespace engine
