#include "powerups/InvinciblePowerUp.h"

namespace game {

InvinciblePowerUp::InvinciblePowerUp() { RegisterMethod("RevertAction", [this] { RevertAction(); }); }

void InvinciblePowerUp::Start() { revertActionTime = 10; }

void InvinciblePowerUp::PerformAction() {
  PowerUps::PerformAction();
  // Scheduled calls run on an inactive object too, so the revert still comes.
  Invoke("RevertAction", revertActionTime);
}

void InvinciblePowerUp::RevertAction() {}

}  // namespace game
