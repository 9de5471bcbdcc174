// ParticleSystem: a small emitter simulated in simulation time, drawn by the renderer as coloured points.
//
// A play runs for `duration` seconds (starting over when `loop` is set), emitting `rateOverTime`
// particles a second plus `burstCount` at the start of each cycle while emission is enabled; each
// particle flies from the object's origin in a direction drawn from a seeded generator (so runs repeat
// exactly) at `startSpeed`, falls with `gravity` and dies after `startLifetime`. Particles live in the
// object's local space. Stop() ends emission and lets living particles finish (or clears them);
// isPlaying() is false from then on, or once a non-looping play has emitted its cycle and its last particle
// has died. The emission switch only gates new particles: a play with emission off keeps playing.
// Activating the object plays the system when `playOnAwake` is set; deactivating it stops and clears it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

struct Particle {
  Vec3 position;  // local to the system's object
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 0.1f;
  Color color;
};

class ParticleSystem : public Component {
 public:
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 1.0f;
  float startSpeed = 1.0f;
  float startSize = 0.1f;
  Color startColor = Color::White();
  float rateOverTime = 10.0f;
  int burstCount = 0;
  float gravity = 0.0f;           // world units per second², pulling towards -y
  float spread = 1.0f;            // 0: straight up the object's y axis; 1: any direction of the upper half
  int maxParticles = 256;
  std::uint32_t seed = 12345;

  void Play();
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && !cycleDone_ && emissionEnabled_; }
  bool emissionEnabled() const { return emissionEnabled_; }
  void SetEmissionEnabled(bool on) { emissionEnabled_ = on; }
  // Seconds into the current cycle.
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  size_t particleCount() const { return particles_.size(); }

  // Advances the simulation by `dt` seconds (ParticleSystemSystem::Tick passes the frame's deltaTime).
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Emit(int count);
  float NextUnit();  // 0..1

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool cycleDone_ = false;
  bool emissionEnabled_ = true;
  float time_ = 0;
  float emitCarry_ = 0;
  std::uint32_t rng_ = 0;
};

}  // namespace engine
