// PathFinder: a component on the chaser that refers to the board grid and does nothing; the chase asks
// the board itself (EnemyBehavior::FindPath).
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

class TileManager;

class PathFinder : public engine::Component {
 public:
  engine::Ref<TileManager> tileManger;

  void Update() override {}
  void OnTriggerEnter(engine::BoxCollider&) override {}
};

}  // namespace game
