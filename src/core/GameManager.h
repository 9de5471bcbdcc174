// GameManager: the gameplay scene's directory of the player, the chaser and the chaser's detection
// volume (references authored into the scene, never assigned by game code), and the random level pick
// used once every level has been completed.
#pragma once

#include "core/Singelton.h"
#include "platform/Ref.h"

namespace game {

class PlayerController;
class EnemyBehavior;
class DetectPlayerAndAttack;

class GameManager : public Singelton<GameManager> {
 public:
  engine::Ref<PlayerController> playerController;
  engine::Ref<EnemyBehavior> enemyBehavior;
  engine::Ref<DetectPlayerAndAttack> detectPlayerAndAttack;

  // Replaces Constants::CURRENT_LEVEL with a level drawn uniformly from 6 to TOTAL_LEVELS that differs
  // from the current one. Levels 1 to 5 (the teaching levels) are never picked.
  void GetRandmoizeLevel();

  static constexpr int kFirstRandomLevel = 6;
};

}  // namespace game
