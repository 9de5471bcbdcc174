// PlayerAnimationController: the hero's animation component. It sets the integer parameter "anim" of the
// character's animation graph to one of the animation states, and offers the three hooks the animations
// call at authored moments (the death sound, footsteps, the swipe whoosh). It sits on the same object as
// the character's Animator, so that the graph's events reach its hooks by name.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/audio/AudioSource.h"
#include "platform/presentation/Animator.h"

namespace game {

class PlayerAnimationController : public engine::Component {
 public:
  enum class AnimationsState { idle = 0, slowRun = 1, fastRun = 2, death = 3, celebration = 4, defeated = 5, trapDeath = 6 };

  // The footstep sound.
  engine::Ref<engine::AudioSource> mAudioSource;
  // The character's animation graph (switches clips on the integer parameter "anim").
  engine::Ref<engine::Animator> anim;

  PlayerAnimationController();

  // Sets "anim" to the value of `state`.
  void PlayAnimator(AnimationsState state);
  // Animation hooks: the death sound (the chaser's attack sound), a footstep, and the swipe (silent).
  void PlayDeathSoundEvent();
  void FootStepSound();
  void PlaySwipeSoundEvent();
};

}  // namespace game
