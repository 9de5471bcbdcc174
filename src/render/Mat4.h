// Mat4: the 4×4 matrices the renderer builds transforms and projections with.
//
// Column-major, as GL reads uniforms (m[col * 4 + row]). World and view spaces are left-handed with y up,
// as the scene is authored; the projection turns the camera's +z (forward) into GL's clip space, so the
// rest of the renderer never flips an axis itself.
#pragma once

#include <array>
#include <cmath>

#include "platform/Math.h"

namespace render {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
  const float* data() const { return m.data(); }

  static Mat4 Identity() { return {}; }

  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
        r.at(row, c) = s;
      }
    return r;
  }

  engine::Vec3 TransformPoint(engine::Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
  }
  // x, y, z, w of the product with (p, 1): clip coordinates for a projection.
  std::array<float, 4> TransformHomogeneous(engine::Vec3 p) const {
    std::array<float, 4> r{};
    for (int row = 0; row < 4; ++row)
      r[static_cast<size_t>(row)] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
    return r;
  }

  // Translation × rotation × scale.
  static Mat4 Trs(engine::Vec3 t, engine::Quat q, engine::Vec3 s) {
    Mat4 r;
    engine::Vec3 cx = q * engine::Vec3{1, 0, 0}, cy = q * engine::Vec3{0, 1, 0}, cz = q * engine::Vec3{0, 0, 1};
    cx = cx * s.x;
    cy = cy * s.y;
    cz = cz * s.z;
    r.at(0, 0) = cx.x; r.at(1, 0) = cx.y; r.at(2, 0) = cx.z;
    r.at(0, 1) = cy.x; r.at(1, 1) = cy.y; r.at(2, 1) = cy.z;
    r.at(0, 2) = cz.x; r.at(1, 2) = cz.y; r.at(2, 2) = cz.z;
    r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
    return r;
  }

  // World → camera space for a camera at `eye` with rotation `q` (camera space: x right, y up, z forward).
  static Mat4 View(engine::Vec3 eye, engine::Quat q) {
    engine::Quat inv = q.Inverse();
    engine::Vec3 t = inv * (-eye);
    return Trs(t, inv, {1, 1, 1});
  }

  // Camera space (looking along +z) → GL clip space.
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    Mat4 r;
    const float f = 1.0f / std::tan(fovYDegrees * engine::kDegToRad * 0.5f);
    r.m.fill(0);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
    r.at(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
    r.at(3, 2) = 1.0f;
    return r;
  }

  static Mat4 Orthographic(float halfHeight, float aspect, float nearZ, float farZ) {
    Mat4 r;
    r.at(0, 0) = 1.0f / (halfHeight * aspect);
    r.at(1, 1) = 1.0f / halfHeight;
    r.at(2, 2) = 2.0f / (farZ - nearZ);
    r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return r;
  }

  // Pixels (origin bottom-left, y up) → clip space.
  static Mat4 PixelSpace(float width, float height) {
    Mat4 r;
    r.at(0, 0) = 2.0f / width;
    r.at(1, 1) = 2.0f / height;
    r.at(2, 2) = -1.0f;
    r.at(0, 3) = -1.0f;
    r.at(1, 3) = -1.0f;
    return r;
  }
};

}  // namespace render
