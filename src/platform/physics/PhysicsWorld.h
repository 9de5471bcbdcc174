// PhysicsWorld: the registry of colliders and the per-step detection of contacts and trigger overlaps.
//
// Once per fixed step (right after FixedUpdate) Step finds:
//   contacts  between a mover (an object with a Rigidbody) and a solid of another object outside the
//             mover's own subtree, touching when the gap between the boxes is under kContactOffset;
//   triggers  between colliders of two different objects of which at least one is a trigger,
//             overlapping when the boxes overlap by more than a rounding hair (faces that only meet do
//             not overlap).
// An event is raised when such a pair begins (a touching episode or an overlap), including pairs that
// already exist when a collider is created or enabled; nothing more while it lasts. A pair ends when its
// boxes part or either collider stops taking part, so a later meeting raises again. Events are collected
// during the step, sorted by the pair's creation sequence numbers (lower, then higher), and dispatched
// after it: OnCollisionEnter / OnTriggerEnter to the enabled components of both objects, the lower
// sequence side first. A side whose collider stopped taking part during the dispatch is skipped.
//
// Broadphase: sort-and-sweep of the world bounds along x. Boards hold a few hundred boxes.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class BoxCollider;
class GameObject;

class PhysicsWorld {
 public:
  static constexpr float kContactOffset = 0.001f;

  // Hooks Step into the engine's fixed step and Reset into Engine::Reset. Safe to call again.
  static void Install();
  static void Step(float dt);
  // Forgets every collider, pair and sequence number (Engine::Reset calls it).
  static void Reset();

  // Colliders taking part now, in creation order.
  static std::vector<BoxCollider*> ActiveColliders();
  // Colliders taking part whose box overlaps `collider`'s box (strictly), in creation order; colliders of
  // the same object are left out.
  static std::vector<BoxCollider*> Overlapping(const BoxCollider& collider);
  // Pairs currently overlapping (trigger pairs) and touching (contact pairs), as of the last step.
  static std::size_t triggerPairCount();
  static std::size_t contactPairCount();

  // True when `object` is `root` or one of its descendants.
  static bool InSubtree(const GameObject* object, const GameObject* root);

  // --- used by BoxCollider
  static unsigned long NextSequence();
  static void Register(BoxCollider* collider);
  static void Unregister(BoxCollider* collider);
};

}  // namespace engine
