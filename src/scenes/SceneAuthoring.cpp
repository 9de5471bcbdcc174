/*
 * Builds the scenes' common widgets and hands out their sound clips. Label goes through Panel, and
 * ButtonWidget and ReasonLabel wrap the shared style helpers with fixed choices, so a change to
 * one of those reaches every screen using it. The loading cover is put together from the same
 * pieces. Clips are created on first request and kept for later callers.
 */
#include "scenes/SceneAuthoring.h"

#include <map>
#include <string>

#include "platform/Scene.h"
#include "platform/widgets/WidgetBuilder.h"
#include "ui/ObjectsOnOff.h"

namespace game::authoring {

engine::GameObject* Panel(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 size,
                          engine::Vec2 offset, engine::Color color) {
  engine::GameObject* obj = engine::widgets::Child(parent, name, anchor, size, offset);
  // The default colour is fully transparent and adds no Image, which leaves a caller free to add
  // its own. Code that reads the Image back must pass a colour with alpha above 0.
  if (color.a > 0) obj->AddComponent<engine::Image>(color);
  return obj;
}

// Unlike Panel, this adds an Image even when the colour is transparent.
engine::GameObject* FullScreenPanel(engine::GameObject* parent, const std::string& name, engine::Color color) {
  engine::GameObject* obj = engine::CreateObject(name, parent);
  obj->AddComponent<engine::Widget>()->Stretch();
  obj->AddComponent<engine::Image>(color);
  return obj;
}

engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, engine::Vec2 anchor,
                    engine::Vec2 size, int fontSize, engine::Vec2 offset) {
  return engine::widgets::Label(Panel(parent, name, anchor, size, offset), text, fontSize);
}

engine::Button* ButtonWidget(engine::GameObject* parent, const std::string& name, const std::string& caption,
                             engine::Vec2 anchor, engine::Vec2 size, std::function<void()> onClick,
                             engine::Vec2 offset) {
  return StyledButton(parent, name, caption, "", Look::secondary, anchor, size, offset, std::move(onClick));
}

engine::Text* ReasonLabel(engine::GameObject* card, const std::string& name) {
  engine::Text* reason = CardText(card, name, "", 168, 110, 64);
  reason->color = kReasonColor;  // on the card, 8 : 1
  return reason;
}

engine::GameObject* AuthorLoadingCover(engine::GameObject* canvas, const std::string& name) {
  engine::GameObject* cover = FullScreenPanel(canvas, name, engine::Color{0.05f, 0.05f, 0.11f, 1});
  cover->GetComponent<engine::Widget>()->sortOrder = kCoverOrder;
  // Hidden before its children are added; whoever starts a load has to activate it.
  cover->SetActive(false);
  Label(cover, name + " Title", "MORVATH'S MAZE", {0.5f, 0.5f}, {1000, 120}, 64, {0, 120})->color = kTitleColor;
  Label(cover, "Loading Text", "LOADING", {0.5f, 0.5f}, {600, 100}, 56, {0, -20});
  auto* dots = cover->AddComponent<ObjectsOnOff>();
  for (int k = 0; k < 3; ++k) {
    // The x offsets come out as -50, 0 and 50, so dots 26 wide stand centred with gaps of 24.
    engine::Image* dot = IconImage(cover, "Loading Dot " + std::to_string(k + 1), "circle", {0.5f, 0.5f}, {26, 26},
                                   {-50.0f + 50.0f * static_cast<float>(k), -110}, kTitleColor);
    dots->objects.emplace_back(dot->gameObject());
  }
  return cover;
}

engine::AudioClipPtr Clip(const std::string& name) {
  static const std::map<std::string, float> kLengths = {
      {"music", 32.0f},      {"levelComplete", 2.5f}, {"levelFailed", 2.5f},     {"revive", 1.5f},
      {"enemyAttack", 1.0f}, {"swipe", 0.35f},        {"staminaIncrease", 1.2f}, {"enemyFreeze", 1.2f},
      {"enemySlow", 1.2f},   {"click", 0.12f},        {"growl", 1.4f},           {"countdown", 1.0f},
      {"evilLaugh", 2.0f},   {"footsteps", 0.5f},     {"bump", 0.14f},           {"catch", 0.45f},
  };
  // Lives as long as the program, so repeated requests for a name get the same clip, across scenes
  // too.
  static std::map<std::string, engine::AudioClipPtr> clips;
  // A new name inserts an empty pointer here; being a reference, the assignment below fills the
  // map's own entry.
  auto& clip = clips[name];
  if (!clip) {
    auto it = kLengths.find(name);
    // An unlisted name still gets a clip, one second long, so a misspelt name raises no error
    // here.
    clip = engine::AudioClip::Create(name, it == kLengths.end() ? 1.0f : it->second);
  }
  return clip;
}

}  // namespace game::authoring
