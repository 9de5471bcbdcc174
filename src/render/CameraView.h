// CameraView: the view and projection a Camera gives on a frame of a given size, and the screen point of
// a world point under it. The renderer draws with it; tests use it to find where an object lands in a
// screenshot.
#pragma once

#include <optional>

#include "platform/Math.h"
#include "render/Mat4.h"

namespace engine {
class Camera;
}

namespace render {

struct CameraView {
  Mat4 view;
  Mat4 projection;
  Mat4 viewProjection;
  engine::Vec3 eye;
};

// The view of `camera` on a `width` × `height` pixel frame.
CameraView ViewOf(const engine::Camera& camera, float width, float height);
// Pixels (origin bottom-left, y up) of `world` under `view`, or empty when it lies behind the camera.
std::optional<engine::Vec2> ProjectToScreen(const CameraView& view, engine::Vec3 world, float width, float height);

}  // namespace render
