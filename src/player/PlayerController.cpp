#include "player/PlayerController.h"

namespace game {

void PlayerController::SetBoxCollider(engine::Vec3 size, engine::Vec3 center) {
  if (!playerCollider) return;
  playerCollider->SetCenter(center);
  playerCollider->SetSize(size);
}

}  // namespace game
