// SoundManager: plays the gameplay scene's sounds by name. Every source and clip is authored in the
// scene; the manager only maps each SoundEffects member to a source and, for the shared sources, the clip
// it gets. Starting a source plays its current clip from the beginning (a playing source starts over),
// and giving a shared source a new clip cuts off what it was playing. The sound and music switches are
// not looked at here: they act through volumes set by level start, the menu and pause.
#pragma once

#include "core/SoundEffects.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace game {

class SoundManager : public engine::Component {
 public:
  // The manager of the current gameplay scene; set when it starts.
  static inline engine::Ref<SoundManager> Instance;

  engine::Ref<engine::AudioSource> BG_MusicSource;
  engine::Ref<engine::AudioSource> EffectsSource;
  engine::Ref<engine::AudioSource> SwipeAudioSource;
  engine::Ref<engine::AudioSource> BtnClick;
  engine::Ref<engine::AudioSource> Growl;
  engine::Ref<engine::AudioSource> Countdown;

  engine::AudioClipPtr levelCompleteClip, levelFailedClip, reviveClip, enemyAttackClip, staminaIncreaseClip,
      enemyFreezeClip, enemySlowClip;
  engine::AudioClipPtr growlSound, evilLaugh;

  void Start() override;
  void PlaySound(SoundEffects audio);

 private:
  static void Restart(const engine::Ref<engine::AudioSource>& source);
  static void PlayClip(const engine::Ref<engine::AudioSource>& source, const engine::AudioClipPtr& clip);
};

}  // namespace game
