// EnemyAnimatorController: the chaser's animation component. It sets the integer parameter "anim" of the
// chaser's animation graph and offers the hooks its animations call at authored moments (the growl, the
// footsteps). It sits on the same object as the chaser's Animator so that the graph's events reach it.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/audio/AudioSource.h"
#include "platform/presentation/Animator.h"

namespace game {

class EnemyAnimatorController : public engine::Component {
 public:
  enum class AnimationsState { idle = 0, Run = 1, Attack = 2, Cry = 3 };

  engine::Ref<engine::AudioSource> mAudioSource;
  engine::Ref<engine::Animator> anim;

  EnemyAnimatorController();

  void PlayAnimator(AnimationsState state);
  // Animation hooks: the growl (through the sound manager) and the footsteps (silent).
  void PlayGrowlSound();
  void FootStepSound();
};

}  // namespace game
