/*
 * Turns an effect request into visible changes on the chaser: particle objects are switched on,
 * materials swapped or the animator paused. The magic effects and the freeze schedule their own
 * end when they start, while a slow lasts until StopEffect or RevertSlowMaterial is called. The
 * slow relies on three saved materials, filled in Start and again at each slow, to give him back
 * his look.
 */
#include "core/ParticleSystemManager.h"

#include "core/Constants.h"
#include "platform/Scene.h"
#include "platform/presentation/Animator.h"

namespace game {

// PlayEffect schedules this method by name, so the string here must match the one it passes to
// Invoke.
ParticleSystemManager::ParticleSystemManager() { RegisterMethod("EnableAnimator", [this] { EnableAnimator(); }); }

void ParticleSystemManager::Start() {
  Instance = this;
  SaveEnemyMaterials();
}

void ParticleSystemManager::SaveEnemyMaterials() {
  if (enemyRenderer) tempMat_body = enemyRenderer->material();
  if (enemyApron) tempMat_apron = enemyApron->material();
  if (enemyface) tempMat_face = enemyface->material();
}

void ParticleSystemManager::Show(const engine::Ref<engine::GameObject>& obj, bool visible) {
  if (obj) obj->SetActive(visible);
}

void ParticleSystemManager::SetEnemyAnimation(bool on) {
  // Looked up each time: the chaser is whatever object carries the tag now.
  engine::GameObject* enemy = engine::FindWithTag(Constants::TAG::enemy);
  if (!enemy) return;
  if (auto* animator = enemy->GetComponentInChildren<engine::Animator>(true)) animator->SetEnabled(on);
}

// Takes the Ref by value so that the suspended routine holds its own copy throughout the wait.
engine::Routine ParticleSystemManager::HideAfter(engine::Ref<engine::GameObject> effect, float delay) {
  co_await engine::WaitForSeconds(delay);
  Show(effect, false);
}

void ParticleSystemManager::PlayEffect(ParticleEffects effect, float delay) {
  switch (effect) {
    case ParticleEffects::Blood_Dripping:
    case ParticleEffects::Blood_Splat: break;
    case ParticleEffects::Slow_Effect:
      // Saved before the swap, because RevertEnemyMaterials puts back whatever these slots hold.
      SaveEnemyMaterials();
      for (auto* part : {enemyRenderer.Get(), enemyface.Get(), enemyApron.Get()})
        if (part) part->SetMaterial(slowEffectMat);
      Show(slowParticleEffect, true);
      break;
    case ParticleEffects::Magic_Buff:
      Show(magicBuff, true);
      StartRoutine(HideAfter(magicBuff, delay));
      break;
    case ParticleEffects::Freeze:
      Show(snowParticles, true);
      SetEnemyAnimation(false);
      // The animator and the snow end through two separate timers of the same length.
      Invoke("EnableAnimator", delay);
      StartRoutine(HideAfter(snowParticles, delay));
      break;
    case ParticleEffects::Magic_Field:
      Show(magicField, true);
      StartRoutine(HideAfter(magicField, delay));
      break;
    case ParticleEffects::Magic_Pillar_Blast:
      Show(magicPillarBlast, true);
      StartRoutine(HideAfter(magicPillarBlast, delay));
      break;
  }
}

void ParticleSystemManager::StopEffect(ParticleEffects effect) {
  switch (effect) {
    case ParticleEffects::Freeze:
      Show(snowParticles, false);
      SetEnemyAnimation(true);
      break;
    case ParticleEffects::Slow_Effect:
      // Restores the materials only when all three renderers are present; RevertSlowMaterial
      // restores whichever it finds.
      if (enemyRenderer && enemyface && enemyApron) RevertEnemyMaterials();
      Show(slowParticleEffect, false);
      break;
    default: break;
  }
}

void ParticleSystemManager::RevertEnemyMaterials() {
  if (enemyRenderer) enemyRenderer->SetMaterial(tempMat_body);
  if (enemyface) enemyface->SetMaterial(tempMat_face);
  if (enemyApron) enemyApron->SetMaterial(tempMat_apron);
}

void ParticleSystemManager::RevertSlowMaterial() {
  RevertEnemyMaterials();
  Show(slowParticleEffect, false);
}

void ParticleSystemManager::EnableAnimator() { SetEnemyAnimation(true); }

}  // namespace game
