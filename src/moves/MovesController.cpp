// The move history: the two stacks of resting places and the undo, which walks both characters back one
// entry (moves are not given back), and the placements a revive and the solution playback restore.
#include "moves/MovesController.h"

#include "chaser/DetectPlayerAndAttack.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/TileManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "player/PlayerController.h"

namespace game {

namespace {

// The entry before the last (the place before the last turn), or entry 0.
size_t TargetEntry(size_t length) { return length >= 2 ? length - 2 : 0; }

void Place(engine::GameObject* character, engine::Vec3 pos, engine::Quat rot) {
  if (!character) return;
  character->SetPosition(pos);
  character->SetEulerAngles(rot.EulerAngles());
}

// The chase aims at the board's player cell, which only a cell the hero's sensor crosses would update:
// a hero put down at rest crosses none, so whatever puts him down sets the cell it puts him on.
void PlayerCellFollows(engine::GameObject* player) {
  if (!player) return;
  auto* board = engine::FindObjectOfType<TileManager>();
  if (!board) return;
  if (auto cell = board->CellUnder(player->position())) board->currentPlayerIndex = *cell;
}

void SetDetection(bool enabled) {
  if (auto* detect = engine::FindObjectOfType<DetectPlayerAndAttack>()) detect->SetEnabled(enabled);
}

// After an undo the next swipe in any direction counts.
void ClearDirections() {
  if (PlayerController* player = GameManager::Instance()->playerController.Get()) {
    player->currentDirection = "null";
    player->collideDirection = "null";
  }
}

}  // namespace

MovesController::MovesController() {
  RegisterMethod("UndoMove", [this] { UndoMove(); });
  RegisterMethod("EndRepositioning", [this] { isPlayerReposition = false; });
}

void MovesController::SetPlayerMove(engine::Vec3 pos, engine::Quat rot) {
  if (isPlayerReposition) return;
  playerPos.push_back(pos);
  playerRot.push_back(rot);
}

void MovesController::SetEnemyMove(engine::Vec3 pos, engine::Quat rot) {
  enemyPos.push_back(pos);
  enemyRot.push_back(rot);
}

void MovesController::UndoMove() {
  isPlayerReposition = true;
  engine::GameObject* player = engine::FindWithTag(Constants::TAG::player);
  engine::GameObject* enemy = engine::FindWithTag(Constants::TAG::enemy);
  if (playerPos.empty() || playerRot.empty() || enemyPos.empty() || enemyRot.empty()) {
    isPlayerReposition = false;
    if (enemyPos.empty() || enemyRot.empty()) MoveOnlyPlayerToPreviousPosition();
    return;
  }
  const size_t p = playerPos.size();
  const size_t e = enemyPos.size();
  const size_t playerTarget = TargetEntry(p);
  const size_t enemyTarget = TargetEntry(e);
  SetDetection(false);
  Place(player, playerPos[playerTarget], playerRot[playerTarget]);
  PlayerCellFollows(player);
  ClearDirections();
  Place(enemy, enemyPos[enemyTarget], enemyRot[enemyTarget]);
  // The chaser gives up an entry only when the player has one to give up.
  if (p >= 2) {
    playerPos.pop_back();
    playerRot.pop_back();
    if (e >= 2) {
      enemyPos.pop_back();
      enemyRot.pop_back();
    }
  }
  // The start place need not touch a wall: no repositioning contact is awaited there.
  if (playerPos.size() == 1) isPlayerReposition = false;
  SetDetection(true);
  AwaitRepositioningContact();
}

void MovesController::AwaitRepositioningContact() {
  // The contact the put-back box makes comes in the next physics step, or never (it already touched the
  // walls it touches now): either way the repositioning is over once that step is done, so a later turn
  // on the spot is never taken for it.
  if (isPlayerReposition) Invoke("EndRepositioning", 0);
}

void MovesController::MoveOnlyPlayerToPreviousPosition() {
  if (playerPos.empty() || playerRot.empty()) return;
  isPlayerReposition = true;
  const size_t p = playerPos.size();
  const size_t target = TargetEntry(p);
  SetDetection(false);
  engine::GameObject* player = engine::FindWithTag(Constants::TAG::player);
  Place(player, playerPos[target], playerRot[target]);
  PlayerCellFollows(player);
  ClearDirections();
  if (p >= 2) {
    playerPos.pop_back();
    playerRot.pop_back();
  }
  if (playerPos.size() == 1) isPlayerReposition = false;
  SetDetection(true);
  AwaitRepositioningContact();
}

void MovesController::MoveCharactersToLastPosition() {
  if (!playerPos.empty() && !playerRot.empty()) {
    engine::GameObject* player = engine::FindWithTag(Constants::TAG::player);
    Place(player, playerPos.back(), playerRot.back());
    PlayerCellFollows(player);
  }
  if (!enemyPos.empty() && !enemyRot.empty())
    Place(engine::FindWithTag(Constants::TAG::enemy), enemyPos.back(), enemyRot.back());
}

}  // namespace game
