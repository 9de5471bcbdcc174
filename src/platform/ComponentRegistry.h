// ComponentRegistry: per-type lists of the components of the loaded scenes, kept in look-up order, so
// that "the first active component of a type" and "every component of a type" are answered without
// testing every component of every object.
//
// Look-up order is the order the scans over the loaded scenes have always used: the active scene's
// objects before the persistent scene's, each scene's objects in the order they joined it, each
// object's components in the order they were added. A component joins the registries of its types
// when it is added to its object and leaves them when it is deleted (at the end of the frame in which
// it or its object was destroyed, as the scans stopped seeing it); an object that moves to another
// scene (DontDestroyOnLoad, a parent in another scene) moves to its new place. Which components count as
// active is decided at the question, from the object's kept activeInHierarchy, exactly as the scans did.
//
// A registry for a type T is made the first time T is asked for, from one scan; after that every
// component that joins is tested against each registry once (the test is a dynamic_cast), never again.
// Removal leaves a hole that the next question closes, so a scene unload costs one pass per registry.
//
// All for the main thread. Engine::Reset drops the registries; each is rebuilt from a scan at its next
// question.
#pragma once

#include <compare>
#include <functional>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;
class GameObject;

// A component's place in look-up order.
struct RegistryKey {
  int scene = 0;          // 0 active scene, 1 persistent scene
  uint64_t object = 0;    // when the object joined its scene
  uint32_t component = 0; // index on its object
  auto operator<=>(const RegistryKey&) const = default;
};

class ComponentRegistry {
 public:
  // Answers the component seen as the registry's type (null when it is not one).
  using Match = void* (*)(Component*);
  struct Entry {
    RegistryKey key;
    Component* component;  // null: a hole left by a removal
    void* typed;
  };

  // The registry of every component whose dynamic type is T or derives from T.
  template <class T>
  static ComponentRegistry& Of() {
    static ComponentRegistry& registry = Create([](Component* c) -> void* { return dynamic_cast<T*>(c); });
    return registry;
  }
  // Every component (the frame's passes walk it).
  static ComponentRegistry& All();

  // The members in look-up order, with no holes.
  const std::vector<Entry>& entries();
  // The first member on an object active in the hierarchy (any object with includeInactive), seen as the
  // registry's type; null when there is none. FindObjectOfType asks this.
  void* First(bool includeInactive);
  // Each such member in look-up order, handed to `take` as the registry's type (FindObjectsOfType).
  void Members(bool includeInactive, const std::function<void(void*)>& take);
  // Changes whenever a member joins or leaves.
  uint64_t version() const { return version_; }

  // --- engine hooks
  static void Joined(Component* c);   // just added to its object
  static void Left(Component* c);     // about to be deleted
  static void Moved(GameObject* o);   // its scene or its place in it changed
  static void DropAll();              // forget every member (Engine::Reset)

 private:
  explicit ComponentRegistry(Match match, int id) : match_(match), id_(id) {}
  static ComponentRegistry& Create(Match match);
  void Build();
  void Insert(Component* c, void* typed);
  void Remove(Component* c);

  Match match_;
  int id_;
  bool built_ = false;
  size_t holes_ = 0;
  uint64_t version_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace engine
