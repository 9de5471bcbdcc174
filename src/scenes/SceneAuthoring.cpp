#include "scenes/SceneAuthoring.h"

#include <map>

#include "platform/Scene.h"
#include "platform/widgets/WidgetBuilder.h"

namespace game::authoring {

engine::GameObject* Panel(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 size,
                          engine::Vec2 offset, engine::Color color) {
  engine::GameObject* obj = engine::widgets::Child(parent, name, anchor, size, offset);
  if (color.a > 0) obj->AddComponent<engine::Image>(color);
  return obj;
}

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
  return engine::widgets::CaptionButton(parent, name, caption, anchor, size, kButtonColor,
                                        std::move(onClick), 48, offset);
}

engine::Text* ReasonLabel(engine::GameObject* panel, const std::string& name) {
  engine::Text* reason = Label(panel, name, "", {0.5f, 0.8f}, {900, 130}, 84);
  reason->color = kReasonColor;
  return reason;
}

engine::AudioClipPtr Clip(const std::string& name) {
  static const std::map<std::string, float> kLengths = {
      {"music", 32.0f},        {"levelComplete", 2.5f}, {"levelFailed", 2.5f},   {"revive", 1.5f},
      {"enemyAttack", 1.0f},   {"swipe", 0.35f},        {"staminaIncrease", 1.2f}, {"enemyFreeze", 1.2f},
      {"enemySlow", 1.2f},     {"click", 0.12f},        {"growl", 1.4f},         {"countdown", 1.0f},
      {"evilLaugh", 2.0f},     {"footsteps", 0.5f},     {"bump", 0.14f},
  };
  static std::map<std::string, engine::AudioClipPtr> clips;
  auto& clip = clips[name];
  if (!clip) {
    auto it = kLengths.find(name);
    clip = engine::AudioClip::Create(name, it == kLengths.end() ? 1.0f : it->second);
  }
  return clip;
}

}  // namespace game::authoring
