// InvinciblePowerUp: removes itself from the board (the base action) and schedules a revert after
// revertActionTime seconds (10 once its start-up has run). Neither changes the player or the chaser;
// nothing in the game places one on a board yet.
#pragma once

#include "powerups/PowerUps.h"

namespace game {

class InvinciblePowerUp : public PowerUps {
 public:
  InvinciblePowerUp();

  void Start() override;
  void PerformAction() override;
  // Changes nothing.
  void RevertAction();
};

}  // namespace game
