/*
 * Holds the chaser still for a timed spell, then lets it go. PerformAction makes the chaser static
 * and queues RevertAction by name; RevertAction undoes that and brings back the HUD buttons and
 * the chaser's looks. Both keep revertsDue_ in step with the queue: a freeze adds an entry at the
 * back, a revert drops the front one.
 */
#include "powerups/FreezeEnemyPowerUp.h"

#include "chaser/EnemyAnimatorController.h"
#include "chaser/EnemyBehavior.h"
#include "core/GameManager.h"
#include "core/ParticleSystemManager.h"
#include "core/SoundManager.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "ui/UIManager.h"

namespace game {
namespace {

// The chaser through the game manager's reference, else the first one in the scene.
EnemyBehavior* Chaser() {
  if (EnemyBehavior* e = GameManager::Instance()->enemyBehavior.Get()) return e;
  return engine::FindObjectOfType<EnemyBehavior>(true);
}

}  // namespace

// Invoke in PerformAction finds the revert by this string, so the two spellings must match.
FreezeEnemyPowerUp::FreezeEnemyPowerUp() {
  RegisterMethod("RevertAction", [this] { RevertAction(); });
}

void FreezeEnemyPowerUp::Start() { revertActionTime = 30; }

void FreezeEnemyPowerUp::PerformAction() {
  if (EnemyBehavior* enemy = Chaser()) {
    enemy->enemyType = EnemyBehavior::EnemyType::STATIC;
    if (enemy->enemyAnimationController)
      enemy->enemyAnimationController->PlayAnimator(EnemyAnimatorController::AnimationsState::idle);
    enemy->allowToMove = false;
  }
  Invoke("RevertAction", revertActionTime);
  // The delay given to Invoke, counted in fixed steps: at step 200, with a delay of 1500 steps,
  // the entry is 1700.
  revertsDue_.push_back(engine::Time::fixedStepCount() + static_cast<uint64_t>(engine::Time::StepsOf(revertActionTime)));
  if (ParticleSystemManager::Instance)
    ParticleSystemManager::Instance->PlayEffect(ParticleEffects::Freeze, revertActionTime);
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundEffects::ENEMY_FREEZE);
}

void FreezeEnemyPowerUp::RevertAction() {
  // Every revert is scheduled with the same delay, so the one running now is the soonest.
  if (!revertsDue_.empty()) revertsDue_.erase(revertsDue_.begin());
  if (UIManager* ui = engine::FindObjectOfType<UIManager>()) ui->PowerUpButtons(true);
  if (EnemyBehavior* enemy = Chaser()) {
    // Freezes at 0 s and 10 s revert at 30 s and 40 s: the chaser walks from 30 s, and the second
    // revert sets the same values again.
    enemy->enemyType = EnemyBehavior::EnemyType::DYNAMIC;
    enemy->allowToMove = true;
  }
  if (ParticleSystemManager::Instance) {
    ParticleSystemManager::Instance->RevertEnemyMaterials();
    ParticleSystemManager::Instance->StopEffect(ParticleEffects::Freeze);
  }
}

}  // namespace game
