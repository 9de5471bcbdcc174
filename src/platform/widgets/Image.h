// Image: a coloured rectangle or a named sprite filling an interface object's Widget rectangle.
//
// `fillAmount` (0..1) shows part of the image, as progress bars and countdown rings do; the renderer
// fills horizontally from the left unless `fillMethod` says otherwise. An image that is a pointer target
// (the default) catches pointer presses in UiHitTest, so a panel drawn over buttons shields them.
//
// The look of cards and buttons: `border` draws the sprite in nine pieces, its outer quarter on each side
// kept `border` canvas units wide instead of stretched, so rounded corners keep their shape at any size;
// `depth` raises the image on a darker edge of that many canvas units below it (a button's side), onto
// which it sinks while a pointer holds the button it belongs to (its own or an ancestor's Button, see
// UiButtonHeld), its children with it; `shadow` lays a soft shadow that far round and under it.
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
  float border = 0;  // nine-piece drawing: the sprite's corners this wide, canvas units (0: stretched whole)
  float depth = 0;   // the raised edge below it, canvas units
  float shadow = 0;  // the soft shadow's spread, canvas units

  Image() = default;
  explicit Image(Color c, std::string spriteName = {}) : color(c), sprite(std::move(spriteName)) {}

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float f) { fillAmount_ = f < 0 ? 0 : (f > 1 ? 1 : f); }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
