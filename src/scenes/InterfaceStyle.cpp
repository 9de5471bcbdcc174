#include "scenes/InterfaceStyle.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/WidgetBuilder.h"

namespace game::authoring {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr float kFaceBorder = 34;  // the faces' corner pieces: a corner radius of about 30
constexpr float kFaceDepth = 12;   // the raised edge under a face
constexpr float kCardBorder = 60;
constexpr float kCardShadow = 40;

// A child widget spanning its parent's width at the given height band, from the bottom (`pivotY` 0) or
// the top (1) edge.
GameObject* Band(GameObject* parent, const std::string& name, float edge, float height, float inset, float from) {
  GameObject* o = engine::CreateObject(name, parent);
  auto* w = o->AddComponent<engine::Widget>();
  w->anchorMin = {0, edge};
  w->anchorMax = {1, edge};
  w->pivot = {0.5f, edge};
  w->size = {-inset, height};
  w->offset = {0, edge == 0 ? from : -from};
  return o;
}

}  // namespace

Color FaceOf(Look look) {
  switch (look) {
    case Look::primary: return kPrimaryFace;
    case Look::secondary: return kSecondaryFace;
    case Look::quiet: return kQuietFace;
  }
  return kSecondaryFace;
}

engine::Button* StyledButton(GameObject* parent, const std::string& name, const std::string& caption,
                             const std::string& icon, Look look, Vec2 anchor, Vec2 size, Vec2 offset,
                             std::function<void()> onClick, int fontSize) {
  GameObject* o = engine::widgets::Child(parent, name, anchor, size, offset);
  auto* face = o->AddComponent<engine::Image>(FaceOf(look), "panel");
  face->border = std::min(kFaceBorder, std::min(size.x, size.y) * 0.3f);
  face->depth = kFaceDepth;
  auto* button = o->AddComponent<engine::Button>();
  button->SetOnClick(std::move(onClick));
  const Color ink = look == Look::primary ? kInk : Color::White();
  const bool wide = size.x >= 1.8f * size.y;
  if (!caption.empty()) {
    engine::Text* label = nullptr;
    if (icon.empty()) {
      GameObject* l = engine::CreateObject(name + " Label", o);
      l->AddComponent<engine::Widget>()->Stretch();
      label = engine::widgets::Label(
          l, caption, fontSize > 0 ? fontSize : static_cast<int>(std::clamp(size.y * 0.34f, 40.0f, 56.0f)), false);
    } else if (wide) {
      // The icon on the left, the caption in the rest.
      GameObject* l = engine::CreateObject(name + " Label", o);
      auto* w = l->AddComponent<engine::Widget>();
      w->Stretch();
      w->size = {-size.y * 0.8f, 0};
      w->offset = {size.y * 0.36f, 0};
      label = engine::widgets::Label(
          l, caption, fontSize > 0 ? fontSize : static_cast<int>(std::clamp(size.y * 0.32f, 40.0f, 52.0f)), false);
    } else {
      // The icon above a short caption, which may reach a little past the face's sides rather than break.
      GameObject* l = Band(o, name + " Label", 0, size.y * 0.34f, -30, 8);
      label = engine::widgets::Label(l, caption, fontSize > 0 ? fontSize : kMinTextSize, false);
    }
    label->color = ink;
  }
  if (!icon.empty()) {
    const float side = caption.empty() ? std::min(size.x, size.y) * 0.58f : size.y * (wide ? 0.5f : 0.44f);
    const Vec2 iconAnchor = caption.empty() ? Vec2{0.5f, 0.5f} : wide ? Vec2{0, 0.5f} : Vec2{0.5f, 0.64f};
    const Vec2 iconOffset = caption.empty() || !wide ? Vec2{0, 0} : Vec2{size.y * 0.44f, 0};
    IconImage(o, name + " Icon", icon, iconAnchor, {side, side}, iconOffset, ink);
  }
  return button;
}

engine::Button* OperationButton(GameObject* parent, const std::string& name, const std::string& caption,
                                const std::string& icon, Look look, Vec2 anchor, Vec2 size, engine::Component* target,
                                const char* operation, Vec2 offset) {
  engine::Button* button = StyledButton(parent, name, caption, icon, look, anchor, size, offset);
  button->ClearBindings();
  button->Bind(target, operation);
  return button;
}

engine::Text* CaptionOf(engine::Button* button) {
  if (!button) return nullptr;
  GameObject* label = button->gameObject()->FindChild(button->gameObject()->name() + " Label");
  return label ? label->GetComponent<engine::Text>() : nullptr;
}

engine::Image* IconOf(engine::Button* button) {
  if (!button) return nullptr;
  GameObject* icon = button->gameObject()->FindChild(button->gameObject()->name() + " Icon");
  return icon ? icon->GetComponent<engine::Image>() : nullptr;
}

engine::Image* IconImage(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 anchor, Vec2 size,
                         Vec2 offset, Color color) {
  GameObject* o = engine::widgets::Child(parent, name, anchor, size, offset);
  auto* image = o->AddComponent<engine::Image>(color, sprite);
  image->pointerTarget = false;
  return image;
}

GameObject* Card(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 offset) {
  GameObject* card = engine::widgets::Child(parent, name, anchor, size, offset);
  auto* face = card->AddComponent<engine::Image>(kCardFace, "panel");
  face->border = kCardBorder;
  face->shadow = kCardShadow;
  GameObject* rim = engine::CreateObject(name + " Rim", card);
  rim->AddComponent<engine::Widget>()->Stretch();
  auto* line = rim->AddComponent<engine::Image>(kCardRim, "panelRing");
  line->border = kCardBorder;
  line->pointerTarget = false;
  return card;
}

engine::Text* CardTitle(GameObject* card, const std::string& name, const std::string& text, int fontSize) {
  engine::Text* title = CardText(card, name, text, 36, static_cast<float>(fontSize) * 1.6f, fontSize);
  title->color = kTitleColor;
  return title;
}

engine::Text* CardText(GameObject* card, const std::string& name, const std::string& text, float top, float height,
                       int fontSize) {
  GameObject* o = Band(card, name, 1, height, 80, top);
  return engine::widgets::Label(o, text, fontSize);
}

GameObject* CardScreen(GameObject* parent, const std::string& name, Vec2 cardSize, GameObject** screen) {
  GameObject* dim = engine::CreateObject(name, parent);
  dim->AddComponent<engine::Widget>()->Stretch();
  dim->AddComponent<engine::Image>(kDimColor);
  // Over every widget of the scene that is not a card screen (HUD, menu buttons), whenever it was made.
  dim->GetComponent<engine::Widget>()->sortOrder = kCardScreenOrder;
  // Hidden before anything is added, so that nothing on it wakes until it opens.
  dim->SetActive(false);
  if (screen) *screen = dim;
  return Card(dim, name + " Card", {0.5f, 0.5f}, cardSize);
}

GameObject* AdvertBadge(engine::Button* button) {
  GameObject* b = button->gameObject();
  // On the face's top right corner, rising over its top edge but not past its right one: the buttons of a
  // row stand a few units apart, and a badge reaching sideways would lie on its neighbour.
  constexpr Vec2 kBadge{66, 54};
  GameObject* badge = engine::widgets::Child(b, b->name() + " Advert", {1, 1}, kBadge, {-kBadge.x / 2 - 4, -12});
  auto* face = badge->AddComponent<engine::Image>(kBadgeFace, "panel");
  face->border = 16;
  face->pointerTarget = false;
  IconImage(badge, b->name() + " Advert Icon", "iconAdvert", {0.5f, 0.5f}, {46, 46}, {0, 0}, kInk);
  return badge;
}

}  // namespace game::authoring
