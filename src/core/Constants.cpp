#include "core/Constants.h"

namespace game {

void Constants::ResetToInitialValues() {
  TOTAL_LEVELS = 35;
  CURRENT_LEVEL = 24;
  PLAYER_MOVES = 0;
  LEVEL_MOVES = 0;
  ENEMY_MOVE = 0;
  ENEMY_MOVE_STEP = 0;
  TIME_TO_COMPLETE = 0;
  LEVEL_RESTART_TIME = 8;
  STAMINA_PERCENTAGE_TO_INCREASE = 30;
  POWERUPS_CHANCE = 15;
  GAMEPLAY = "GamePlay";
  GAME_SPEED = 3;
}

}  // namespace game
