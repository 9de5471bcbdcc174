/*
 * Passes animation states to the animator and plays sounds when hooks are called; a missing
 * animator, audio source or sound manager is skipped quietly.
 */
#include "player/PlayerAnimationController.h"

#include "core/SoundManager.h"

namespace game {

// Hooks are registered by name, so these strings must match the names the animation events use.
PlayerAnimationController::PlayerAnimationController() {
  RegisterMethod("PlayDeathSoundEvent", [this] { PlayDeathSoundEvent(); });
  RegisterMethod("FootStepSound", [this] { FootStepSound(); });
  RegisterMethod("PlaySwipeSoundEvent", [this] { PlaySwipeSoundEvent(); });
}

void PlayerAnimationController::PlayAnimator(AnimationsState state) {
  if (anim) anim->SetInteger("anim", static_cast<int>(state));
}

void PlayerAnimationController::PlayDeathSoundEvent() {
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundEffects::ENEMY_ATTACK);
}

void PlayerAnimationController::FootStepSound() {
  if (mAudioSource) mAudioSource->Play();
}

// Stays registered although it does nothing.
void PlayerAnimationController::PlaySwipeSoundEvent() {}

}  // namespace game
