// BoxCollider: the volume's world box and its membership of the physics world.
#include "platform/physics/BoxCollider.h"

#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Describe(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// A collider without an object is named "?", so the error lines can be built before one is
// attached.
std::string OwnerName(const BoxCollider& c) { return c.gameObject() ? c.gameObject()->name() : std::string("?"); }

}  // namespace

// Drawn at construction, so disabling and enabling again puts the collider back at the same place
// in the registry's order.
BoxCollider::BoxCollider() : sequence_(PhysicsWorld::NextSequence()) {}

// Unregister looks the collider up by sequence_, which is still alive here, and does nothing if it
// has already left.
BoxCollider::~BoxCollider() { PhysicsWorld::Unregister(this); }

void BoxCollider::SetSize(Vec3 size) {
  // NaN would pass the comparisons with zero, hence the separate finite test; a size of zero is
  // accepted.
  if (!Finite(size) || size.x < 0 || size.y < 0 || size.z < 0) {
    Log::Error("BoxCollider on '" + OwnerName(*this) + "': size must be finite and not negative, got " +
               Describe(size) + "; keeping " + Describe(size_));
    return;
  }
  size_ = size;
  // The object's stamp does not change with the size, so the kept box must be dropped here.
  keptStamp_ = 0;
}

void BoxCollider::SetCenter(Vec3 center) {
  if (!Finite(center)) {
    Log::Error("BoxCollider on '" + OwnerName(*this) + "': center must be finite, got " + Describe(center) +
               "; keeping " + Describe(center_));
    return;
  }
  center_ = center;
  keptStamp_ = 0;
}

bool BoxCollider::takesPart() const {
  return isActiveAndEnabled() && !gameObject()->destroyPending();
}

void BoxCollider::Refresh() const {
  const uint64_t stamp = gameObject()->worldStamp();
  if (stamp == keptStamp_) return;
  const OrientedBox box = ComputeWorldBox();
  // A new transform often leaves the box where it was (a parent moved back, a value set again): the
  // version moves only when the box did.
  const bool same = keptStamp_ != 0 && box.center == keptBox_.center && box.halfSize == keptBox_.halfSize &&
                    box.axisX == keptBox_.axisX && box.axisZ == keptBox_.axisZ;
  if (!same) {
    keptBox_ = box;
    keptBounds_ = box.WorldBounds();
    ++boxVersion_;
  }
  keptStamp_ = stamp;
}

OrientedBox BoxCollider::WorldBox() const {
  if (!gameObject()) return ComputeWorldBox();
  Refresh();
  return keptBox_;
}

Bounds BoxCollider::WorldBounds() const {
  if (!gameObject()) return ComputeWorldBox().WorldBounds();
  Refresh();
  return keptBounds_;
}

uint64_t BoxCollider::boxVersion() const {
  if (!gameObject()) return 0;
  Refresh();
  return boxVersion_;
}

OrientedBox BoxCollider::ComputeWorldBox() const {
  const GameObject* o = gameObject();
  if (!o) return OrientedBox::FromYaw(center_, size_, 0);
  Vec3 scale = o->lossyScale();
  Quat rotation = o->rotation();
  Vec3 up = rotation * Vec3{0, 1, 0};
  // up.y is the cosine of the tilt: beyond about 2.6 degrees the box counts as tilted, while an
  // upside-down one counts as upright.
  if (std::fabs(up.y) < 0.999f) {
    // Tilted (a cell's flat sprite is turned a quarter about x): the volume becomes the world box that
    // holds the turned box, which for quarter turns is the turned box itself.
    Vec3 half = size_.Scaled(scale) * 0.5f;
    Vec3 ax = rotation * Vec3{1, 0, 0}, az = rotation * Vec3{0, 0, 1};
    // A quarter turn about x swaps y and z: half sizes (1, 2, 3) give extents (1, 3, 2).
    Vec3 extent{std::fabs(ax.x) * half.x + std::fabs(up.x) * half.y + std::fabs(az.x) * half.z,
                std::fabs(ax.y) * half.x + std::fabs(up.y) * half.y + std::fabs(az.y) * half.z,
                std::fabs(ax.z) * half.x + std::fabs(up.z) * half.y + std::fabs(az.z) * half.z};
    return OrientedBox::FromYaw(o->position() + rotation * center_.Scaled(scale), extent * 2.0f, 0);
  }
  // Built at the origin first, so that the centre offset below follows the same snapped axes as
  // the faces.
  OrientedBox box = OrientedBox::FromYaw({}, size_.Scaled(scale), rotation.Yaw());
  Vec3 c = center_.Scaled(scale);
  box.center = o->position() + box.axisX * c.x + Vec3{0, c.y, 0} + box.axisZ * c.z;
  return box;
}

void BoxCollider::OnEnable() { PhysicsWorld::Register(this); }
// Leaving also forgets the collider's pairs, so enabling it again while still overlapping raises a
// new enter event.
void BoxCollider::OnDisable() { PhysicsWorld::Unregister(this); }
void BoxCollider::OnDestroy() { PhysicsWorld::Unregister(this); }

}  // namespace engine
