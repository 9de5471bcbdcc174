// Animator: a character's animation state machine, driven by integer parameters.
//
// The graph is a list of states. A state may name an entry condition — "enter me when parameter P equals
// V" — which is checked from any other state; the first state of the graph is the default one. A state
// with a positive `length` (seconds) has a timeline: it plays once and holds its last pose, or loops, or
// moves on to `next` when done, and its events fire as the normalised time (0 at entry, 1 at the end of a
// play) passes each event's mark — every cycle for a looping state. States without a length are still poses.
//
// Each AnimatorSystem::Tick (once per frame), an enabled Animator on an active object: enters the
// default state if it has none yet — or the state whose condition the parameters meet —; takes the first
// state (in graph order) whose condition holds and is not the current state; then advances the current
// state by the frame's simulation delta times `speed`, firing the events passed. Entering a state calls
// the state-entry callbacks with its name. Events go to the event callbacks and, by name, to every
// component of the same object that registered a method of that name (Component::CallMethod); an event
// that reaches nobody is reported once per name. A disabled Animator freezes: no transitions, no time.
// Deactivating the object forgets the current state, so the next activation re-enters from the
// parameters (which are kept).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace engine {

struct AnimationEvent {
  std::string name;
  float normalizedTime = 0;  // 0..1 of the state's length
};

struct AnimatorState {
  std::string name;
  std::optional<std::string> parameter;  // entry condition: parameter == value
  int value = 0;
  float length = 0;                      // seconds; 0: a still pose without a timeline
  bool loop = false;
  std::string next;                      // state entered when a non-looping timeline ends (empty: hold)
  std::vector<AnimationEvent> events;
};

class Animator : public Component {
 public:
  float speed = 1.0f;

  // Adds a state; a state that repeats a name, has no name, or has an event outside 0..1 or on a state
  // without a length is rejected with an error. Returns whether it was added.
  bool AddState(AnimatorState state);
  const std::vector<AnimatorState>& states() const { return states_; }
  const AnimatorState* FindState(std::string_view name) const;

  void SetInteger(std::string_view parameter, int value) { parameters_[std::string(parameter)] = value; }
  // 0 for a parameter never set.
  int GetInteger(std::string_view parameter) const;

  // Switches to a state at once (its entry callbacks run now). Unknown names are reported and ignored.
  void Play(std::string_view stateName);

  // Listeners (several may listen; they run in the order added).
  void OnStateEnter(std::function<void(const std::string&)> fn) { if (fn) enterListeners_.push_back(std::move(fn)); }
  void OnAnimationEvent(std::function<void(const std::string&)> fn) { if (fn) eventListeners_.push_back(std::move(fn)); }

  // Empty before the first tick.
  const std::string& currentState() const { return current_; }
  // The state left when the current one was entered (empty for the first): the renderer blends from it,
  // so a run that ends can settle into the stand.
  const std::string& previousState() const { return previous_; }
  // Time into the current state as a fraction of its length (beyond 1 while it holds or after loops).
  float normalizedTime() const;
  float stateTime() const { return stateTime_; }

  // One frame of animation: transitions, then `dt` seconds of the current state's timeline.
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  const AnimatorState* CurrentState() const { return FindState(current_); }
  bool ConditionHolds(const AnimatorState& s) const;
  void Enter(const AnimatorState& s);
  void Fire(const std::string& eventName);

  std::vector<AnimatorState> states_;
  std::map<std::string, int, std::less<>> parameters_;
  std::vector<std::function<void(const std::string&)>> enterListeners_, eventListeners_;
  std::set<std::string, std::less<>> reportedEvents_;
  std::string current_, previous_;
  float stateTime_ = 0;
  bool fresh_ = false;          // just entered: an event at the very start still fires
  unsigned long entries_ = 0;   // counts entries, so event delivery notices a switch made by a handler
};

class AnimatorSystem {
 public:
  // Advances every enabled Animator of an active object by Time::deltaTime().
  static void Tick();
};

}  // namespace engine
