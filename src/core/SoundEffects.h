// The sounds other components ask the SoundManager for (stored and compared as their integer values).
#pragma once

namespace game {

enum class SoundEffects {
  GAME_PLAY = 0,
  LEVEL_COMPLETE = 1,
  LEVEL_FAILED = 2,
  REVIVE = 3,
  ENEMY_ATTACK = 4,
  SWIPE_SOUND = 5,
  STAMINA_INCREASE = 6,
  ENEMY_FREEZE = 7,
  ENEMY_SLOW = 8,
  BTN_CLICK = 9,
  GROWL = 10,
  COUNTDOWN = 11,
  EVIL_LAUGH = 12,
};

}  // namespace game
