/*
 * Computes the one default that depends on the install location and can restore the whole shared
 * state.
 */
#include "core/Constants.h"

#include "core/AssetPaths.h"
#include "platform/Application.h"

namespace game {

// Runs during static initialisation, before main.
std::string Constants::PRIVACY_POLICY_LINK = Constants::DefaultPrivacyPolicyLink();

std::string Constants::DefaultPrivacyPolicyLink() {
  return engine::Application::FileUrl(AssetPaths::DocsDirectory() / "privacy.html");
}

// The literals repeat the initialisers in Constants.h, so a changed default must be edited in both
// places.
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
  PRIVACY_POLICY_LINK = DefaultPrivacyPolicyLink();
  APP_STORE_ID.clear();
  GAME_WEB_ADDRESS.clear();
}

}  // namespace game
