/*
 * Drives the chaser's animation graph by number and plays its growl; without an animator or a
 * sound manager the calls do nothing.
 */
#include "chaser/EnemyAnimatorController.h"

#include "core/SoundManager.h"

namespace game {

EnemyAnimatorController::EnemyAnimatorController() {
  RegisterMethod("PlayGrowlSound", [this] { PlayGrowlSound(); });
  RegisterMethod("FootStepSound", [this] { FootStepSound(); });
}

void EnemyAnimatorController::PlayAnimator(AnimationsState state) {
  // The enumerator's value is what the graph receives: Attack sends 2.
  if (anim) anim->SetInteger("anim", static_cast<int>(state));
}

void EnemyAnimatorController::PlayGrowlSound() {
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundEffects::GROWL);
}

void EnemyAnimatorController::FootStepSound() {}

}  // namespace game
