#include "moves/MovesController.h"

namespace game {

void MovesController::SetPlayerMove(engine::Vec3 pos, engine::Quat rot) {
  if (isPlayerReposition) return;
  playerPos.push_back(pos);
  playerRot.push_back(rot);
}

void MovesController::SetEnemyMove(engine::Vec3 pos, engine::Quat rot) {
  enemyPos.push_back(pos);
  enemyRot.push_back(rot);
}

}  // namespace game
