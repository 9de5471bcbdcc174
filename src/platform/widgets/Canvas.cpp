// Canvas fitting, widget draw order, hit testing and pointer dispatch.
#include "platform/widgets/Canvas.h"

#include <algorithm>
#include <map>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/PointerSurface.h"
#include "platform/widgets/Widget.h"

namespace engine {
namespace {

constexpr float kMinimumOpacity = 1e-3f;

int SortOrderOf(const GameObject* o) {
  const Widget* w = o->GetComponent<Widget>();
  return w ? w->sortOrder : 0;
}

// Appends an object's widget before its children's, so a parent lies below them. Sorting is per
// level: a child with sortOrder 9 under a parent with 0 still comes before a sibling of that
// parent with 1. The level is taken by value, so the sort works on a copy.
void Collect(std::vector<GameObject*> level, std::vector<Widget*>& out) {
  std::stable_sort(level.begin(), level.end(),
                   [](const GameObject* a, const GameObject* b) { return SortOrderOf(a) < SortOrderOf(b); });
  for (GameObject* o : level) {
    if (!o->activeSelf() || o->destroyPending()) continue;
    if (Widget* w = o->GetComponent<Widget>(); w && w->enabled()) out.push_back(w);
    Collect(o->children(), out);
  }
}

bool IsPointerTarget(const GameObject* o) {
  // Tests enabled, not pressable: a button with interactable off is still a target and shields
  // what lies below.
  if (auto* b = o->GetComponent<Button>(); b && b->enabled()) return true;
  if (auto* s = o->GetComponent<PointerSurface>(); s && s->enabled()) return true;
  if (auto* i = o->GetComponent<Image>(); i && i->enabled() && i->pointerTarget) return true;
  return false;
}

// Starts with the object itself and ignores whether the component is enabled, so a disabled Button
// found first hides an enabled one further up.
template <class T>
T* NearestUp(GameObject* o) {
  for (; o; o = o->parent())
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

struct Pressed {
  Ref<PointerSurface> surface;
  Ref<Button> button;
};

std::map<int, Pressed>& Pointers() {
  static std::map<int, Pressed> pointers;
  return pointers;
}

}  // namespace

CanvasFit FitCanvas(Vec2 screenSize) {
  // Written as a negated comparison so that NaN, which fails every ordering test, is caught as
  // well.
  if (!(screenSize.x > 0) || !(screenSize.y > 0)) {
    Log::Warning("FitCanvas: screen size must be positive; using the reference canvas size");
    screenSize = {Widget::kCanvasWidth, Widget::kCanvasHeight};
  }
  const bool landscape = screenSize.x > screenSize.y;
  const float shortSide = Widget::kCanvasWidth, longSide = Widget::kCanvasHeight;
  // The smaller ratio makes both sides fit. For 1536 × 1536, which counts as upright, the ratios
  // are about 1.42 and 0.8, so the scale is 0.8 and CanvasExtent gives 1920 × 1920.
  const float scale = landscape ? std::min(screenSize.x / longSide, screenSize.y / shortSide)
                                : std::min(screenSize.x / shortSide, screenSize.y / longSide);
  return {{0, 0}, scale};
}

Vec2 CanvasExtent(Vec2 screenSize) {
  if (!(screenSize.x > 0) || !(screenSize.y > 0)) return {Widget::kCanvasWidth, Widget::kCanvasHeight};
  const CanvasFit fit = FitCanvas(screenSize);
  return {screenSize.x / fit.scale, screenSize.y / fit.scale};
}

Vec2 CurrentCanvasExtent() { return CanvasExtent(Input::screenSize()); }

bool LandscapeCanvas() {
  const Vec2 c = CurrentCanvasExtent();
  return c.x > c.y;
}

Vec2 CanvasPointFromScreen(Vec2 screenPx, Vec2 screenSize) {
  CanvasFit fit = FitCanvas(screenSize);
  return {(screenPx.x - fit.origin.x) / fit.scale, (screenPx.y - fit.origin.y) / fit.scale};
}

Vec2 ScreenPointFromCanvas(Vec2 canvasPoint, Vec2 screenSize) {
  CanvasFit fit = FitCanvas(screenSize);
  return fit.origin + canvasPoint * fit.scale;
}

std::vector<Widget*> WidgetDrawOrder() {
  std::vector<Widget*> out;
  for (Scene* s : LoadedScenes()) Collect(s->RootObjects(), out);
  return out;
}

GameObject* UiPointerTargetAt(Vec2 canvasPoint) {
  std::vector<Widget*> order = WidgetDrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Widget* w = *it;
    GameObject* o = w->gameObject();
    if (!IsPointerTarget(o) || w->EffectiveOpacity() <= kMinimumOpacity) continue;
    if (w->ScreenRect().Contains(canvasPoint)) return o;
  }
  return nullptr;
}

Button* UiHitTest(Vec2 canvasPoint) {
  GameObject* target = UiPointerTargetAt(canvasPoint);
  Button* b = target ? NearestUp<Button>(target) : nullptr;
  return b && b->pressable() ? b : nullptr;
}

void UiPointerDown(int pointerId, Vec2 canvasPoint) {
  GameObject* target = UiPointerTargetAt(canvasPoint);
  Pressed p;
  if (target) {
    p.surface = NearestUp<PointerSurface>(target);
    Button* b = NearestUp<Button>(target);
    if (b && b->pressable()) p.button = b;
  }
  // Stored before the callback runs, so UiButtonHeld already counts this pointer there. A press on
  // nothing stores an empty record, which replaces any left under the same id.
  Pointers()[pointerId] = p;
  if (PointerSurface* s = p.surface.Get()) s->SendPointerDown();
}

bool UiPointerUp(int pointerId, Vec2 canvasPoint) {
  auto it = Pointers().find(pointerId);
  if (it == Pointers().end()) return false;
  // Copied and erased before any callback, because a callback may change the map, for instance
  // through ResetUiPointers, and invalidate the iterator. This pointer also no longer holds the
  // button while its bindings run.
  Pressed p = it->second;
  Pointers().erase(it);
  if (PointerSurface* s = p.surface.Get()) s->SendPointerUp();
  Button* b = p.button.Get();
  // The hit test runs after the surface callback, so a button that was moved away, covered or made
  // unpressable by then is not pressed.
  return b && UiHitTest(canvasPoint) == b && b->Press();
}

void UiPointerCancel(int pointerId) {
  auto it = Pointers().find(pointerId);
  if (it == Pointers().end()) return;
  Pressed p = it->second;
  Pointers().erase(it);
  if (PointerSurface* s = p.surface.Get()) s->SendPointerUp();
}

void ResetUiPointers() { Pointers().clear(); }

float UiPressedSink(const GameObject* object) {
  for (const GameObject* o = object; o; o = o->parent())
    if (const auto* button = o->GetComponent<Button>()) {
      const auto* face = o->GetComponent<Image>();
      // The nearest Button settles the result, even when it gives 0. A held face with depth 16
      // sinks 12 units; where the pointer has moved since the down does not matter.
      return face && face->depth > 0 && UiButtonHeld(button) ? face->depth * 0.75f : 0.0f;
    }
  return 0;
}

bool UiButtonHeld(const Button* button) {
  if (!button) return false;
  for (const auto& [id, p] : Pointers())
    if (p.button.Get() == button) return true;
  return false;
}

}  // namespace engine
