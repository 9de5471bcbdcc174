// Rigidbody: marks its object as a kinematic mover.
//
// Nothing pushes a mover; it goes where Move sends it. Move sweeps the object's own solid colliders
// against every other solid collider taking part (colliders of its own descendants excepted) and moves
// the object at once as far as it can, stopping kSkin short of the first solid it would reach. The
// motion is taken one world axis at a time — x, then z, then y — so a mover pressed against a wall still
// slides along it. A mover with no solid collider taking part moves freely.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class Rigidbody : public Component {
 public:
  static constexpr float kSkin = 0.0005f;

  // Moves the object by up to `delta` (world) and answers the displacement actually made. A delta that
  // is not finite is refused with an error line.
  Vec3 Move(Vec3 delta);
};

}  // namespace engine
