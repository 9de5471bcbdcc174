/*
 * Builds a camera's matrices from its object's pose and its lens settings, then carries world
 * points through their product to pixels.
 */
#include "render/CameraView.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/presentation/Camera.h"

namespace render {

CameraView ViewOf(const engine::Camera& camera, float width, float height) {
  CameraView v;
  const engine::GameObject* obj = camera.gameObject();
  v.eye = obj->position();
  v.view = Mat4::View(v.eye, obj->rotation());
  const float aspect = width / std::max(1.0f, height);
  const float nearZ = std::max(0.01f, camera.nearClip);
  // Keeps the far plane beyond the near one, so the depth range can't collapse: clips of 0 and 0
  // become 0.01 and 0.11.
  const float farZ = std::max(nearZ + 0.1f, camera.farClip);
  v.projection = camera.orthographic ? Mat4::Orthographic(camera.orthographicSize, aspect, nearZ, farZ)
                                     : Mat4::Perspective(std::clamp(camera.fieldOfView, 1.0f, 179.0f), aspect, nearZ, farZ);
  v.viewProjection = v.projection * v.view;
  return v;
}

std::optional<engine::Vec2> ProjectToScreen(const CameraView& view, engine::Vec3 world, float width, float height) {
  auto clip = view.viewProjection.TransformHomogeneous(world);
  // In perspective, w falls to zero at the eye's plane and is negative behind it, where the divide
  // would mirror the point.
  if (clip[3] <= 1e-6f) return std::nullopt;
  const float nx = clip[0] / clip[3], ny = clip[1] / clip[3];
  // Maps -1..1 to the frame without clipping: nx 0.5 on a width of 800 gives 600, nx 1.5 gives
  // 1000.
  return engine::Vec2{(nx * 0.5f + 0.5f) * width, (ny * 0.5f + 0.5f) * height};
}

}  // namespace render
