// Widget layout: anchors and pivot resolved against the parent widget's rectangle.
#include "platform/widgets/Widget.h"

#include "platform/GameObject.h"

namespace engine {

float Widget::EffectiveOpacity() const {
  float a = opacity_;
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (auto* w = p->GetComponent<Widget>()) a *= w->opacity_;
  return a;
}

Rect Widget::ScreenRect(Vec2 canvas) const {
  Rect parentRect{0, 0, canvas.x, canvas.y};
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (auto* w = p->GetComponent<Widget>()) {
      parentRect = w->ScreenRect(canvas);
      break;
    }
  Vec3 lp = gameObject()->localPosition();
  Vec3 ls = gameObject()->localScale();
  float ax0 = parentRect.x + parentRect.width * anchorMin.x, ax1 = parentRect.x + parentRect.width * anchorMax.x;
  float ay0 = parentRect.y + parentRect.height * anchorMin.y, ay1 = parentRect.y + parentRect.height * anchorMax.y;
  float w = (ax1 - ax0) + size.x, h = (ay1 - ay0) + size.y;
  // Pivot position: anchor reference point (interpolated by pivot) plus offset and local position.
  float px = ax0 + (ax1 - ax0) * pivot.x + offset.x + lp.x;
  float py = ay0 + (ay1 - ay0) * pivot.y + offset.y + lp.y;
  float sw = w * ls.x, sh = h * ls.y;
  return {px - sw * pivot.x, py - sh * pivot.y, sw, sh};
}

}  // namespace engine
