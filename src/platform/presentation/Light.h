// Light: a directional light (shining along its object's forward) or a point light (at its position).
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

enum class LightType { Directional, Point };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;  // point lights only, world units
  Light() = default;
  explicit Light(LightType t, Color c = Color::White(), float i = 1.0f) : type(t), color(c), intensity(i) {}
};

}  // namespace engine
