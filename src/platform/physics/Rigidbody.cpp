// Rigidbody: the kinematic sweep behind Move.
//
// The object's solid boxes and the solid obstacles are gathered once; each axis of the motion is then
// swept against every obstacle whose bounds the swept bounds reach, and the shortest allowed travel wins.
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

Vec3 Rigidbody::Move(Vec3 delta) {
  GameObject* self = gameObject();
  if (!self) return {};
  if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z)) {
    Log::Error("Rigidbody on '" + self->name() + "': Move needs a finite delta; the object stays where it is");
    return {};
  }
  const Vec3 start = self->position();

  std::vector<OrientedBox> own;
  for (BoxCollider* c : self->GetComponents<BoxCollider>())
    if (!c->isTrigger() && c->takesPart()) own.push_back(c->WorldBox());
  if (own.empty()) {
    self->SetPosition(start + delta);
    return delta;
  }

  struct Obstacle {
    OrientedBox box;
    Bounds bounds;
  };
  std::vector<Obstacle> obstacles;
  for (BoxCollider* c : PhysicsWorld::ActiveColliders()) {
    if (c->isTrigger() || PhysicsWorld::InSubtree(c->gameObject(), self)) continue;
    OrientedBox b = c->WorldBox();
    obstacles.push_back({b, b.WorldBounds()});
  }

  Vec3 moved{};
  const float along[3] = {delta.x, delta.z, delta.y};
  const Vec3 units[3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  for (int axis = 0; axis < 3; ++axis) {
    float distance = std::fabs(along[axis]);
    if (distance == 0) continue;
    Vec3 dir = units[axis] * (along[axis] < 0 ? -1.0f : 1.0f);
    float allowed = distance;
    for (const OrientedBox& mine : own) {
      OrientedBox here = mine.Translated(moved);
      Bounds from = here.WorldBounds();
      Bounds to = here.Translated(dir * distance).WorldBounds();
      Bounds swept{{std::min(from.min.x, to.min.x), std::min(from.min.y, to.min.y), std::min(from.min.z, to.min.z)},
                   {std::max(from.max.x, to.max.x), std::max(from.max.y, to.max.y), std::max(from.max.z, to.max.z)}};
      swept = swept.Grown(kSkin);
      for (const Obstacle& o : obstacles) {
        if (!swept.Intersects(o.bounds)) continue;
        // Looking kSkin beyond the end of the move keeps a mover from ending flush against a face.
        if (auto hit = SweepDistance(here, dir, distance + kSkin, o.box, kSkin))
          allowed = std::min(allowed, std::max(0.0f, *hit - kSkin));
      }
    }
    moved += dir * allowed;
  }
  self->SetPosition(start + moved);
  return moved;
}

}  // namespace engine
