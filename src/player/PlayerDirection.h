// PlayerDirection: a component on the hero that keeps a list of direction markers, a speed and a
// movement flag. It takes no part in the play: every operation, the per-frame step and the contact hook
// do nothing.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace game {

class PlayerDirection : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> directionObjs;
  float speed = 4;
  bool allowToMove = false;

  void LaunchDummyObj() {}
  void ResetDirection() {}
  void AllowToMove() {}
  void ClearReference() {}
  void Update() override {}
  void OnTriggerEnter(engine::BoxCollider&) override {}
};

}  // namespace game
