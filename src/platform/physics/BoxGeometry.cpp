// Box geometry: building yawed world boxes, bounds, the separating-axis test and the swept test.
//
// The swept test works axis by axis: on each separating axis the projections of the two boxes overlap
// during an interval of travel; the boxes overlap while every interval does, so first contact is the
// latest entry and it lasts until the earliest exit. An axis the motion does not move along either
// overlaps for the whole move or rules the obstacle out.
#include "platform/physics/BoxGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kAxisSnap = 1e-6f;

Vec3 SnapAxis(Vec3 a) {
  if (std::fabs(a.x) < kAxisSnap) return {0, 0, a.z < 0 ? -1.0f : 1.0f};
  if (std::fabs(a.z) < kAxisSnap) return {a.x < 0 ? -1.0f : 1.0f, 0, 0};
  return Vec3{a.x, 0, a.z}.Normalized();
}

// Half width of `b` projected on the unit axis `l`.
float Radius(const OrientedBox& b, Vec3 l) {
  return b.halfSize.x * std::fabs(b.axisX.Dot(l)) + b.halfSize.y * std::fabs(l.y) +
         b.halfSize.z * std::fabs(b.axisZ.Dot(l));
}

template <class Fn>
void ForEachAxis(const OrientedBox& a, const OrientedBox& b, Fn&& fn) {
  const Vec3 axes[5] = {{0, 1, 0}, a.axisX, a.axisZ, b.axisX, b.axisZ};
  // Boxes with the same heading share their axes: test them once.
  bool sameHeading = std::fabs(a.axisX.Dot(b.axisX)) >= 1.0f - 1e-7f;
  int n = sameHeading ? 3 : 5;
  for (int i = 0; i < n; ++i)
    if (!fn(axes[i])) return;
}

}  // namespace

OrientedBox OrientedBox::FromYaw(Vec3 center, Vec3 size, float yawDegrees) {
  Quat q = Quat::AngleAxis(yawDegrees, {0, 1, 0});
  OrientedBox b;
  b.center = center;
  b.halfSize = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
  b.axisX = SnapAxis(q * Vec3{1, 0, 0});
  b.axisZ = SnapAxis(q * Vec3{0, 0, 1});
  return b;
}

Bounds OrientedBox::WorldBounds() const {
  Vec3 e{halfSize.x * std::fabs(axisX.x) + halfSize.z * std::fabs(axisZ.x), halfSize.y,
         halfSize.x * std::fabs(axisX.z) + halfSize.z * std::fabs(axisZ.z)};
  return {center - e, center + e};
}

float Separation(const OrientedBox& a, const OrientedBox& b) {
  Vec3 d = b.center - a.center;
  float best = -std::numeric_limits<float>::infinity();
  ForEachAxis(a, b, [&](Vec3 l) {
    best = std::max(best, std::fabs(d.Dot(l)) - (Radius(a, l) + Radius(b, l)));
    return true;
  });
  return best;
}

std::optional<float> SweepDistance(const OrientedBox& mover, Vec3 dir, float distance, const OrientedBox& obstacle,
                                   float tolerance) {
  Vec3 d = obstacle.center - mover.center;
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  bool apart = false;
  ForEachAxis(mover, obstacle, [&](Vec3 l) {
    float d0 = d.Dot(l);
    float r = Radius(mover, l) + Radius(obstacle, l);
    float v = dir.Dot(l);
    if (std::fabs(v) < 1e-7f) {
      // Not moving along this axis: it keeps whatever it has for the whole move.
      if (std::fabs(d0) >= r - kBoxOverlapEpsilon) apart = true;
      return !apart;
    }
    // Overlap on this axis while |d0 - t v| < r.
    float t1 = (d0 - r) / v, t2 = (d0 + r) / v;
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
    return true;
  });
  if (apart || enter >= exit || exit <= 0 || enter >= distance) return std::nullopt;
  if (enter < -tolerance) return std::nullopt;
  return std::max(0.0f, enter);
}

Vec3 ContactNormal(const Bounds& self, const Bounds& other) {
  // Gap per axis (negative: overlap depth); the largest names the face they meet across. Ties go to
  // x, then z, then y, so a box resting on a corner of another reads the same on every run.
  struct AxisGap {
    float gap;
    float sign;
    Vec3 unit;
  };
  auto gapOf = [](float sMin, float sMax, float oMin, float oMax, Vec3 unit) {
    float g = std::max(sMin - oMax, oMin - sMax);
    float sign = (sMin + sMax) >= (oMin + oMax) ? 1.0f : -1.0f;
    return AxisGap{g, sign, unit};
  };
  const AxisGap gaps[3] = {gapOf(self.min.x, self.max.x, other.min.x, other.max.x, {1, 0, 0}),
                           gapOf(self.min.z, self.max.z, other.min.z, other.max.z, {0, 0, 1}),
                           gapOf(self.min.y, self.max.y, other.min.y, other.max.y, {0, 1, 0})};
  const AxisGap* best = &gaps[0];
  for (const AxisGap& g : gaps)
    if (g.gap > best->gap) best = &g;
  return best->unit * best->sign;
}

}  // namespace engine
