// MovesController: the move history — two stacks of placements (position and rotation), one for the
// player and one for the chaser. Entry 0 of each is the level-start placement and the last entry the
// latest resting place. The player's stack is written when the player comes to rest against a wall or
// block, the chaser's when it has walked its cells; the undo takes both characters back one entry, and
// the revive puts both back on their last entries.
//
// isPlayerReposition: set at the start of an undo; cleared at its end when the player is back on its
// start entry or a stack was empty, else by the player's next wall-or-block contact (the contact that the
// repositioning itself produces), which is then not recorded — and in any case at the end of the physics
// step after the undo, which is when that contact comes if it comes at all. The hero reads no swipe until
// then.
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

  MovesController();

  // Appends the player's placement, unless an undo's repositioning is still to be confirmed.
  void SetPlayerMove(engine::Vec3 pos, engine::Quat rot);
  // Appends the chaser's placement, always.
  void SetEnemyMove(engine::Vec3 pos, engine::Quat rot);
  // Takes both characters back one entry and drops the last entry of each. Places only: spent moves,
  // movement flags, a slide or walk in progress and the chaser's kind stay as they are.
  void UndoMove();
  // The undo for the player alone (used when the chaser's stack is empty).
  void MoveOnlyPlayerToPreviousPosition();
  // Puts both characters on the last entries of their stacks, removing nothing (the revive).
  void MoveCharactersToLastPosition();
  void SetPlayerRepostion(bool value) { isPlayerReposition = value; }
  bool IsPlayerReposition() const { return isPlayerReposition; }
  // The repositioning ends with the next physics step (see above).
  void AwaitRepositioningContact();
};

}  // namespace game
