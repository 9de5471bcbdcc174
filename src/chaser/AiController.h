// AiController: a component on the chaser without fields or behaviour.
#pragma once

#include "platform/Component.h"

namespace game {

class AiController : public engine::Component {
 public:
  void Update() override {}
  void OnTriggerEnter(engine::BoxCollider&) override {}
};

}  // namespace game
