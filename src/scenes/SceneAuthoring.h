// Small helpers for authoring scenes in code: interface widgets on the portrait canvas, named sound
// clips, and materials. Every scene builder uses them so that layouts read as a list of objects.
#pragma once

#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace game::authoring {

// A widget placed by its anchor point (0..1 of the parent), size and offset, in canvas units.
engine::GameObject* Panel(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 size,
                          engine::Vec2 offset = {0, 0}, engine::Color color = {0, 0, 0, 0});
// A panel that covers its parent.
engine::GameObject* FullScreenPanel(engine::GameObject* parent, const std::string& name, engine::Color color);
// A text widget.
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, engine::Vec2 anchor,
                    engine::Vec2 size, int fontSize = 48, engine::Vec2 offset = {0, 0});
// A button with a label; `onClick` runs when it is pressed.
engine::Button* ButtonWidget(engine::GameObject* parent, const std::string& name, const std::string& caption,
                             engine::Vec2 anchor, engine::Vec2 size, std::function<void()> onClick,
                             engine::Vec2 offset = {0, 0});

// The game's sound clips, by name (lengths in seconds; the desktop front end gives them samples).
engine::AudioClipPtr Clip(const std::string& name);

}  // namespace game::authoring
