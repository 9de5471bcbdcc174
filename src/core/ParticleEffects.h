// The visual effects other components ask the ParticleSystemManager for (integer values).
#pragma once

namespace game {

enum class ParticleEffects {
  Blood_Dripping = 0,
  Blood_Splat = 1,
  Slow_Effect = 2,
  Magic_Buff = 3,
  Freeze = 4,
  Magic_Field = 5,
  Magic_Pillar_Blast = 6,
};

}  // namespace game
