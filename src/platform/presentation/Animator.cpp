// Animator: transitions, timelines and event delivery.
#include "platform/presentation/Animator.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace engine {
namespace {
// Runs an animation state graph: each Advance first picks or changes the state, then moves its
// clock and delivers the event marks the step crossed, and last follows the link to the next
// state. States are entered only through Enter, which restarts the clock and raises an entry
// counter. Callbacks run in the middle of this and may add or switch states, so the code copies
// what it iterates and compares the counter after each event.
constexpr int kMaxCyclesPerTick = 64;  // a runaway loop of a tiny state cannot stall the frame

std::string OwnerName(const Component& c) { return c.gameObject() ? c.gameObject()->name() : std::string("?"); }
}  // namespace

bool Animator::AddState(AnimatorState state) {
  auto reject = [&](const std::string& why) {
    Log::Error("Animator on '" + OwnerName(*this) + "': state '" + state.name + "' rejected: " + why);
    return false;
  };
  if (state.name.empty()) return reject("a state needs a name");
  if (FindState(state.name)) return reject("another state has that name");
  // Written as a negated test so that a NaN length is refused too; the event mark check below does
  // the same.
  if (!(state.length >= 0)) return reject("length must not be negative");
  for (const AnimationEvent& e : state.events) {
    if (state.length <= 0) return reject("event '" + e.name + "' needs a state with a length");
    if (!(e.normalizedTime >= 0 && e.normalizedTime <= 1))
      return reject("event '" + e.name + "' must lie between 0 and 1 of the state");
    if (e.name.empty()) return reject("an event needs a name");
  }
  states_.push_back(std::move(state));
  return true;
}

const AnimatorState* Animator::FindState(std::string_view name) const {
  for (const AnimatorState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

int Animator::GetInteger(std::string_view parameter) const {
  auto it = parameters_.find(parameter);
  return it == parameters_.end() ? 0 : it->second;
}

void Animator::Play(std::string_view stateName) {
  const AnimatorState* s = FindState(stateName);
  if (!s) {
    Log::Error("Animator on '" + OwnerName(*this) + "': no state '" + std::string(stateName) + "'");
    return;
  }
  Enter(*s);
}

float Animator::normalizedTime() const {
  const AnimatorState* s = CurrentState();
  return s && s->length > 0 ? stateTime_ / s->length : 0.0f;
}

bool Animator::ConditionHolds(const AnimatorState& s) const {
  return s.parameter && GetInteger(*s.parameter) == s.value;
}

void Animator::Enter(const AnimatorState& s) {
  previous_ = current_;
  current_ = s.name;
  stateTime_ = 0;
  fresh_ = true;
  ++entries_;
  std::string name = current_;  // listeners may add states (which moves `s`) or switch again
  auto listeners = enterListeners_;
  for (auto& fn : listeners) fn(name);
}

void Animator::Fire(const std::string& eventName) {
  auto listeners = eventListeners_;
  for (auto& fn : listeners) fn(eventName);
  bool reached = !listeners.empty();
  // Receivers are collected before any is called, because a method may add or remove components;
  // each Ref is checked again so that one gone by its turn is skipped.
  std::vector<Ref<Component>> receivers;
  for (auto& c : gameObject()->components())
    if (c.get() != this && c->HasMethod(eventName)) receivers.emplace_back(c.get());
  for (auto& r : receivers)
    if (Component* c = r.Get()) {
      c->CallMethod(eventName);
      reached = true;
    }
  if (!reached && reportedEvents_.insert(eventName).second)
    Log::Warning("Animator on '" + OwnerName(*this) + "': animation event '" + eventName + "' has no receiver");
}

void Animator::Advance(float dt) {
  if (states_.empty()) return;
  if (current_.empty()) {
    const AnimatorState* pick = &states_.front();
    for (const AnimatorState& s : states_)
      if (ConditionHolds(s)) { pick = &s; break; }
    Enter(*pick);
  } else {
    // At most one switch by condition per call. The current state is skipped, so a parameter that
    // keeps its value does not restart it each frame.
    for (const AnimatorState& s : states_)
      if (s.name != current_ && ConditionHolds(s)) { Enter(s); break; }
  }

  const AnimatorState* s = CurrentState();
  if (!s || s->length <= 0 || !(dt > 0) || !(speed > 0)) return;
  const unsigned long entry = entries_;
  const float len = s->length;
  const float before = stateTime_;
  const float after = before + dt * speed;
  const bool fresh = fresh_;
  // The clock is stored before events fire, so handlers see the end of the step and a state they
  // enter keeps its own zero.
  stateTime_ = after;
  fresh_ = false;

  // Event marks in absolute state time: (cycle + mark) × length, for every cycle the step touches.
  int firstCycle = s->loop ? static_cast<int>(std::floor(before / len)) : 0;
  // A looping clock is not wrapped, so the quotient is the cycle number: with length 2, a step
  // from 3.5 to 4.5 covers cycles 1 and 2, and a mark at 0.25 fires at (2 + 0.25) × 2 = 4.5.
  int lastCycle = s->loop ? static_cast<int>(std::floor(after / len)) : 0;
  if (lastCycle - firstCycle > kMaxCyclesPerTick) firstCycle = lastCycle - kMaxCyclesPerTick;
  std::vector<AnimationEvent> events = s->events;  // copy: handlers may add states
  for (int cycle = firstCycle; cycle <= lastCycle; ++cycle)
    for (const AnimationEvent& e : events) {
      float mark = (static_cast<float>(cycle) + e.normalizedTime) * len;
      // The start of the step is normally excluded, since a mark exactly there fired at the end of
      // the previous step. Right after entry there was no such step, so a mark at 0 still counts.
      bool passed = (fresh && cycle == firstCycle) ? mark >= before : mark > before;
      if (passed && mark <= after) {
        Fire(e.name);
        if (entries_ != entry || !isActiveAndEnabled()) return;  // a handler switched state or froze us
      }
    }

  // A handler may have added states without switching, which can move the list, so the pointer is
  // fetched anew. Time beyond the end is dropped: the next state starts at 0.
  s = CurrentState();
  if (s && !s->loop && after >= len && !s->next.empty()) {
    if (const AnimatorState* n = FindState(s->next))
      Enter(*n);
    else if (reportedEvents_.insert("\n" + s->next).second)
      Log::Error("Animator on '" + OwnerName(*this) + "': state '" + s->name + "' moves on to unknown state '" +
                 s->next + "'");
  }
}

void Animator::OnEnable() {}

void Animator::OnDisable() {
  // Still enabled: the object went inactive (rather than the component being switched off to freeze it).
  if (enabled()) {
    // The empty name makes the next Advance choose a state again; when only the component is
    // switched off, these values stay and it resumes where it was.
    current_.clear();
    previous_.clear();
    stateTime_ = 0;
  }
}

void AnimatorSystem::Tick() {
  const float dt = Time::deltaTime();
  for (Animator* a : FindObjectsOfType<Animator>())
    if (a->isActiveAndEnabled()) a->Advance(dt);
}

}  // namespace engine
