// RevivePanel: the revive offer's five-second countdown. Each time the offer opens it counts down from 5
// in real seconds (a pause or an advert on screen does not stop it), showing 5, 4, 3, 2, 1, 0 with a tick
// per step, and at 0 declines the offer for the player. Closing the offer stops the count; the next
// opening starts afresh from 5. The ring round the number (when the scene gives one) drains with the
// seconds, smoothly, on real time (the frames' real durations since the last tick).
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace game {

class UIManager;

class RevivePanel : public engine::Component {
 public:
  // The seconds left, as a plain integer.
  engine::Ref<engine::Text> countDown;
  engine::Ref<engine::Image> ring;
  int counter = 5;
  engine::Ref<UIManager> UiManager;

  static constexpr int kCountFrom = 5;

  // Looks up the controller and starts the countdown from 5.
  void OnEnable() override;
  void Update() override;

 private:
  engine::Routine CountDown();
  void ShowCounter();
  float sinceTick_ = 0;
};

}  // namespace game
