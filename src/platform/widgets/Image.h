// Image: a coloured rectangle or a named sprite filling an interface object's Widget rectangle.
//
// `fillAmount` (0..1) shows part of the image, as progress bars and countdown rings do; the renderer
// fills horizontally from the left unless `fillMethod` says otherwise. An image that is a pointer target
// (the default) catches pointer presses in UiHitTest, so a panel drawn over buttons shields them.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

enum class ImageFill { Horizontal, Vertical, Radial };

class Image : public Component {
 public:
  Color color = Color::White();
  std::string sprite;  // empty: a plain rectangle of `color`
  ImageFill fillMethod = ImageFill::Horizontal;
  bool pointerTarget = true;

  Image() = default;
  explicit Image(Color c, std::string spriteName = {}) : color(c), sprite(std::move(spriteName)) {}

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float f) { fillAmount_ = f < 0 ? 0 : (f > 1 ? 1 : f); }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
