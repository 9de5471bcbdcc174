// GameObject: transform composition, activation propagation and component attachment.
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace engine {

namespace {
// Function-local static, so it exists before first use whatever the initialization order.
// SetParent bumps it after each real parent change, which lets a holder of an older number tell
// that the tree has moved.
uint64_t& HierarchyVersion() {
  static uint64_t version = 0;
  return version;
}
}  // namespace

GameObject::GameObject(std::string name, Scene* scene, unsigned long id)
    : name_(std::move(name)), scene_(scene), id_(id) {}

GameObject::~GameObject() = default;

// An object's activity depends only on its own flag and its parent's activity, so a subtree whose root
// keeps its value is unchanged below.
void GameObject::RefreshActivity() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (GameObject* child : children_) child->RefreshActivity();
}

// Gives 0 or 1 in the order the frame passes visit scenes: active first, then persistent. An
// object without a scene ranks 0.
int GameObject::sceneRank() const { return scene_ && scene_->persistent() ? 1 : 0; }

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  if (value) Engine::NoteMayStart();
  bool was = activeInHierarchy();
  activeSelf_ = value;
  RefreshActivity();
  if (born_ && !destroyPending_) PropagateActivation(was);
}

// Called after activeSelf changed on this object or an ancestor; `wasActive` is this object's previous
// activeInHierarchy. Parents go before children on activation and after them on deactivation.
void GameObject::PropagateActivation(bool wasActive) {
  bool now = activeInHierarchy();
  if (now == wasActive) return;
  if (now) {
    ActivateComponents();
    // A child with its own flag on was inactive only through its ancestors, hence the false. If a
    // callback above has switched this object off again, each child finds itself still inactive
    // and returns without waking.
    for (size_t i = 0; i < children_.size(); ++i)
      if (children_[i]->activeSelf_) children_[i]->PropagateActivation(false);
  } else {
    for (size_t i = 0; i < children_.size(); ++i)
      if (children_[i]->activeSelf_) children_[i]->PropagateActivation(true);
    DeactivateComponents();
  }
}

void GameObject::ActivateComponents() {
  Engine::NoteMayStart();
  // Index loop: a callback may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
      if (!activeInHierarchy()) return;  // Awake deactivated us
    }
    if (c->enabled_ && !c->enabledCalled_) {
      c->enabledCalled_ = true;
      c->OnEnable();
      if (!activeInHierarchy()) return;
    }
  }
}

void GameObject::DeactivateComponents() {
  // Stopped routines are not revived by a later activation. enabledCalled_ below pairs each
  // OnDisable with an earlier OnEnable.
  Engine::StopRoutinesOf(this);
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
}

void GameObject::Born() {
  born_ = true;
  if (activeInHierarchy() && !destroyPending_) ActivateComponents();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  c->gameObject_ = this;
  c->index_ = static_cast<uint32_t>(components_.size());
  Component* raw = c.get();
  components_.push_back(std::move(c));
  // A kept "none" may now be wrong; kept finds stay right (the new component comes after them).
  std::erase_if(lookUps_, [](const KeptLookUp& k) { return k.typed == nullptr; });
  ComponentRegistry::Joined(raw);
  Engine::NoteMayStart();
  if (born_ && !destroyPending_ && activeInHierarchy()) {
    raw->awoken_ = true;
    raw->Awake();
    if (raw->enabled_ && activeInHierarchy() && !raw->enabledCalled_) {
      raw->enabledCalled_ = true;
      raw->OnEnable();
    }
  }
}

GameObject* GameObject::FindChild(std::string_view n) const {
  for (auto* c : children_)
    if (c->name_ == n) return c;
  return nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  assert(newParent != this);
  if (newParent == parent_) return;
  // The world pose and activity must be taken while the old parent is still attached; afterwards
  // they would be composed through the new one.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  bool was = activeInHierarchy();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = newParent;
  ++HierarchyVersion();
  RefreshActivity();
  MarkWorldStale();
  if (parent_) {
    parent_->children_.push_back(this);
    if (parent_->scene_ != scene_) {
      // Children live in their parent's scene.
      parent_->scene_->Adopt(scene_->Extract(this));
    }
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    // Dividing by the parent's scale preserves the world scale: 3 under a parent scaled 2 becomes
    // 1.5 locally. An axis where the parent's scale is zero keeps the world value undivided.
    localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    MarkWorldStale();
  }
  if (born_ && !destroyPending_) PropagateActivation(was);
}

// [world transform] The kept values are composed with the same operations, in the same order, as a
// walk up the parents would compose them, so both give the same bits. The kept values are read in
// GameObjectWorld.cpp.

namespace {
uint64_t& WorldStampCounter() {
  static uint64_t counter = 0;
  return counter;
}
}  // namespace

// Relies on a stale object never having a fresh descendant. ComposeWorld upholds this by
// refreshing the parent first, so the early return misses nothing.
void GameObject::MarkWorldStale() {
  if (worldStale_) return;  // its descendants are stale already
  worldStale_ = true;
  for (GameObject* child : children_) child->MarkWorldStale();
}

void GameObject::ComposeWorld() const {
  if (!parent_) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    if (parent_->worldStale_) parent_->ComposeWorld();
    // Scale, then rotate, then translate: with an unrotated parent at x = 10 and scale 2, a local
    // x of 3 lands at 16.
    worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * localPosition_.Scaled(parent_->worldScale_);
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = parent_->worldScale_.Scaled(localScale_);
  }
  worldStamp_ = ++WorldStampCounter();
  worldStale_ = false;
}

uint64_t GameObject::hierarchyVersion() { return HierarchyVersion(); }

// Composes first, so a pending change shows up as a new stamp. The counter is shared by all
// objects, and a new stamp means recomposed, not necessarily different values.
uint64_t GameObject::worldStamp() const {
  if (worldStale_) ComposeWorld();
  return worldStamp_;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
  return position() + rotation() * local.Scaled(lossyScale());
}

// Undoes TransformPoint in reverse order: with an unrotated object at x = 10 and scale 2, world 14
// gives 2. A zero scale axis skips the division.
Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
  Vec3 d = rotation().Inverse() * (world - position());
  Vec3 s = lossyScale();
  return {s.x != 0 ? d.x / s.x : d.x, s.y != 0 ? d.y / s.y : d.y, s.z != 0 ? d.z / s.z : d.z};
}

void GameObject::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  MarkWorldStale();
}

void GameObject::SetRotation(Quat world) {
  // Normalizing keeps rounding errors from building up over repeated conversions.
  localRotation_ = (parent_ ? parent_->rotation().Inverse() * world : world).Normalized();
  MarkWorldStale();
}

// The subtree is flagged at once but deleted when the destroy queue runs, so pointers to it stay
// valid until then. Repeated calls, or calls on a descendant already flagged, do nothing.
void GameObject::Destroy() {
  if (destroyPending_) return;
  Engine::QueueDestroy(this);
}

void GameObject::MarkDestroyed() {
  destroyPending_ = true;
  for (auto* c : children_) c->MarkDestroyed();
}

void GameObject::DontDestroyOnLoad() {
  // Detaching comes first because a child must share its parent's scene; the world pose is kept.
  if (parent_) SetParent(nullptr, true);
  Scene* persistent = SceneManager::persistentScene();
  if (scene_ == persistent) return;
  persistent->Adopt(scene_->Extract(this));
}

}  // namespace engine
