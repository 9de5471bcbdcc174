#include "chaser/DetectPlayerAndAttack.h"

namespace game {

void DetectPlayerAndAttack::SetCollider(engine::Vec3 value, engine::Vec3 center) {
  if (!enemyDetectionCollider) return;
  enemyDetectionCollider->SetSize(value);
  enemyDetectionCollider->SetCenter(center);
}

}  // namespace game
