// PlayerController: the hero. Reads swipes through its input gate, turns to one of the four board
// directions and slides on the fixed step until a contact ends the slide; the contact handlers decide
// the outcomes (wall or block, trap, exit).
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/BoxCollider.h"

namespace game {

class PlayerController : public engine::Component {
 public:
  // The character's solid box; sized per board type.
  engine::Ref<engine::BoxCollider> playerCollider;

  // Sets the box's centre, then its size, in the character's own space.
  void SetBoxCollider(engine::Vec3 size, engine::Vec3 center);
};

}  // namespace game
