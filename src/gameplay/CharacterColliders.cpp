#include "gameplay/CharacterColliders.h"

#include "chaser/DetectPlayerAndAttack.h"
#include "core/GameManager.h"
#include "core/TurnSizes.h"
#include "player/PlayerController.h"

namespace game {

void CharacterColliders::SetPlayerAndEnemyCollider(GridType type) {
  // The sizes live with the rules model's (core/TurnSizes.h); a size outside the table changes neither box.
  turn::CharacterBoxes r;
  if (!turn::CharacterBoxesOf(type, r)) return;
  GameManager* gm = GameManager::Instance();
  if (gm->playerController) gm->playerController->SetBoxCollider(r.playerSize, r.playerCenter);
  if (gm->detectPlayerAndAttack) gm->detectPlayerAndAttack->SetCollider(r.detectionSize, r.detectionCenter);
}

}  // namespace game
