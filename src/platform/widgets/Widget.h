// Widget: the rectangle of an interface object on the portrait reference canvas.
//
// Interface objects are ordinary GameObjects carrying a Widget. The rectangle is placed like a
// rect transform: anchors (0..1 of the parent's rectangle), a pivot (0..1 of its own), a size and an
// offset of the pivot from the anchor point, in canvas units (the reference canvas is 1080 × 1920 upright
// and 1920 × 1080 on a landscape window, extended to the window's shape; see Canvas.h). The object's local position is added to the offset, so
// motion effects that move an interface object in its parent's space work on widgets as on 3D objects;
// its local scale scales the rectangle about the pivot. Opacity multiplies down the hierarchy.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size, canvas units, y up
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// The canvas the interface is laid out on for the current screen (Input::screenSize()): the reference
// canvas of the window's orientation, widened or heightened to the window's shape (see Canvas.h).
Vec2 CurrentCanvasExtent();
// Whether the current screen is a landscape one (wider than tall): its scenes lay themselves out for a
// canvas 1080 or more high and 1920 or more wide.
bool LandscapeCanvas();

class Widget : public Component {
 public:
  static constexpr float kCanvasWidth = 1080.0f;
  static constexpr float kCanvasHeight = 1920.0f;

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100, 100};    // added to the anchors' span (stretching widgets use 0 here)
  Vec2 offset{0, 0};      // pivot's offset from its anchor point
  int sortOrder = 0;      // drawn above lower values among siblings; then in hierarchy order

  float opacity() const { return opacity_; }
  void SetOpacity(float a) { opacity_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
  // Opacity including every widget ancestor.
  float EffectiveOpacity() const;
  // The rectangle on a canvas of `canvas` size (defaults to the current screen's canvas).
  Rect ScreenRect(Vec2 canvas = CurrentCanvasExtent()) const;

  // Anchors all four edges to the parent's (a full-screen panel, for example).
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    size = {0, 0};
    offset = {0, 0};
  }

 private:
  float opacity_ = 1.0f;
};

}  // namespace engine
