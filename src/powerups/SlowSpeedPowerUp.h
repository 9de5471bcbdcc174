// SlowSpeedPowerUp: takes one cell off the chaser's step per swipe (ENEMY_MOVE_STEP), down to 0, with
// the slowed look on the chaser. Nothing ends it on a timer: it lasts until RevertActions (the solution
// playback's board reset) or until the gameplay scene is loaded again, which takes the step from the
// level record afresh. Each further PerformAction lowers the step again. The object stays active.
#pragma once

#include "powerups/PowerUps.h"

namespace game {

class SlowSpeedPowerUp : public PowerUps {
 public:
  SlowSpeedPowerUp();

  // One cell off the step (a step of 0 stays 0); the slowed look; the slow sound.
  void PerformAction() override;
  // One cell back when the step is 1 or less (a step of 2 or more is left alone); the HUD's freeze and
  // slow buttons shown again; the slowed look gone.
  void RevertActions();
};

}  // namespace game
