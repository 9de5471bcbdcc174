// EnemyBehavior: the chaser. It hunts the player in turns: each counted swipe grants it
// Constants::ENEMY_MOVE_STEP cells (added to Constants::ENEMY_MOVE) and asks it for a path; it then walks
// cell by cell along a shortest four-way path towards the cell the player entered last, asking the board
// for a fresh path each time its small trigger body enters a new cell's volume, so it follows a player
// who is still sliding. Each cell entered spends one cell of the budget; when the budget reaches 0 it
// stops, and the answer to its last request writes its resting place into the move history.
//
// States: Waiting (allowToMove false, budget 0), Walking (allowToMove true), Frozen (enemyType STATIC:
// earns no cells, asks for no paths), Crying (isPlayerEscape: the chase ended without a catch), Attacking
// (enemyAttack, component and body disabled).
//
// The walk and its stop (when ENEMY_MOVE reaches 0) run on the fixed physics step, moveSpeed × the
// fixed step a step; path answers reach it at the start of a fixed step (TileManager), cells and the
// catch are found by that step's physics. The per-frame step only repeats the attack and crying poses.
// When no path comes he walks on to where the last one pointed and waits there, keeping his cells.
#pragma once

#include <chrono>
#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/pathfinding/GridIndex.h"
#include "platform/pathfinding/Path.h"
#include "platform/pathfinding/PathSearch.h"
#include "platform/physics/BoxCollider.h"
#include "chaser/EnemyAnimatorController.h"

namespace game {

class TileManager;

class EnemyBehavior : public engine::Component {
 public:
  enum class EnemyType { DYNAMIC = 0, STATIC = 1 };

  // World units per second of simulation time (the scene authors its own value).
  float moveSpeed = 0.7f;
  engine::Ref<TileManager> tileManager;
  // The cell whose trigger volume the chaser entered last.
  engine::GridIndex currentIndex{0, 0};
  engine::Vec3 targetPos;
  bool allowToMove = false;
  engine::Ref<EnemyAnimatorController> enemyAnimationController;
  bool isPlayerEscape = false;
  // Wall-clock time at which the last path result set the chaser walking (unset before the first).
  std::optional<std::chrono::system_clock::time_point> timeWhenRun;
  engine::Ref<engine::BoxCollider> collider;
  bool enemyAttack = false;
  EnemyType enemyType = EnemyType::DYNAMIC;

  EnemyBehavior();

  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(engine::BoxCollider& other) override;

  // Asks the board for a path from currentIndex to the player's cell; nothing while frozen or while the
  // step per swipe is below 1.
  void FindPath();
  void PathRequestCallback(const engine::Path* path, engine::PathStatus status);
  // One step of the walk towards targetPos, at most moveSpeed × the fixed step's simulation time.
  void MoveEnemy();
  bool CheckEnemyIsMoving() const { return allowToMove; }
  void PlayerEscape();
  void EnemyAttack();
  void PlayBloodEffect();
  void ResetEnemy();
  void StopMovement() { moveSpeed = 0; }
  void StopEnemy(bool value) { allowToMove = value; }
  void CheckEnemyStopped();
  // A path answer has given targetPos a cell (the rules model reads it).
  bool hasTarget() const { return hasTarget_; }

 private:
  void PlayAnimator(EnemyAnimatorController::AnimationsState state);

  // A found path has given targetPos a cell to walk to (before that it is only its initial value).
  bool hasTarget_ = false;
};

}  // namespace game
