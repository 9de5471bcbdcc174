// Component: the unit of behaviour attached to a GameObject.
//
// Lifecycle, in the order the engine calls it (tested in tests/platform/LifecycleTest.cpp):
//   Awake      once, when the object is first active in the hierarchy (even if the component is disabled)
//   OnEnable   each time the component becomes enabled while its object is active in the hierarchy
//   Start      once, at the beginning of the first frame in which the component is awake and enabled
//   FixedUpdate / Update / LateUpdate   every fixed step / frame while enabled, active and started
//   OnDisable  each time it stops being enabled-and-active (before OnDestroy when destroyed)
//   OnDestroy  once, at the end of the frame in which it or its object was destroyed (if it was awake)
// Contact and trigger callbacks and OnApplicationPause reach enabled components of active objects only.
//
// Delayed work: Invoke(name, delay) runs a method registered under `name` after `delay` seconds of
// simulation time, as whole fixed steps, at the opening of the step it comes due at (cancellable by name;
// it runs even while the object is inactive, but dies with the component); StartRoutine runs a coroutine
// (platform/Routine.h) owned by this component.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace engine {

class GameObject;
class BoxCollider;
struct Collision;

using RoutineId = unsigned long;

class Component : public LifeTracked {
 public:
  virtual ~Component() = default;

  GameObject* gameObject() const { return gameObject_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, and the object is active in the hierarchy.
  // Inline, in GameObject.h (every frame's passes ask it of every component).
  inline bool isActiveAndEnabled() const;

  // --- scheduled calls by name (simulation time)
  void Invoke(std::string_view method, float delaySeconds);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool HasMethod(std::string_view method) const { return methods_.count(std::string(method)) != 0; }
  // Calls a registered method at once (the scheduler and button bindings use this).
  void CallMethod(std::string_view method);

  // --- routines
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // --- lifecycle callbacks (public so that test doubles can be driven directly when that helps)
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(BoxCollider& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  // Index on its object (look-up order among the object's components).
  uint32_t registryIndex() const { return index_; }

 protected:
  // Registers a method that Invoke and interface bindings can reach by name.
  void RegisterMethod(std::string name, std::function<void()> fn) { methods_[std::move(name)] = std::move(fn); }

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scene;
  friend class ComponentRegistry;
  GameObject* gameObject_ = nullptr;
  uint32_t index_ = 0;
  RegistryKey registryKey_;      // the place it holds in the registries it joined
  std::vector<int> registries_;  // which registries hold it
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroyed_ = false;
  std::unordered_map<std::string, std::function<void()>> methods_;
};

}  // namespace engine
