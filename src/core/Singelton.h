// Single-instance bases for components of which the game expects one per type.
//
// Each type T built on one of them has its own class-wide `_instance`, a weak reference that reads as
// empty once its object is destroyed. `Instance()`:
//   1. if `_instance` is empty, it takes the first active T found in the loaded scenes;
//   2. if there is none, it creates a hidden object that belongs to no scene's lifetime (it survives scene
//      changes) with a fresh T on it, whose authored references are empty;
//   3. it answers `_instance`, never null.
// Registration runs in Awake, when the component is first brought to life with its scene: the first one
// is stored; any later one stays alive but is not registered, and look-ups keep answering the first.
// A registered object is not kept across scene changes: it dies with its scene and the next look-up
// searches again.
//
// The two bases behave identically; they exist as two names because the game's managers are split
// between them. Types built on them put their own awake work in OnSingletonAwake(), which runs right
// after registration.
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace game {
namespace detail {

template <class T>
class SingleInstance : public engine::Component {
 public:
  static T* Instance() {
    if (!_instance) _instance = engine::FindObjectOfType<T>();
    if (!_instance) {
      engine::GameObject* holder =
          engine::SceneManager::persistentScene()->CreateObject("(single instance)");
      holder->SetHidden(true);
      T* created = holder->AddComponent<T>();
      if (!_instance) _instance = created;
    }
    return _instance.Get();
  }

  // The registered instance, or null; never searches or creates (for tests and diagnostics).
  static T* RegisteredInstance() { return _instance.Get(); }

  // Forgets the registered instance (used when the whole engine is reset between tests).
  static void ForgetInstance() { _instance.Reset(); }

  void Awake() final {
    if (!_instance) _instance = static_cast<T*>(this);
    OnSingletonAwake();
  }

 protected:
  virtual void OnSingletonAwake() {}

 private:
  static inline engine::Ref<T> _instance;
};

}  // namespace detail

template <class T>
class Singelton : public detail::SingleInstance<T> {};

template <class T>
class SingeltonBase : public detail::SingleInstance<T> {};

}  // namespace game
