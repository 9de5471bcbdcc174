// The chaser's walk: path requests to the board (answered at the start of a fixed step), the walk towards
// the next cell on the fixed step, and each cell entered counted, learnt or ending the walk by the turn
// rules (core/TurnRules.h); also his states when the hero escapes, is caught or is revived.
#include "chaser/EnemyBehavior.h"

#include "core/Constants.h"
#include "core/TurnRules.h"
#include "core/ParticleSystemManager.h"
#include "core/Tile.h"
#include "core/TileManager.h"
#include "moves/MovesController.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "player/PlayerController.h"

namespace game {

using Anim = EnemyAnimatorController::AnimationsState;

EnemyBehavior::EnemyBehavior() {
  RegisterMethod("PlayBloodEffect", [this] { PlayBloodEffect(); });
}

void EnemyBehavior::PlayAnimator(Anim state) {
  if (enemyAnimationController) enemyAnimationController->PlayAnimator(state);
}

void EnemyBehavior::FindPath() {
  if (enemyType == EnemyType::STATIC || Constants::ENEMY_MOVE_STEP < 1) return;
  if (!tileManager) return;
  // From the cell last counted, not from the chaser's exact position.
  tileManager->FindPath(currentIndex, [self = engine::Ref<EnemyBehavior>(this)](const engine::Path* path, engine::PathStatus status) {
    if (EnemyBehavior* chaser = self.Get()) chaser->PathRequestCallback(path, status);
  });
}

void EnemyBehavior::PathRequestCallback(const engine::Path* path, engine::PathStatus status) {
  // No path, or a path of the chaser's own cell only: keep the present target and walking state.
  if (status != engine::PathStatus::Found || !path || path->NodeCount() < 2) return;
  targetPos = path->WorldPosition(1);
  hasTarget_ = true;
  if (Constants::ENEMY_MOVE >= 1) {
    engine::Vec3 toward = targetPos - gameObject()->position();
    if (toward.Length() > 0) gameObject()->SetRotation(engine::Quat::LookRotation(toward));
  } else {
    // The budget is spent: this answer to the last step's request is the chaser's one record this turn.
    MovesController::Instance()->SetEnemyMove(gameObject()->position(), gameObject()->rotation());
  }
  allowToMove = true;
  PlayAnimator(Anim::Run);
  timeWhenRun = std::chrono::system_clock::now();
}

void EnemyBehavior::FixedUpdate() {
  // The walk keeps the fixed step, as the hero's slide does, so that where the chaser stands when a
  // catch or a cell is tested does not depend on the frame rate.
  if (!rules::ChaserKeepsWalking(Constants::ENEMY_MOVE)) {
    allowToMove = false;
    PlayAnimator(Anim::idle);
  }
  // Once the level is being left the chase stands still (see PlayerController::LevelChangePending).
  if (allowToMove && hasTarget_ && !PlayerController::LevelChangePending()) MoveEnemy();
  // Arrived where the last found path pointed (or no path was ever found), and no answer is on its way:
  // no path came, the hero's cell cannot be reached. He waits there, keeping his cells for a later turn,
  // rather than walking on the spot with the hero's input shut for good (a freeze's end sets him
  // walking again whether or not he has anywhere to go).
  const bool arrived = !hasTarget_ || gameObject()->position() == targetPos;
  if (allowToMove && arrived && !(tileManager && tileManager->pendingAnswers() > 0)) {
    allowToMove = false;
    PlayAnimator(Anim::idle);
  }
}

void EnemyBehavior::Update() {
  if (enemyAttack) PlayAnimator(Anim::Attack);
  if (isPlayerEscape) PlayAnimator(Anim::Cry);
}

void EnemyBehavior::MoveEnemy() {
  engine::GameObject* self = gameObject();
  self->SetPosition(engine::Vec3::MoveTowards(self->position(), targetPos, moveSpeed * engine::Time::deltaTime()));
}

void EnemyBehavior::OnTriggerEnter(engine::BoxCollider& other) {
  engine::GameObject* obj = other.gameObject();
  if (!obj || !obj->CompareTag(Constants::TAG::tile)) return;
  const Tile* tile = obj->GetComponent<Tile>();
  if (!tile) return;
  // A new cell is learnt (with no cells to spend: this is how the start cell is learnt) or counted, with
  // a new path asked from it; back in the cell counted last, the walk of this turn ends and the unspent
  // cells are lost.
  const rules::ChaserStep walk = rules::EnterCell(tile->index == currentIndex, Constants::ENEMY_MOVE);
  Constants::ENEMY_MOVE = walk.budget;
  switch (walk.entry) {
    case rules::CellEntry::learnt: currentIndex = tile->index; break;
    case rules::CellEntry::counted:
      currentIndex = tile->index;
      FindPath();
      break;
    case rules::CellEntry::walkEnds:
      PlayAnimator(Anim::idle);
      allowToMove = false;
      break;
  }
}

void EnemyBehavior::PlayerEscape() {
  isPlayerEscape = true;
  Constants::ENEMY_MOVE = -99;
  allowToMove = false;
  PlayAnimator(Anim::Cry);
}

void EnemyBehavior::EnemyAttack() {
  allowToMove = false;
  Constants::ENEMY_MOVE = 0;
  enemyAttack = true;
  PlayAnimator(Anim::Attack);
  Invoke("PlayBloodEffect", 1.0f);
  SetEnabled(false);
}

void EnemyBehavior::PlayBloodEffect() {
  if (!ParticleSystemManager::Instance) return;
  ParticleSystemManager::Instance->PlayEffect(ParticleEffects::Blood_Dripping, 2);
  ParticleSystemManager::Instance->PlayEffect(ParticleEffects::Blood_Splat, 10);
}

void EnemyBehavior::ResetEnemy() {
  enemyAttack = false;
  Constants::ENEMY_MOVE = 0;
  if (collider) collider->SetEnabled(true);
  SetEnabled(true);
  allowToMove = false;
  isPlayerEscape = false;
  PlayAnimator(Anim::idle);
}

void EnemyBehavior::CheckEnemyStopped() {
  if (!timeWhenRun) return;
  const std::chrono::duration<double> since = std::chrono::system_clock::now() - *timeWhenRun;
  if (since.count() > static_cast<double>(0.3f)) {
    Constants::ENEMY_MOVE = 0;
    allowToMove = true;
    if (enemyAttack) PlayAnimator(Anim::Attack);
    if (isPlayerEscape) PlayAnimator(Anim::Cry);
  }
}

}  // namespace game
