// PhysicsWorld: collider registry, pair detection per step and the sorted dispatch of enter events.
//
// [SECTION] state      registry sorted by sequence, the pairs alive after the last step
// [SECTION] detection  sort-and-sweep along x, exact box tests, pairs that began this step
// [SECTION] dispatch   events in sequence order, liveness checked before every call
//
// [SECTION] step       the end of every step: what it found is kept, then dispatched
//
// Which colliders a step looks at and which of their pairs it tests again is PhysicsStep.cpp's; the
// state and the pair test both use are declared in PhysicsPairs.h.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <numeric>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsPairs.h"

namespace engine {

using physics::Entry;
using physics::Event;
using physics::EventKind;
using physics::Found;
using physics::PairKey;
using physics::State;
using physics::state;

// [SECTION] state

physics::State& physics::state() {
  static auto* s = new State;
  return *s;
}

namespace {

bool BySequence(const BoxCollider* a, const BoxCollider* b) { return a->sequence() < b->sequence(); }

void ForgetPairsOf(std::vector<PairKey>& pairs, unsigned long seq) {
  std::erase_if(pairs, [seq](const PairKey& p) { return p.lo == seq || p.hi == seq; });
}

}  // namespace

void PhysicsWorld::Install() {
  State& s = state();
  Engine::SetPhysicsStep([](float dt) { Step(dt); });
  if (!s.resetHookAdded) {
    s.resetHookAdded = true;
    Engine::AddResetHook([] { Reset(); });
  }
}

void PhysicsWorld::Reset() {
  State& s = state();
  s.registry.clear();
  s.triggers.clear();
  s.contacts.clear();
  s.nextSequence = 1;
  s.dispatching = false;
  s.lastEntries.clear();
  s.lastSequences.clear();
  s.lastBoxVersions.clear();
  s.haveLast = false;
  s.rejoined.clear();
}

unsigned long PhysicsWorld::NextSequence() { return state().nextSequence++; }

void PhysicsWorld::Register(BoxCollider* collider) {
  auto& r = state().registry;
  auto it = std::lower_bound(r.begin(), r.end(), collider, BySequence);
  if (it != r.end() && *it == collider) return;
  r.insert(it, collider);
  state().rejoined.push_back(collider->sequence());
}

void PhysicsWorld::Unregister(BoxCollider* collider) {
  State& s = state();
  auto it = std::lower_bound(s.registry.begin(), s.registry.end(), collider, BySequence);
  if (it == s.registry.end() || *it != collider) return;
  s.registry.erase(it);
  s.rejoined.push_back(collider->sequence());
  ForgetPairsOf(s.triggers, collider->sequence());
  ForgetPairsOf(s.contacts, collider->sequence());
}

std::vector<BoxCollider*> PhysicsWorld::ActiveColliders() {
  std::vector<BoxCollider*> out;
  for (BoxCollider* c : state().registry)
    if (c->takesPart()) out.push_back(c);
  return out;
}

std::vector<BoxCollider*> PhysicsWorld::Overlapping(const BoxCollider& collider) {
  std::vector<BoxCollider*> out;
  if (!collider.gameObject()) return out;
  OrientedBox box = collider.WorldBox();
  for (BoxCollider* c : ActiveColliders())
    if (c->gameObject() != collider.gameObject() && Separation(box, c->WorldBox()) < -kBoxOverlapEpsilon)
      out.push_back(c);
  return out;
}

size_t PhysicsWorld::triggerPairCount() { return state().triggers.size(); }
size_t PhysicsWorld::contactPairCount() { return state().contacts.size(); }

bool PhysicsWorld::InSubtree(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// [SECTION] detection

namespace {

bool Contains(const std::vector<PairKey>& sorted, const PairKey& k) {
  return std::binary_search(sorted.begin(), sorted.end(), k);
}

Vec3 MeetingPoint(const Bounds& a, const Bounds& b) {
  auto mid = [](float aMin, float aMax, float bMin, float bMax) {
    return (std::max(aMin, bMin) + std::min(aMax, bMax)) * 0.5f;
  };
  return {mid(a.min.x, a.max.x, b.min.x, b.max.x), mid(a.min.y, a.max.y, b.min.y, b.max.y),
          mid(a.min.z, a.max.z, b.min.z, b.max.z)};
}

}  // namespace

bool physics::SweepsFirst(const Entry& a, const Entry& b) {
  if (a.bounds.min.x != b.bounds.min.x) return a.bounds.min.x < b.bounds.min.x;
  return a.collider->sequence() < b.collider->sequence();
}

// The test of one pair, `first` being the one the sweep meets first; exactly the sweep's test.
void physics::TestPair(const State& s, const Entry& first, const Entry& second, Found& found) {
  const Bounds reach = first.bounds.Grown(PhysicsWorld::kContactOffset);
  if (second.bounds.min.x >= reach.max.x) return;
  if (first.object == second.object || !reach.Intersects(second.bounds)) return;
  const bool firstIsLo = first.collider->sequence() < second.collider->sequence();
  const Entry& lo = firstIsLo ? first : second;
  const Entry& hi = firstIsLo ? second : first;
  const PairKey key{lo.collider->sequence(), hi.collider->sequence()};
  if (lo.trigger || hi.trigger) {
    // Neighbouring cells share faces: their bounds do not intersect, so most pairs stop here.
    if (!lo.bounds.Intersects(hi.bounds) || Separation(lo.box, hi.box) >= -kBoxOverlapEpsilon) return;
    found.triggers.push_back(key);
    if (!Contains(s.triggers, key)) found.events.push_back({key, EventKind::Trigger, lo.collider, hi.collider, {}, {}});
  } else {
    const bool moving = (lo.mover && !PhysicsWorld::InSubtree(hi.object, lo.object)) ||
                        (hi.mover && !PhysicsWorld::InSubtree(lo.object, hi.object));
    if (!moving || Separation(lo.box, hi.box) >= PhysicsWorld::kContactOffset) return;
    found.contacts.push_back(key);
    if (!Contains(s.contacts, key))
      found.events.push_back({key, EventKind::Contact, lo.collider, hi.collider, ContactNormal(lo.bounds, hi.bounds),
                              MeetingPoint(lo.bounds, hi.bounds)});
  }
}

// The sort is stable over entries in sequence order, so equal lower x go by sequence, as SweepsFirst.
void physics::SweepAll(const State& s, const std::vector<Entry>& entries, Found& found) {
  std::vector<size_t> order(entries.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return entries[a].bounds.min.x < entries[b].bounds.min.x; });
  for (size_t ii = 0; ii < order.size(); ++ii) {
    const Entry& first = entries[order[ii]];
    const float reachMaxX = first.bounds.Grown(PhysicsWorld::kContactOffset).max.x;
    for (size_t kk = ii + 1; kk < order.size(); ++kk) {
      const Entry& second = entries[order[kk]];
      if (second.bounds.min.x >= reachMaxX) break;
      TestPair(s, first, second, found);
    }
  }
}

// [SECTION] dispatch

namespace {

// Every enabled component of the receiver's object hears about `other`, while the object stays live.
template <class Fn>
void Deliver(const Ref<BoxCollider>& receiver, const Ref<BoxCollider>& other, Fn&& fn) {
  BoxCollider* r = receiver.Get();
  if (!r || !other || !r->takesPart()) return;
  GameObject* object = r->gameObject();
  Ref<GameObject> objectRef(object);
  const size_t count = object->components().size();
  for (size_t i = 0; i < count; ++i) {
    if (!objectRef || !other || object->destroyPending() || !object->activeInHierarchy()) return;
    if (i >= object->components().size()) return;
    Component* c = object->components()[i].get();
    if (c->awoken() && c->isActiveAndEnabled()) fn(*c, *other.Get());
  }
}

void Dispatch(const Event& e) {
  if (e.kind == EventKind::Trigger) {
    Deliver(e.lo, e.hi, [](Component& c, BoxCollider& other) { c.OnTriggerEnter(other); });
    Deliver(e.hi, e.lo, [](Component& c, BoxCollider& other) { c.OnTriggerEnter(other); });
    return;
  }
  auto contact = [&e](Vec3 normal) {
    return [normal, &e](Component& c, BoxCollider& other) {
      Collision col{&other, other.gameObject(), normal, e.point};
      c.OnCollisionEnter(col);
    };
  };
  Deliver(e.lo, e.hi, contact(e.normalForLo));
  Deliver(e.hi, e.lo, contact(-e.normalForLo));
}

}  // namespace

// [SECTION] step

void physics::FinishStep(State& s, std::vector<Entry> entries, std::vector<uint64_t> boxVersions, Found found) {
  // Kept pairs come in order; only those found again or anew may not.
  if (!std::is_sorted(found.triggers.begin(), found.triggers.end())) std::sort(found.triggers.begin(), found.triggers.end());
  if (!std::is_sorted(found.contacts.begin(), found.contacts.end())) std::sort(found.contacts.begin(), found.contacts.end());
  s.triggers = std::move(found.triggers);
  s.contacts = std::move(found.contacts);
  s.lastSequences.clear();
  for (const Entry& e : entries) s.lastSequences.push_back(e.collider->sequence());
  s.lastEntries = std::move(entries);
  s.lastBoxVersions = std::move(boxVersions);
  s.haveLast = true;
  s.lastHierarchy = GameObject::hierarchyVersion();
  s.rejoined.clear();

  std::vector<Event>& events = found.events;
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.key < b.key; });
  s.dispatching = true;
  for (const Event& e : events) Dispatch(e);
  s.dispatching = false;
}

}  // namespace engine
