// ObjectsOnOff: a staged reveal of a row of objects (the dots of a "loading..." row, a trail of hints).
//
// Whenever its object becomes active it hides every object of `objects`, then repeats until the object
// is deactivated: wait for the end of the frame; show the objects one by one in array order, 0.08 s apart;
// hold the full row 0.7 s more (0.78 s after the last one appeared); hide them all. Waits follow the time
// scale, so the reveal stands still while the game is paused. An empty slot keeps its place in the rhythm.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace game {

class ObjectsOnOff : public engine::Component {
 public:
  static constexpr float kStepSeconds = 0.08f;
  static constexpr float kHoldSeconds = 0.7f;

  std::vector<engine::Ref<engine::GameObject>> objects;

  void OnEnable() override;

 private:
  void HideAll();
  engine::Routine Reveal();
};

}  // namespace game
