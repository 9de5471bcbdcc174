// DetectPlayerAndAttack: the chaser's detection volume, a trigger box around and ahead of the chaser.
// The moment the player enters it, the chase ends in a catch.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/BoxCollider.h"

namespace game {

class DetectPlayerAndAttack : public engine::Component {
 public:
  engine::Ref<engine::BoxCollider> enemyDetectionCollider;

  // Sets the detection volume's size, then its centre, in the chaser's own space.
  void SetCollider(engine::Vec3 value, engine::Vec3 center);
};

}  // namespace game
