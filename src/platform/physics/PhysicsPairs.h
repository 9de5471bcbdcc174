// The physics world's state and its pair tests, for the two files that make a step of it: PhysicsWorld.cpp
// (the registry, the exact test of a pair, the full sweep, the dispatch) and PhysicsStep.cpp (which
// colliders a step looks at, and which pairs it tests again). Nothing outside the physics folder includes
// this; the tests' twin of the old full scans (tests/support/scans/) is the other user, with a step of its
// own that always sweeps everything.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "platform/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxGeometry.h"

namespace engine {

class GameObject;

namespace physics {

// A pair of colliders by their sequence numbers, lower first: never by pointer, so a collider that is
// deleted and a new one that happens to reuse its memory can never be mistaken for each other.
struct PairKey {
  unsigned long lo;
  unsigned long hi;
  auto operator<=>(const PairKey&) const = default;
};

// One collider as a step sees it.
struct Entry {
  BoxCollider* collider;
  GameObject* object;
  OrientedBox box;
  Bounds bounds;
  bool trigger;
  bool mover;
};

struct State {
  std::vector<BoxCollider*> registry;  // sorted by sequence
  std::vector<PairKey> triggers;       // sorted
  std::vector<PairKey> contacts;       // sorted
  unsigned long nextSequence = 1;
  bool resetHookAdded = false;
  bool dispatching = false;
  // What the last step saw, for the next one to test only the pairs that can have changed.
  // (Its colliders may have been deleted since: only their sequence numbers may be read.)
  std::vector<Entry> lastEntries;            // in sequence order
  std::vector<unsigned long> lastSequences;  // the same, their sequence numbers
  std::vector<uint64_t> lastBoxVersions;     // the same, each collider's boxVersion() then
  bool haveLast = false;
  uint64_t lastHierarchy = 0;
  std::vector<unsigned long> rejoined;  // joined or left the world since the last step
};

// The world's one state (never destroyed: colliders still alive when the program exits unregister from
// their destructors).
State& state();

enum class EventKind { Contact, Trigger };

struct Event {
  PairKey key;
  EventKind kind;
  Ref<BoxCollider> lo;
  Ref<BoxCollider> hi;
  Vec3 normalForLo;  // contacts: from hi towards lo
  Vec3 point;
};

// What a step found: the pairs overlapping or touching now, and the events of those that began.
struct Found {
  std::vector<PairKey> triggers, contacts;
  std::vector<Event> events;
};

// Whether `a` comes before `b` in the sweep's order: by the bounds' lower x, then by sequence.
bool SweepsFirst(const Entry& a, const Entry& b);
// The test of one pair, `first` being the one the sweep meets first; exactly the sweep's test.
void TestPair(const State& s, const Entry& first, const Entry& second, Found& found);
// Every pair the sweep along x lets through, of `entries` in sequence order.
void SweepAll(const State& s, const std::vector<Entry>& entries, Found& found);
// The end of every step: keeps what was found and what the step saw (`boxVersions`: each entry's
// collider's boxVersion(), for the next step), then dispatches the events in pair order.
void FinishStep(State& s, std::vector<Entry> entries, std::vector<uint64_t> boxVersions, Found found);

}  // namespace physics
}  // namespace engine
