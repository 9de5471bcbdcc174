/*
 * Holds an upright and a landscape value for each registered widget, text and object, and writes
 * one set or the other when the canvas turns. The upright placement and font size are read from
 * the object at registration, so register after giving it its upright values and before a
 * landscape layout has been applied. Start applies once whatever the orientation; Update then only
 * compares until it changes.
 */
#include "scenes/OrientationLayout.h"

#include "platform/widgets/Canvas.h"

namespace game::authoring {

Placement At(engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 offset) {
  return {anchor, anchor, {0.5f, 0.5f}, size, offset};
}

Placement PlacementOf(const engine::Widget& w) { return {w.anchorMin, w.anchorMax, w.pivot, w.size, w.offset}; }

void OrientationLayout::Place(engine::GameObject* object, const Placement& landscape) {
  if (!object) return;
  if (auto* w = object->GetComponent<engine::Widget>())
    entries_.push_back({engine::Ref<engine::Widget>(w), PlacementOf(*w), landscape});
}

void OrientationLayout::Size(engine::Text* text, int landscapeSize) {
  if (text) texts_.push_back({engine::Ref<engine::Text>(text), text->fontSize, landscapeSize});
}

void OrientationLayout::ShowOnly(engine::GameObject* object, bool upright, bool landscape) {
  if (object) shown_.push_back({engine::Ref<engine::GameObject>(object), upright, landscape});
}

void OrientationLayout::OnChange(std::function<void(bool)> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

void OrientationLayout::Start() { Apply(engine::LandscapeCanvas()); }

void OrientationLayout::Update() {
  const bool landscape = engine::LandscapeCanvas();
  // An empty applied_ differs from both true and false, so an Update before any Apply would also
  // lay out.
  if (applied_ != landscape) Apply(landscape);
}

void OrientationLayout::Apply(bool landscape) {
  // Stored before the listeners run, so landscape() and applied() already give the new answer
  // inside them.
  applied_ = landscape;
  for (Entry& e : entries_) {
    engine::Widget* w = e.widget.Get();
    if (!w) continue;
    const Placement& p = landscape ? e.landscape : e.upright;
    w->anchorMin = p.anchorMin;
    w->anchorMax = p.anchorMax;
    w->pivot = p.pivot;
    w->size = p.size;
    w->offset = p.offset;
  }
  for (Sized& t : texts_)
    if (t.text) t.text->fontSize = landscape ? t.landscape : t.upright;
  for (Shown& s : shown_)
    if (s.object) s.object->SetActive(landscape ? s.landscape : s.upright);
  // Last, so a listener finds the widgets already placed and can adjust on top of that.
  for (auto& listener : listeners_) listener(landscape);
}

}  // namespace game::authoring
