// LevelComplete: the level-complete screen's component (next, restart and home buttons).
//
// Each time the screen becomes visible it looks up the HUD controller and, on every third level (3, 6,
// 9, ...) while the player has not rated the game, opens the controller's rate-us popup over the screen.
// Next moves one level on while some level is still locked (the last level stays where it is), and
// picks a random level from 6 on once every level is unlocked; restart replays the level without
// touching the time scale; home goes to the main menu.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace game {

class UIManager;

class LevelComplete : public engine::Component {
 public:
  // The next-level button (no behaviour of its own here).
  engine::Ref<engine::GameObject> nextButton;
  engine::Ref<UIManager> UiManager;

  LevelComplete();

  void OnEnable() override;

  // Menu promotion hidden (failures ignored); the next level chosen; the controller's restart.
  void NextLevelEvent();
  // Menu promotion hidden (failures ignored), click, loading screen, counters cleared, the gameplay
  // scene reloaded 1 s later at whatever time scale is in force.
  void RestartLevelEvent();
  // Swipe tutorial hidden, menu promotion hidden (failures ignored), click, loading screen, main menu.
  void HomeButtonEvent();

 private:
  void LoadGameplayScene();
};

}  // namespace game
