// LevelFail: the level-failed screen's component (retry and home buttons). Each time the screen becomes
// visible it looks up the HUD controller. Retry replays the level through the controller's restart; home
// goes to the main menu, and stops (with an error in the log) when the advert start-up component that
// it asks to hide the menu promotion is missing.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

class UIManager;

class LevelFail : public engine::Component {
 public:
  engine::Ref<UIManager> UiManager;

  LevelFail();

  void OnEnable() override;

  void RetryLevelEvent();
  void HomeButtonEvent();
};

}  // namespace game
