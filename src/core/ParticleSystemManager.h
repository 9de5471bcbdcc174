// ParticleSystemManager: the chaser's visual effects. Shows and hides the particle objects around the
// chaser, swaps its three materials while it is slowed and pauses its animation while it is frozen.
// Effects with a timed end start a routine that waits the given simulation seconds and then hides the
// effect; those routines (and the scheduled EnableAnimator of a freeze) are never cancelled, so stopping
// or replaying an effect does not stop an earlier timed end from running at its own time.
#pragma once

#include "core/ParticleEffects.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/Renderer.h"

namespace game {

class ParticleSystemManager : public engine::Component {
 public:
  static inline engine::Ref<ParticleSystemManager> Instance;

  engine::Ref<engine::SkinnedMeshRenderer> enemyRenderer, enemyface, enemyApron;
  engine::MaterialPtr tempMat_body, tempMat_face, tempMat_apron;
  engine::MaterialPtr slowEffectMat;
  engine::Ref<engine::GameObject> slowParticleEffect, snowParticles;
  engine::Ref<engine::GameObject> magicBuff, magicField, magicPillarBlast;

  ParticleSystemManager();

  void Start() override;
  void PlayEffect(ParticleEffects effect, float delay);
  void StopEffect(ParticleEffects effect);
  void RevertEnemyMaterials();
  void RevertSlowMaterial();
  void EnableAnimator();

 private:
  void SaveEnemyMaterials();
  void SetEnemyAnimation(bool on);
  engine::Routine HideAfter(engine::Ref<engine::GameObject> effect, float delay);
  static void Show(const engine::Ref<engine::GameObject>& obj, bool visible);
};

}  // namespace game
