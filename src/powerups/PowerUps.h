// PowerUps: the base of every power-up. A power-up acts when its PerformAction runs: when a volume tagged
// "player" enters the trigger volume on its object (a pick-up on the board), or when an interface
// operation (a rescue paid by an advert, a tutorial button) finds the scene's power-up and calls it.
// The base action only hides the power-up's own object; each kind overrides it.
//
// revertActionTime: how long a timed effect lasts, in seconds of simulation time. 5 until a kind's
// start-up sets its own value, so a power-up whose object has never been active still answers 5.
#pragma once

#include "platform/Component.h"

namespace game {

class PowerUps : public engine::Component {
 public:
  float revertActionTime = 5;

  // The pick-up: volumes tagged "player" run PerformAction of the actual kind; other tags do nothing.
  void OnTriggerEnter(engine::BoxCollider& other) override;
  // Hides the power-up's own object.
  virtual void PerformAction();
};

}  // namespace game
