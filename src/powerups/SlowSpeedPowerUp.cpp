/*
 * Slows the chaser through the shared Constants::ENEMY_MOVE_STEP, not through the chaser itself,
 * so whatever else sets that value also changes the effect.
 */
#include "powerups/SlowSpeedPowerUp.h"

#include "core/Constants.h"
#include "core/ParticleSystemManager.h"
#include "core/SoundManager.h"
#include "platform/Scene.h"
#include "ui/UIManager.h"

namespace game {

SlowSpeedPowerUp::SlowSpeedPowerUp() { RegisterMethod("RevertActions", [this] { RevertActions(); }); }

void SlowSpeedPowerUp::PerformAction() {
  if (Constants::ENEMY_MOVE_STEP >= 1) Constants::ENEMY_MOVE_STEP -= 1;
  if (ParticleSystemManager::Instance)
    ParticleSystemManager::Instance->PlayEffect(ParticleEffects::Slow_Effect, revertActionTime);
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundEffects::ENEMY_SLOW);
}

void SlowSpeedPowerUp::RevertActions() {
  // Undoes a single lowering: 2 goes to 1 and back to 2, but after two lowerings to 0 one call
  // gives 1.
  if (Constants::ENEMY_MOVE_STEP <= 1) Constants::ENEMY_MOVE_STEP += 1;
  if (UIManager* ui = engine::FindObjectOfType<UIManager>()) ui->PowerUpButtons(true);
  if (ParticleSystemManager::Instance) ParticleSystemManager::Instance->StopEffect(ParticleEffects::Slow_Effect);
}

}  // namespace game
