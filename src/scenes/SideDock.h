// SideDock: moves a banner of the HUD beside the board on a wide landscape window.
//
// Upright, the banners (the swipe tutorial's words, the hint's answer, the dead-end notice) sit in the
// free band between the top bar and the board. On a landscape window the board fills the height between
// the bars and that band is gone — a banner there covers the board's far wall — while wide strips lie
// empty to the board's left and right. Each frame the dock measures the strip beside the board on the
// current canvas; when it is wide enough it puts the banner in the middle of that strip at its given
// height, narrowed to the strip and taller by as much, so its words wrap; otherwise it puts the banner
// back where it was authored. Children that fill the banner follow it. Layout only.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace game {

class SideDock : public engine::Component {
 public:
  enum class Side { left, right };
  Side side = Side::left;
  float height = 0.6f;      // docked: the banner's middle, as a share of the window's height
  // The board's width on a landscape canvas as a share of the canvas height (the camera's framing).
  float boardShare = 0.88f;
  float minStrip = 380;     // canvas units: a narrower strip keeps the upright place

  void Awake() override;
  void LateUpdate() override;
  bool docked() const { return docked_; }

 private:
  engine::Vec2 anchorMin_, anchorMax_, size_, offset_;
  bool docked_ = false;
};

}  // namespace game
