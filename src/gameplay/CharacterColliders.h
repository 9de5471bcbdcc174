// CharacterColliders: sizes the player's collision box and the chaser's detection box for the board
// size. Sizes and centres are in each character's own space (x sideways, y up, z forward).
#pragma once

#include "core/LevelData.h"
#include "platform/Component.h"

namespace game {

class CharacterColliders : public engine::Component {
 public:
  void SetPlayerAndEnemyCollider(GridType type);
};

}  // namespace game
