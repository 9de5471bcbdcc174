// MovesController: the move history — two stacks of placements (position and rotation), one for the
// player and one for the chaser. Entry 0 of each is the level-start placement and the last entry the
// latest resting place. The player's stack is written when the player comes to rest against a wall or
// block, the chaser's when it has walked its cells; undo and the rescues read them.
#pragma once

#include <vector>

#include "core/Singelton.h"
#include "platform/Math.h"

namespace game {

class MovesController : public Singelton<MovesController> {
 public:
  std::vector<engine::Quat> playerRot;
  std::vector<engine::Vec3> playerPos;
  std::vector<engine::Vec3> enemyPos;
  std::vector<engine::Quat> enemyRot;
  bool isPlayerReposition = false;

  // Appends the player's placement, unless an undo's repositioning is still to be confirmed.
  void SetPlayerMove(engine::Vec3 pos, engine::Quat rot);
  // Appends the chaser's placement, always.
  void SetEnemyMove(engine::Vec3 pos, engine::Quat rot);
  void SetPlayerRepostion(bool value) { isPlayerReposition = value; }
  bool IsPlayerReposition() const { return isPlayerReposition; }
};

}  // namespace game
