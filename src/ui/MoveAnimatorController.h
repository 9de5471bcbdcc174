// MoveAnimatorController: a reference to the animator of a moving character that the scenes keep next to
// it. It has no behaviour of its own.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/presentation/Animator.h"

namespace game {

class MoveAnimatorController : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
};

}  // namespace game
