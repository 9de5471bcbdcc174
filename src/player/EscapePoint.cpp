/*
 * Starts the door leaf's turn, or does nothing without a door.
 */
#include "player/EscapePoint.h"

#include "platform/tween/Tween.h"

namespace game {

void EscapePoint::OpenDoor() {
  if (door) engine::Tween::RotateTo(door.Get(), {0, 5, 0}, 3.0f);
}

}  // namespace game
