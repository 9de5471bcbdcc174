// Engine time: real time, simulation (scaled) time, the global time scale and the fixed step.
//
// The frame loop advances these once per frame. The simulation's frame delta is the real delta capped
// at kMaximumDeltaTime (so a stall cannot make one frame's slide arbitrarily long) and multiplied by the
// time scale. Fixed steps are 0.02 s of simulation time each, taken from an accumulator; inside a fixed
// step deltaTime() answers the fixed step. Times are kept in double and handed out as float.
#pragma once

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

 private:
  friend class Engine;
  static TimeState& s() {
    static TimeState state;
    return state;
  }
};

}  // namespace engine
