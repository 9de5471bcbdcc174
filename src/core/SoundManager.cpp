/*
 * Turns a requested sound into a play call on one of the scene's audio sources. A request either
 * replays the clip its source already holds, through Restart, or first puts a clip on the source,
 * through PlayClip. A source that is not set makes its request silent instead of failing.
 */
#include "core/SoundManager.h"

namespace game {

void SoundManager::Start() {
  Instance = this;
  // Music that is already running is left alone, because Play would start it over.
  if (BG_MusicSource && !BG_MusicSource->isPlaying()) BG_MusicSource->Play();
}

void SoundManager::Restart(const engine::Ref<engine::AudioSource>& source) {
  if (source) source->Play();
}

void SoundManager::PlayClip(const engine::Ref<engine::AudioSource>& source, const engine::AudioClipPtr& clip) {
  if (!source) return;
  source->SetClip(clip);
  source->Play();
}

void SoundManager::PlaySound(SoundEffects audio) {
  switch (audio) {
    case SoundEffects::GAME_PLAY: Restart(BG_MusicSource); break;
    case SoundEffects::LEVEL_COMPLETE:
      // The music stays stopped after this; within the switch only GAME_PLAY starts it again, so
      // REVIVE alone does not bring it back.
      if (BG_MusicSource) BG_MusicSource->Stop();
      PlayClip(EffectsSource, levelCompleteClip);
      break;
    case SoundEffects::LEVEL_FAILED:
      if (BG_MusicSource) BG_MusicSource->Stop();
      PlayClip(EffectsSource, levelFailedClip);
      break;
    case SoundEffects::REVIVE: PlayClip(EffectsSource, reviveClip); break;
    case SoundEffects::ENEMY_ATTACK: PlayClip(EffectsSource, enemyAttackClip); break;
    case SoundEffects::SWIPE_SOUND:
      // Unlike the other cases, this lets a running sound finish, so quick swipes do not keep
      // restarting it.
      if (SwipeAudioSource && !SwipeAudioSource->isPlaying()) SwipeAudioSource->Play();
      break;
    case SoundEffects::STAMINA_INCREASE: PlayClip(EffectsSource, staminaIncreaseClip); break;
    case SoundEffects::ENEMY_FREEZE: PlayClip(EffectsSource, enemyFreezeClip); break;
    case SoundEffects::ENEMY_SLOW: PlayClip(EffectsSource, enemySlowClip); break;
    case SoundEffects::BTN_CLICK: Restart(BtnClick); break;
    case SoundEffects::GROWL: PlayClip(Growl, growlSound); break;
    case SoundEffects::COUNTDOWN: Restart(Countdown); break;
    case SoundEffects::EVIL_LAUGH: PlayClip(Growl, evilLaugh); break;
  }
}

}  // namespace game
