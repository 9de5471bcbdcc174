/*
 * Assembles interface objects from components: the button helper builds on the other two, adding
 * an Image, a click handler and, if wanted, a caption.
 */
#include "platform/widgets/WidgetBuilder.h"

#include "platform/Scene.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Widget.h"

namespace engine::widgets {

GameObject* Child(GameObject* parent, std::string name, Vec2 anchor, Vec2 size, Vec2 offset) {
  GameObject* o = CreateObject(std::move(name), parent);
  auto* w = o->AddComponent<Widget>();
  // Equal anchors span nothing, so the rectangle is exactly `size`, with its default pivot, the
  // centre, at the anchor point plus `offset`.
  w->anchorMin = w->anchorMax = anchor;
  w->size = size;
  w->offset = offset;
  return o;
}

Text* Label(GameObject* obj, std::string text, int fontSize, bool richText) {
  auto* t = obj->AddComponent<Text>(std::move(text));
  t->fontSize = fontSize;
  t->richText = richText;
  return t;
}

Button* CaptionButton(GameObject* parent, const std::string& name, const std::string& caption, Vec2 anchor,
                      Vec2 size, Color color, std::function<void()> onClick, int fontSize, Vec2 offset,
                      const std::string& labelSuffix) {
  GameObject* o = Child(parent, name, anchor, size, offset);
  o->AddComponent<Image>(color);
  auto* button = o->AddComponent<Button>();
  button->SetOnClick(std::move(onClick));
  // An empty caption creates no label object at all, so code that looks one up by name must expect
  // none.
  if (!caption.empty()) {
    GameObject* label = CreateObject(name + labelSuffix, o);
    label->AddComponent<Widget>()->Stretch();
    Label(label, caption, fontSize, false);
  }
  return button;
}

}  // namespace engine::widgets
