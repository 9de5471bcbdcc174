// Collision: what a contact-enter event tells each of the two objects that started touching.
//
// Each side receives its own copy: `collider` and `gameObject` name the other side, `normal` is the unit
// world axis pointing from the other side towards the receiver, and `point` lies in the middle of the
// region where the two boxes meet.
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace engine {

class BoxCollider;

struct Collision {
  BoxCollider* collider = nullptr;   // the other volume
  GameObject* gameObject = nullptr;  // the other volume's object
  Vec3 normal;
  Vec3 point;

  // The other object's tag ("" when there is no object).
  const std::string& tag() const {
    static const std::string kNone;
    return gameObject ? gameObject->tag() : kNone;
  }
};

}  // namespace engine
