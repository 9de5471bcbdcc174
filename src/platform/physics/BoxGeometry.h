// Box geometry for the physics volumes: world boxes turned about the vertical axis, their bounds, the
// separating-axis overlap test and the swept test the kinematic movers use.
//
// A world box has a centre, half sizes along its own axes and two horizontal unit axes (its yaw); its
// vertical axis is always world up. Two such boxes are tested on five axes: world up and the two
// horizontal axes of each box. Separation() answers the largest gap found on any axis: positive when
// the boxes are apart, negative (minus the shallowest penetration) when they overlap. Every test of the
// physics world is phrased through it, so overlap, touching and sweeping all agree with each other.
#pragma once

#include <optional>

#include "platform/Math.h"

namespace engine {

// Overlaps thinner than this are rounding, not contact: boxes laid out face to face on the board (whose
// positions are sums of floats) must not count as overlapping.
inline constexpr float kBoxOverlapEpsilon = 1e-5f;

// Axis-aligned world bounds.
struct Bounds {
  Vec3 min;
  Vec3 max;
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  Vec3 extents() const { return size() * 0.5f; }
  bool Contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  // Strict: bounds that only share a face do not intersect.
  bool Intersects(const Bounds& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y && min.z < o.max.z &&
           o.min.z < max.z;
  }
  Bounds Grown(float margin) const { return {min - Vec3{margin, margin, margin}, max + Vec3{margin, margin, margin}}; }
};

struct OrientedBox {
  Vec3 center;
  Vec3 halfSize;          // along axisX, world up and axisZ; never negative
  Vec3 axisX{1, 0, 0};    // horizontal unit vectors (y == 0)
  Vec3 axisZ{0, 0, 1};

  // Builds a box of `size` about `center` turned by `yawDegrees`; axes within a hair of the world axes
  // snap onto them, so boxes at quarter turns share faces exactly.
  static OrientedBox FromYaw(Vec3 center, Vec3 size, float yawDegrees);
  Bounds WorldBounds() const;
  OrientedBox Translated(Vec3 delta) const {
    OrientedBox b = *this;
    b.center += delta;
    return b;
  }
};

// Largest gap between the boxes over the separating axes (negative when they overlap).
float Separation(const OrientedBox& a, const OrientedBox& b);

// Distance along the unit direction `dir` that `mover` can travel before it starts to penetrate
// `obstacle`, when that happens within `distance`. Boxes that already share a face or stay a hair apart
// never block; a mover already inside the obstacle by more than `tolerance` along its path is let out
// (nullopt), while one inside by less is blocked at once (0).
std::optional<float> SweepDistance(const OrientedBox& mover, Vec3 dir, float distance, const OrientedBox& obstacle,
                                   float tolerance);

// Unit world axis (x, z or y) across which `self` and `other` are least entangled, pointing from
// `other` towards `self`.
Vec3 ContactNormal(const Bounds& self, const Bounds& other);

}  // namespace engine
