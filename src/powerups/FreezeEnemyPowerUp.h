// FreezeEnemyPowerUp: stops the chaser for revertActionTime seconds (30 once its start-up has run).
// While frozen the chaser is static: swipes still cost the player moves but grant the chaser no steps,
// and those steps are lost rather than made up afterwards. The power-up object stays where it is and
// stays active, so a pick-up on the board freezes the chaser again each time the player runs into it;
// each freeze schedules its own revert, and the first revert due ends the freeze.
#pragma once

#include <cstdint>
#include <vector>

#include "powerups/PowerUps.h"

namespace game {

class FreezeEnemyPowerUp : public PowerUps {
 public:
  FreezeEnemyPowerUp();

  void Start() override;
  // Chaser static, idle and held; the revert scheduled; the snow effect and the freeze sound.
  void PerformAction() override;
  // The HUD's freeze and slow buttons shown again; the chaser walking and free to move; its materials
  // and animation back; the snow gone.
  void RevertAction();

  // The fixed steps (Time::fixedStepCount() numbering) the reverts scheduled and not yet run come due
  // at, soonest first: each runs once the steps before its own are done (the rules model reads them to
  // play the freeze out exactly).
  const std::vector<uint64_t>& revertsDue() const { return revertsDue_; }

 private:
  std::vector<uint64_t> revertsDue_;
};

}  // namespace game
