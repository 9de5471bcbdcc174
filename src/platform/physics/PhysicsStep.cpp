// PhysicsWorld::Step: which colliders a step looks at, and which of their pairs it tests again.
//
// A step sees every registered collider that takes part, in sequence order, with its kept world box and
// bounds. BoxCollider keeps them while its object's world transform holds, with a version number that
// moves only when the box does, so a collider that did not move costs the step a comparison of two numbers:
// its entry from the last step stands as it was, box and bounds included, and nothing is copied or worked
// out again. Pairs of two colliders that are just as the last step saw them (the same box version, trigger
// flag and mover flag, neither having joined or left the world since) keep the answer they had; only pairs
// with a changed collider are tested again, each as the full sweep would test it, and a step in which
// nothing changed tests nothing and finds exactly what the last one found. Any new parent anywhere (the
// contact test asks whether one object lies in the other's subtree), or more than an eighth of the
// colliders changing, sweeps everything instead. The events are the same either way, and are dispatched in
// pair order (PhysicsWorld.cpp).
#include <algorithm>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsPairs.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

using physics::Entry;
using physics::Found;
using physics::PairKey;
using physics::State;

namespace {

// A collider taking part in this step, before its entry is made.
struct Seen {
  BoxCollider* collider;
  unsigned long sequence;
  uint64_t version;
  bool trigger;
  bool mover;
};

// The step's working lists, kept between steps so that a step allocates nothing once they have grown.
struct Scratch {
  std::vector<const GameObject*> movers;
  std::vector<Seen> seen;
  std::vector<char> changed;
  std::vector<unsigned long> rejoined;
  std::vector<unsigned long> sequences;
  std::vector<unsigned long> changedSequences;
};

Scratch& scratch() {
  static auto* s = new Scratch;
  return *s;
}

bool Rejoined(const std::vector<unsigned long>& sortedRejoined, unsigned long seq) {
  return std::binary_search(sortedRejoined.begin(), sortedRejoined.end(), seq);
}

// The pairs of the last step whose two colliders are both unchanged and still here. When the same
// colliders take part as in the last step, every one of them is still here, and the few that changed
// are looked up among themselves.
void KeepUnchangedPairs(const std::vector<PairKey>& pairs, const std::vector<unsigned long>& sequences,
                        const std::vector<char>& changed, const std::vector<unsigned long>& changedSequences,
                        bool sameColliders, std::vector<PairKey>& out) {
  if (sameColliders) {
    auto moved = [&](unsigned long seq) {
      return std::binary_search(changedSequences.begin(), changedSequences.end(), seq);
    };
    for (const PairKey& k : pairs)
      if (!moved(k.lo) && !moved(k.hi)) out.push_back(k);
    return;
  }
  auto unchanged = [&](unsigned long seq) {
    auto it = std::lower_bound(sequences.begin(), sequences.end(), seq);
    return it != sequences.end() && *it == seq && !changed[static_cast<size_t>(it - sequences.begin())];
  };
  for (const PairKey& k : pairs)
    if (unchanged(k.lo) && unchanged(k.hi)) out.push_back(k);
}

// Tests every pair with a changed entry, each once, as the sweep would order it. Pairs whose bounds are
// apart along x by more than twice the contact offset are passed over here: the pair test would pass them
// over too (it lets through only those within one offset, whichever of the two it grows).
void TestChanged(const State& s, const std::vector<Entry>& entries, const std::vector<char>& changed, Found& found) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!changed[i]) continue;
    const float lo = entries[i].bounds.min.x - 2 * PhysicsWorld::kContactOffset;
    const float hi = entries[i].bounds.max.x + 2 * PhysicsWorld::kContactOffset;
    for (size_t j = 0; j < entries.size(); ++j) {
      if (j == i || (changed[j] && j < i)) continue;  // a pair of two changed colliders is tested once
      const Entry& a = entries[i];
      const Entry& b = entries[j];
      if (b.bounds.min.x > hi || b.bounds.max.x < lo) continue;
      if (physics::SweepsFirst(a, b)) {
        physics::TestPair(s, a, b, found);
      } else {
        physics::TestPair(s, b, a, found);
      }
    }
  }
}

Entry MakeEntry(const Seen& seen) {
  BoxCollider* c = seen.collider;
  return {c, c->gameObject(), c->WorldBox(), c->WorldBounds(), seen.trigger, seen.mover};
}

}  // namespace

void PhysicsWorld::Step(float /*dt*/) {
  State& s = physics::state();
  if (s.dispatching) {
    Log::Error("PhysicsWorld::Step was called from inside a contact or trigger callback; the nested step is skipped");
    return;
  }
  Scratch& w = scratch();

  // The movers: objects with a Rigidbody.
  w.movers.clear();
  for (const ComponentRegistry::Entry& e : ComponentRegistry::Of<Rigidbody>().entries())
    w.movers.push_back(e.component->gameObject());
  std::sort(w.movers.begin(), w.movers.end());

  // The colliders taking part, and whether they are the very ones the last step saw, in the same order.
  w.seen.clear();
  for (BoxCollider* c : s.registry) {
    if (!c->takesPart()) continue;
    const GameObject* o = c->gameObject();
    w.seen.push_back(
        {c, c->sequence(), c->boxVersion(), c->isTrigger(), std::binary_search(w.movers.begin(), w.movers.end(), o)});
  }
  const size_t n = w.seen.size();
  bool sameColliders = s.haveLast && s.lastSequences.size() == n;
  for (size_t i = 0; sameColliders && i < n; ++i) sameColliders = s.lastSequences[i] == w.seen[i].sequence;
  w.rejoined = s.rejoined;
  std::sort(w.rejoined.begin(), w.rejoined.end());

  // Which entries changed since the last step.
  w.changed.assign(n, 0);
  size_t changedCount = 0;
  size_t last = 0;
  for (size_t i = 0; i < n; ++i) {
    const Seen& now = w.seen[i];
    while (last < s.lastSequences.size() && s.lastSequences[last] < now.sequence) ++last;
    const bool same = s.haveLast && last < s.lastSequences.size() && s.lastSequences[last] == now.sequence &&
                      s.lastBoxVersions[last] == now.version && s.lastEntries[last].trigger == now.trigger &&
                      s.lastEntries[last].mover == now.mover && !Rejoined(w.rejoined, now.sequence);
    if (!same) {
      w.changed[i] = 1;
      ++changedCount;
    }
  }

  // The entries: the last step's, mended where they changed, when the same colliders take part;
  // otherwise made anew.
  std::vector<Entry> entries;
  std::vector<uint64_t> versions;
  if (sameColliders) {
    entries = std::move(s.lastEntries);
    versions = std::move(s.lastBoxVersions);
    for (size_t i = 0; i < n; ++i) {
      if (!w.changed[i]) continue;
      entries[i] = MakeEntry(w.seen[i]);
      versions[i] = w.seen[i].version;
    }
  } else {
    entries.reserve(n);
    versions.reserve(n);
    for (const Seen& seen : w.seen) {
      entries.push_back(MakeEntry(seen));
      versions.push_back(seen.version);
    }
  }

  Found found;
  const bool incremental = s.haveLast && s.lastHierarchy == GameObject::hierarchyVersion() && changedCount * 8 <= n;
  if (incremental) {
    if (sameColliders && changedCount == 0 && w.rejoined.empty()) {
      // Nothing changed: the same pairs stand, and none began.
      found.triggers = std::move(s.triggers);
      found.contacts = std::move(s.contacts);
    } else {
      w.sequences.clear();
      w.changedSequences.clear();
      for (size_t i = 0; i < n; ++i) {
        w.sequences.push_back(w.seen[i].sequence);
        if (w.changed[i]) w.changedSequences.push_back(w.seen[i].sequence);
      }
      KeepUnchangedPairs(s.triggers, w.sequences, w.changed, w.changedSequences, sameColliders, found.triggers);
      KeepUnchangedPairs(s.contacts, w.sequences, w.changed, w.changedSequences, sameColliders, found.contacts);
      TestChanged(s, entries, w.changed, found);
    }
  } else {
    physics::SweepAll(s, entries, found);
  }
  physics::FinishStep(s, std::move(entries), std::move(versions), std::move(found));
}

}  // namespace engine
