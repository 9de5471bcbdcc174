// SideDock: the banner's place, upright or beside the board.
#include "scenes/SideDock.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/widgets/Widget.h"

namespace game {

void SideDock::Awake() {
  // LateUpdate overwrites these four fields, so the authored values are copied once here. Both the
  // way back and the docked size are worked out from the copies, so nothing shrinks from frame to
  // frame.
  if (auto* w = gameObject()->GetComponent<engine::Widget>()) {
    anchorMin_ = w->anchorMin;
    anchorMax_ = w->anchorMax;
    size_ = w->size;
    offset_ = w->offset;
  }
}

void SideDock::LateUpdate() {
  auto* w = gameObject()->GetComponent<engine::Widget>();
  if (!w) return;
  const engine::Vec2 canvas = engine::CurrentCanvasExtent();
  const float strip = (canvas.x - boardShare * canvas.y) / 2;
  docked_ = strip >= minStrip;
  if (!docked_) {
    w->anchorMin = anchorMin_;
    w->anchorMax = anchorMax_;
    w->size = size_;
    w->offset = offset_;
    return;
  }
  const float x = side == Side::left ? 0.0f : 1.0f;
  w->anchorMin = w->anchorMax = {x, height};
  const float width = std::min(size_.x, strip - 60);
  // With boardShare 0.88, a 1920 by 1080 canvas leaves a strip of 484.8; a 900-wide banner becomes
  // 424.8 wide and about 2.12 times as tall.
  w->size = {width, size_.y * std::clamp(size_.x / width, 1.2f, 3.0f)};
  w->offset = {(side == Side::left ? 1.0f : -1.0f) * strip / 2, 0};
}

}  // namespace game
