// StaminaPanel: the buttons of the extra-moves offer. Each time the offer opens it shows the watch-advert
// button when the ad wrapper has an advert of any kind loaded, and the retry button otherwise. The offer
// has no time limit: `counter` is set but nothing counts it down.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"

namespace game {

class UIManager;

class StaminaPanel : public engine::Component {
 public:
  // Carries no behaviour.
  engine::Ref<engine::Text> countDown;
  int counter = 10;
  engine::Ref<engine::GameObject> watchVideoBtn;
  engine::Ref<engine::GameObject> retryBtn;
  engine::Ref<UIManager> UiManager;

  static constexpr int kCounterValue = 10;

  StaminaPanel();

  // Looks up the controller and picks which of the two buttons shows.
  void OnEnable() override;
  // Retry button: the menu promotion hidden (any failure there is swallowed), then the level restarts.
  void RetryLevelEvent();
};

}  // namespace game
