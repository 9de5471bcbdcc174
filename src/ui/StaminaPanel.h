// StaminaPanel: the buttons of the extra-moves offer. Each time the offer opens it shows the watch-advert
// button when the ad wrapper has an advert of any kind loaded, and the retry button otherwise. The offer
// says only what the button it shows does: with an advert, its title asks for more moves and the number
// of extra moves shows (advertParts); without one, the title says the moves are out and a line says what
// retry does (retryParts). The offer has no time limit: `counter` is set but nothing counts it down.
#pragma once

#include <vector>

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
  engine::Ref<engine::Text> title;
  std::vector<engine::Ref<engine::GameObject>> advertParts;
  std::vector<engine::Ref<engine::GameObject>> retryParts;
  engine::Ref<UIManager> UiManager;

  static constexpr int kCounterValue = 10;
  static constexpr const char* kAdvertTitle = "MORE MOVES?";
  static constexpr const char* kRetryTitle = "TRY AGAIN?";

  StaminaPanel();

  // Looks up the controller and picks which of the two buttons shows.
  void OnEnable() override;
  // Retry button: the menu promotion hidden (any failure there is swallowed), then the level restarts.
  void RetryLevelEvent();
};

}  // namespace game
