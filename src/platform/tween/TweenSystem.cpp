// The tween phase of the frame loop and the reset hook; the tweens themselves live in Tween.cpp.
#include "platform/tween/TweenSystem.h"

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/tween/Tween.h"

namespace engine {

void TweenSystem::Install() {
  Engine::SetTweenStep([] { Tick(); });
  // Reset hooks cannot be removed, so one is added per process however often Install is called.
  static bool resetHooked = false;
  if (!resetHooked) {
    resetHooked = true;
    Engine::AddResetHook([] { Tween::CancelAll(); });
  }
}

void TweenSystem::Tick() { Tween::Advance(Time::deltaTime(), Time::unscaledDeltaTime()); }

}  // namespace engine
