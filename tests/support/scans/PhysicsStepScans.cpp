// The old scans' twin of the physics step (src/platform/physics/PhysicsStep.cpp): every step works out
// every collider's world box afresh from its object's transform, asks each object for a Rigidbody, and
// tests every pair the sweep along x lets through, as the engine did before it kept boxes and re-tested
// only the pairs that changed. The pair test, the events and their dispatch are the engine's own
// (PhysicsWorld.cpp).
//
// Part of the twin of the engine's old full scans (README.md in this folder), linked in place of the
// engine's file by the programs that compare the two.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsPairs.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

void PhysicsWorld::Step(float /*dt*/) {
  physics::State& s = physics::state();
  if (s.dispatching) {
    Log::Error("PhysicsWorld::Step was called from inside a contact or trigger callback; the nested step is skipped");
    return;
  }
  std::vector<physics::Entry> entries;
  for (BoxCollider* c : s.registry) {
    if (!c->takesPart()) continue;
    const OrientedBox box = c->ComputeWorldBox();
    GameObject* o = c->gameObject();
    entries.push_back({c, o, box, box.WorldBounds(), c->isTrigger(), o->GetComponent<Rigidbody>() != nullptr});
  }
  physics::Found found;
  physics::SweepAll(s, entries, found);
  std::vector<uint64_t> versions(entries.size(), 0);
  physics::FinishStep(s, std::move(entries), std::move(versions), std::move(found));
}

}  // namespace engine
