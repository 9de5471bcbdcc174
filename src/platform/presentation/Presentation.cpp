// Presentation upkeep: animators, particles, audio.
#include "platform/presentation/Presentation.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/widgets/Canvas.h"

namespace engine {

// Advances the scene's animators, particles and sound each frame, and resets the shared sound and
// pointer state.
void ParticleSystemSystem::Tick() {
  const float dt = Time::deltaTime();
  for (ParticleSystem* p : FindObjectsOfType<ParticleSystem>())
    if (p->isActiveAndEnabled()) p->Simulate(dt);
}

// Animators go first, so a particle system started by an animation event can already be simulated
// in the same frame.
void TickPresentation(float realDt) {
  AnimatorSystem::Tick();
  ParticleSystemSystem::Tick();
  AudioSystem::Tick(realDt);
}

void ResetPresentation() {
  AudioSystem::Reset();
  ResetUiPointers();
}

}  // namespace engine
