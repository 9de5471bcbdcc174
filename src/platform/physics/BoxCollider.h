// BoxCollider: a box volume in its object's space, solid or trigger.
//
// The box has a size and a centre in the object's local space; in the world it is scaled by the
// object's lossy scale and turned by the object's heading (yaw) only, so a box stays upright whatever
// the object's pitch or roll. A collider takes part in physics while it is enabled, its object is active
// in the hierarchy and not being destroyed: it joins the physics world when it is enabled and leaves it
// when disabled or destroyed. Solid volumes stop kinematic movers (Rigidbody); trigger volumes only
// report overlaps. Each collider gets a creation sequence number that orders event dispatch.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/BoxGeometry.h"

namespace engine {

class BoxCollider : public Component {
 public:
  BoxCollider();
  ~BoxCollider() override;

  Vec3 size() const { return size_; }
  Vec3 center() const { return center_; }
  bool isTrigger() const { return isTrigger_; }
  // A size component that is negative or not finite is refused with an error line.
  void SetSize(Vec3 size);
  void SetCenter(Vec3 center);
  void SetTrigger(bool trigger) { isTrigger_ = trigger; }

  // Creation order among all colliders (dispatch order of events follows it).
  unsigned long sequence() const { return sequence_; }
  // Enabled, on an active object that is not being destroyed.
  bool takesPart() const;

  // The box in world space, and its axis-aligned bounds. Both are kept between calls while neither the
  // object's world transform nor the box changes.
  OrientedBox WorldBox() const;
  Bounds WorldBounds() const;
  // A number that changes whenever the world box does (the physics step re-tests only the pairs of
  // colliders whose number changed).
  uint64_t boxVersion() const;
  // The box in world space worked out afresh from the object's transform, bypassing the kept one.
  OrientedBox ComputeWorldBox() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Vec3 size_{1, 1, 1};
  Vec3 center_{};
  bool isTrigger_ = false;
  unsigned long sequence_;
  // Brings the kept box up to date with the object's world transform.
  void Refresh() const;
  mutable OrientedBox keptBox_;
  mutable Bounds keptBounds_;
  mutable uint64_t keptStamp_ = 0;  // the object's worldStamp when keptBox_ was made; 0: none
  mutable uint64_t boxVersion_ = 0;
};

}  // namespace engine
