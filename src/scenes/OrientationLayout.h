// OrientationLayout: a scene's widgets placed for an upright canvas or a landscape one.
//
// The canvas is 1080 units on the window's short side (see platform/widgets/Canvas.h), so a phone turned
// on its side shows the same sizes on a canvas 1080 high and 1920 or more wide: the gameplay HUD moves its
// bars into columns beside the board, the menu puts its board beside its tiles. Scenes author each widget
// in its upright place and register its landscape place here; at the first frame and whenever the
// window turns the layout puts every widget in the place of the orientation (in Update, before the
// board's camera frames the board in LateUpdate, so that no frame shows a mix of the two). Listeners are
// told the orientation then too. Layout only.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Widget.h"

namespace game::authoring {

struct Placement {
  engine::Vec2 anchorMin{0.5f, 0.5f};
  engine::Vec2 anchorMax{0.5f, 0.5f};
  engine::Vec2 pivot{0.5f, 0.5f};
  engine::Vec2 size{100, 100};
  engine::Vec2 offset{0, 0};
};

// A placement by one anchor point, as the widget builders place widgets.
Placement At(engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 offset = {0, 0});
// The placement a widget has now.
Placement PlacementOf(const engine::Widget& widget);

class OrientationLayout : public engine::Component {
 public:
  // `object`'s widget keeps its placement now for the upright canvas and takes `landscape` on a
  // landscape one.
  void Place(engine::GameObject* object, const Placement& landscape);
  // `text` keeps its font size upright and takes `landscapeSize` on a landscape canvas.
  void Size(engine::Text* text, int landscapeSize);
  // A decoration shown in one orientation only (nothing else may show or hide it).
  void ShowOnly(engine::GameObject* object, bool upright, bool landscape);
  // Told the orientation at the first frame and whenever it changes (true: landscape).
  void OnChange(std::function<void(bool landscape)> listener);

  void Start() override;
  void Update() override;
  // The orientation last applied, and whether one has been.
  bool landscape() const { return applied_.value_or(false); }
  bool applied() const { return applied_.has_value(); }

 private:
  void Apply(bool landscape);

  struct Entry {
    engine::Ref<engine::Widget> widget;
    Placement upright, landscape;
  };
  struct Sized {
    engine::Ref<engine::Text> text;
    int upright, landscape;
  };
  struct Shown {
    engine::Ref<engine::GameObject> object;
    bool upright, landscape;
  };
  std::vector<Entry> entries_;
  std::vector<Sized> texts_;
  std::vector<Shown> shown_;
  std::vector<std::function<void(bool)>> listeners_;
  std::optional<bool> applied_;
};

}  // namespace game::authoring
