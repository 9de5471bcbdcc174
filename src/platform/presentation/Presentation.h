// Presentation: the per-frame upkeep of everything the player sees and hears, in one call.
//
// TickPresentation(realDt) runs, in order: animators (simulation time — they slow down and stop with the
// time scale), particle systems (simulation time), audio (real time). The frame loop calls it once per
// frame after LateUpdate, before drawing; the renderer and the headless driver then read the model.
// ResetPresentation() puts the process-wide state back (master volume 1, no pressed pointers); it belongs
// among the engine's reset hooks.
#pragma once

namespace engine {

class ParticleSystemSystem {
 public:
  // Advances every enabled ParticleSystem of an active object by Time::deltaTime().
  static void Tick();
};

void TickPresentation(float realDt);
void ResetPresentation();

}  // namespace engine
