// Rotate: a constant spin. Every frame the object turns about its own axes by `rotateAngle` (Euler
// degrees per second) × the frame's game time × `speed`, so the spin stops while the game is paused and
// speeds up with the time scale.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace game {

class Rotate : public engine::Component {
 public:
  engine::Vec3 rotateAngle{0, 0, 0};  // degrees per second about the object's own x, y, z
  float speed = 1.0f;

  void Update() override;
};

}  // namespace game
