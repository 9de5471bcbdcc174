// EscapePoint: on the exit object (a trigger volume tagged "escapePoint"). Says what kind of exit it is,
// where the character is put when it escapes (and which way it then faces) and, for doors, the leaf that
// opens.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace game {

class EscapePoint : public engine::Component {
 public:
  enum class EscapePointType { stairs = 0, door = 1 };

  EscapePointType selectType = EscapePointType::stairs;
  engine::Ref<engine::GameObject> direction;
  engine::Ref<engine::GameObject> door;

  // Turns the door leaf to the Euler angles (0, 5, 0) over 3 s.
  void OpenDoor();
};

}  // namespace game
