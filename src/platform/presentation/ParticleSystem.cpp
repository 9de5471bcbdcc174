// ParticleSystem simulation: explicit Euler steps, fractional emission carried between frames.
#include "platform/presentation/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// Emits and moves particles in steps. Play restarts the clock, the carry and the generator and
// emits the first burst; Simulate moves the living particles before it emits, so new ones start at
// age 0 and first move in the next call. After a cycle that does not loop, the system counts as
// playing until its last particle dies, and Play does nothing until then.
void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  cycleDone_ = false;
  time_ = 0;
  emitCarry_ = 0;
  rng_ = seed ? seed : 1;
  if (emissionEnabled_) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  cycleDone_ = false;
  time_ = 0;
  if (clear) particles_.clear();
}

float ParticleSystem::NextUnit() {
  rng_ = rng_ * 1664525u + 1013904223u;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    float yaw = NextUnit() * 2.0f * std::numbers::pi_v<float>;
    float tilt = NextUnit() * std::clamp(spread, 0.0f, 1.0f) * 0.5f * std::numbers::pi_v<float>;
    Vec3 dir{std::sin(tilt) * std::cos(yaw), std::cos(tilt), std::sin(tilt) * std::sin(yaw)};
    particles_.push_back({{}, dir * startSpeed, 0.0f, startLifetime, startSize, startColor});
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!(dt > 0)) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;

  float left = dt;
  // A step may cross cycle ends: with duration 5, time 4.9 and dt 0.3, it emits for 0.1, wraps
  // with a new burst, then emits for the remaining 0.2.
  while (left > 0 && !cycleDone_) {
    float step = std::min(left, duration - time_);
    if (step < 0) step = 0;
    if (emissionEnabled_) {
      // At 10 per second and steps of 0.016 the carry grows by 0.16; the seventh step reaches
      // 1.12, emits one particle and keeps 0.12.
      emitCarry_ += rateOverTime * step;
      int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      Emit(n);
    }
    time_ += step;
    left -= step;
    if (time_ >= duration) {
      if (loop && duration > 0) {
        time_ = 0;
        if (emissionEnabled_) Emit(burstCount);
      } else {
        cycleDone_ = true;
      }
    }
  }
  if (cycleDone_ && particles_.empty()) {
    playing_ = false;
    cycleDone_ = false;
  }
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(true); }

}  // namespace engine
