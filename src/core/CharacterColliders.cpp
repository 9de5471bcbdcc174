/*
 * Fits two boxes to the board size: the player's collider and the volume in which the chaser
 * detects the player. One switch picks both sizes and centres as a row, and each pair then goes to
 * its own component through GameManager.
 */
#include "core/CharacterColliders.h"

#include "chaser/DetectPlayerAndAttack.h"
#include "core/GameManager.h"
#include "player/PlayerController.h"

namespace game {

void CharacterColliders::SetPlayerAndEnemyCollider(GridType type) {
  struct Row {
    engine::Vec3 playerSize, playerCenter, detectionSize, detectionCenter;
  };
  Row r;
  switch (type) {
    case GridType::grid6_6: r = {{0.2f, 1.15f, 0.4f}, {0, 0.6f, 0.07f}, {1, 1, 2.4f}, {0, 0, 0.34f}}; break;
    case GridType::grid7_6: r = {{0.15f, 1.15f, 0.3f}, {0, 0.6f, 0.09f}, {1, 1, 2.5f}, {0, 0, 0.5f}}; break;
    case GridType::grid7_7: r = {{0.15f, 1.15f, 0.25f}, {0, 0.6f, 0.12f}, {1, 1, 2.2f}, {0, 0, 0.45f}}; break;
    case GridType::grid8_7: r = {{0.15f, 1.15f, 0.25f}, {0, 0.6f, 0.1f}, {1, 1, 2.2f}, {0, 0, 0.3f}}; break;
    case GridType::grid8_8: r = {{0.15f, 1.15f, 0.28f}, {0, 0.6f, 0.06f}, {1, 1, 2}, {0, 0, 0.3f}}; break;
    case GridType::grid9_9: r = {{0.15f, 1.15f, 0.2f}, {0, 0.6f, 0.1f}, {1, 1, 1.6f}, {0, 0, 0.3f}}; break;
    default: return;  // a size outside the table changes neither box
  }
  GameManager* gm = GameManager::Instance();
  // Each reference is tested on its own, so when only one is set, that box still changes.
  if (gm->playerController) gm->playerController->SetBoxCollider(r.playerSize, r.playerCenter);
  if (gm->detectPlayerAndAttack) gm->detectPlayerAndAttack->SetCollider(r.detectionSize, r.detectionCenter);
}

}  // namespace game
