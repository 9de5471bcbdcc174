// Camera: the view the renderer draws the 3D scene from — its object's position and forward, a vertical
// field of view (or an orthographic half-height) and the colour the frame is cleared to. Interface
// widgets are drawn over every camera's view.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;        // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;    // half the view's height in world units
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
  int depth = 0;                    // cameras draw in increasing depth

  // The camera the renderer draws: the enabled camera of an active object tagged "MainCamera", else the
  // first enabled camera of an active object; null if there is none.
  static Camera* Main();
};

}  // namespace engine
