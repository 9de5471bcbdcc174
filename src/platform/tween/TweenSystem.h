// TweenSystem: puts the tweens into the frame loop.
//
// Install() registers Tick as the engine's tween phase (once per frame, after routines and before
// LateUpdate) and a reset hook that drops every tween when the engine is reset. Calling it again is
// harmless. Tick advances simulation tweens by the frame's scaled delta (Time::deltaTime, so time scale 0
// freezes them) and real-time tweens by the real delta (Time::unscaledDeltaTime).
#pragma once

namespace engine {

class TweenSystem {
 public:
  static void Install();
  static void Tick();
};

}  // namespace engine
