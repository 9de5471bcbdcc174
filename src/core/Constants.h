// Process-wide game state shared by the menu and the gameplay scene, and the tag strings carried by
// scene objects. Plain values, read and written directly; they keep their values across scene loads and
// are never saved (what must outlive the process lives in PreferenceManager).
#pragma once

#include <string>

namespace game {

struct Constants {
  // Number of authored levels; level numbers run from 1 to TOTAL_LEVELS.
  static inline int TOTAL_LEVELS = 35;
  // The level being played; names the level asset the gameplay scene builds. Every way into the
  // gameplay scene sets it first.
  static inline int CURRENT_LEVEL = 24;
  // Moves left in the current attempt (shown on the HUD as its decimal text).
  static inline float PLAYER_MOVES = 0;
  // The level's move allowance including the rescues granted so far.
  static inline float LEVEL_MOVES = 0;
  // The chaser's remaining step budget, in cells.
  static inline int ENEMY_MOVE = 0;
  // Cells granted to the chaser for each counted swipe.
  static inline int ENEMY_MOVE_STEP = 0;
  // Length of the level's countdown, in seconds.
  static inline int TIME_TO_COMPLETE = 0;
  // Seconds of simulation time before the screen that follows an outcome.
  static inline int LEVEL_RESTART_TIME = 8;
  // Percentage of LEVEL_MOVES that the extra-moves rescue grants.
  static inline int STAMINA_PERCENTAGE_TO_INCREASE = 30;
  // A pick-up is created when a whole number drawn from 0 to 99 is at most this value.
  static inline int POWERUPS_CHANCE = 15;
  // Name of the gameplay scene.
  static inline std::string GAMEPLAY = "GamePlay";
  // Simulation time scale while playing. The game also starts at this speed.
  static inline int GAME_SPEED = 3;
  // Address of the privacy-policy page, a deployment setting. By default the game's own page, shipped
  // as docs/privacy.html and opened from where it is installed (a file address).
  static std::string PRIVACY_POLICY_LINK;
  static std::string DefaultPrivacyPolicyLink();
  // Deployment settings of the shared link: the game's App Store id (empty while the game is not in
  // the App Store) and the game's own web address (the browser build sets it to the page's address).
  static inline std::string APP_STORE_ID;
  static inline std::string GAME_WEB_ADDRESS;

  // Tag strings compared on contact and used for look-ups.
  struct TAG {
    static inline const std::string border = "border";
    static inline const std::string pos = "pos";
    static inline const std::string obstacle = "obstacle";
    static inline const std::string trap = "trap";
    static inline const std::string player = "player";
    static inline const std::string enemy = "enemy";
    static inline const std::string escapePoint = "escapePoint";
    static inline const std::string tile = "tile";
    static inline const std::string powerUp = "powerUp";
    static inline const std::string SwipeTutorialChange = "SwipeTutorialChange";
    static inline const std::string DIRECTIONAL_LIGHT = "DirectionalLight";
  };

  // Puts every value back to its initial one (a fresh process). Tests and the driver's reset use it.
  static void ResetToInitialValues();
};

}  // namespace game
