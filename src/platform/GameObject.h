// GameObject: a named, tagged node of a scene with a transform, children and components.
//
// The transform holds local position, rotation (quaternion) and scale relative to the parent. World values
// are composed from the parent's and kept until this object's or an ancestor's transform changes (a change
// marks the subtree stale); they are computed with exactly the operations of composing them afresh, so a
// kept value and a fresh one never differ. Activation follows the hierarchy: activeInHierarchy is
// activeSelf of this object and every ancestor, kept up to date on every SetActive and SetParent rather
// than walked up at each question. Changing it delivers Awake/OnEnable or OnDisable to the components of
// every object whose activeInHierarchy changed, parents before children.
// Destroy marks the object (and its subtree) and the engine deletes it at the end of the frame.
//
// Each object carries its place in the look-up order (its scene, then when it joined that scene), which
// the per-type component registries (ComponentRegistry.h) sort by.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace engine {

class Scene;

class GameObject : public LifeTracked {
 public:
  GameObject(std::string name, Scene* scene, unsigned long id);
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  unsigned long id() const { return id_; }
  Scene* scene() const { return scene_; }

  // --- activation
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }  // kept up to date, not walked
  void SetActive(bool value);

  // --- hierarchy
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* Child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  GameObject* FindChild(std::string_view name) const;  // direct children by name
  // worldPositionStays keeps the world placement; otherwise the local values are kept.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);

  // --- transform
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkWorldStale();
  }
  void SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    MarkWorldStale();
  }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkWorldStale();
  }
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  void SetPositionAndRotation(Vec3 p, Quat q) { SetPosition(p); SetRotation(q); }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 TransformPoint(Vec3 local) const;      // this object's space -> world
  Vec3 InverseTransformPoint(Vec3 world) const;
  void Translate(Vec3 delta) { SetPosition(position() + delta); }
  // A number that changes whenever this object's world transform may have changed (its own or an
  // ancestor's local values, or its parent). Caches of world-space values (collider boxes) compare it.
  uint64_t worldStamp() const;
  // Changes whenever any object anywhere gets a new parent (the physics step re-pairs everything then).
  static uint64_t hierarchyVersion();

  // --- components
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  // The first component that is a T (or derives from T). Answers are kept per type on the object: a
  // component is never taken off an object, so a found one stays the first, and a "none" is forgotten
  // whenever a component is added.
  template <class T>
  T* GetComponent() const {
    for (const KeptLookUp& k : lookUps_)
      if (k.type == TypeTag<T>()) return static_cast<T*>(k.typed);
    T* found = nullptr;
    for (auto& c : components_)
      if ((found = dynamic_cast<T*>(c.get()))) break;
    lookUps_.push_back({TypeTag<T>(), found});
    return found;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* t = GetComponent<T>(); t && (includeInactive || activeInHierarchy())) return t;
    for (auto* ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Place in the look-up order: objects of the active scene before those of the persistent one, each
  // scene's objects in the order they joined it.
  int sceneRank() const;
  uint64_t joinOrder() const { return joinOrder_; }

  // Marks for destruction at the end of the frame (the subtree goes too).
  void Destroy();
  bool destroyPending() const { return destroyPending_; }
  // Keeps the object (a root object) alive across scene loads.
  void DontDestroyOnLoad();
  // Hidden objects are left out of scene listings (the driver's interface dump, for example).
  bool hidden() const { return hidden_; }
  void SetHidden(bool h) { hidden_ = h; }

 private:
  friend class Scene;
  friend class Engine;
  friend class Component;
  void AttachComponent(std::unique_ptr<Component> c);
  void PropagateActivation(bool wasActive);
  void ActivateComponents();    // Awake (first time) + OnEnable for enabled components
  void DeactivateComponents();  // OnDisable + stop routines
  void MarkDestroyed();
  void Born();
  void RefreshActivity();  // recomputes the kept activeInHierarchy of this subtree
  void MarkWorldStale();
  void ComposeWorld() const;

  std::string name_;
  std::string tag_ = "Untagged";
  Scene* scene_;
  unsigned long id_;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  bool hidden_ = false;
  bool born_ = true;  // false while its creation is inside a DeferredAwake scope
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  std::vector<std::unique_ptr<Component>> components_;
  // GetComponent's kept answers: one per asked-for type.
  template <class T>
  static const void* TypeTag() {
    static const char tag = 0;
    return &tag;
  }
  struct KeptLookUp {
    const void* type;
    void* typed;
  };
  mutable std::vector<KeptLookUp> lookUps_;
  bool activeInHierarchy_ = true;
  uint64_t joinOrder_ = 0;  // set by the scene the object joins
  // The kept world transform; worldStale_ of an object implies it of every descendant.
  mutable bool worldStale_ = true;
  mutable uint64_t worldStamp_ = 0;
  mutable Vec3 worldPosition_{};
  mutable Quat worldRotation_{};
  mutable Vec3 worldScale_{1, 1, 1};
};

inline bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

}  // namespace engine
