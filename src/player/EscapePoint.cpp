/*
 * Turns an exit's door leaf over the same kDoorWaitSteps the hero waits.
 */
#include "player/EscapePoint.h"

#include "core/TurnRules.h"
#include "platform/tween/Tween.h"

namespace game {

void EscapePoint::OpenDoor() {
  if (door) engine::Tween::RotateTo(door.Get(), {0, 5, 0}, rules::SecondsOf(rules::kDoorWaitSteps));
}

}  // namespace game
