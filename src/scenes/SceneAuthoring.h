// Small helpers for authoring scenes in code: interface widgets on the portrait canvas, named sound
// clips, and materials. Every scene builder uses them so that layouts read as a list of objects.
#pragma once

#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/audio/AudioClip.h"
#include "platform/presentation/Material.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Widget.h"
#include "scenes/InterfaceStyle.h"

namespace game::authoring {

// The HUD's colours (the rest of the palette is in scenes/InterfaceStyle.h). Every text colour is chosen
// against what it is drawn on so that the contrast is at least 4.5 : 1 (the web's readability rule for
// normal text): dark green numbers on the light plate of the moves display, the countdown on the bars.
inline constexpr engine::Color kButtonColor = kSecondaryFace;              // the buttons' usual face
inline constexpr engine::Color kPlateColor{0.97f, 0.96f, 0.90f, 1};        // the moves plate, off-white
inline constexpr engine::Color kBarColor{0.03f, 0.04f, 0.08f, 1};         // the HUD's bars; the countdown's red on it 5 : 1
inline constexpr engine::Color kReasonColor{1.0f, 0.62f, 0.55f, 1};        // why a level was lost

// A widget placed by its anchor point (0..1 of the parent), size and offset, in canvas units.
engine::GameObject* Panel(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 size,
                          engine::Vec2 offset = {0, 0}, engine::Color color = {0, 0, 0, 0});
// A panel that covers its parent.
engine::GameObject* FullScreenPanel(engine::GameObject* parent, const std::string& name, engine::Color color);
// A text widget.
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, engine::Vec2 anchor,
                    engine::Vec2 size, int fontSize = 48, engine::Vec2 offset = {0, 0});
// A button with a label in the usual (secondary) look; `onClick` runs when it is pressed.
engine::Button* ButtonWidget(engine::GameObject* parent, const std::string& name, const std::string& caption,
                             engine::Vec2 anchor, engine::Vec2 size, std::function<void()> onClick,
                             engine::Vec2 offset = {0, 0});

// A large line saying why the attempt was lost, under the title of an offer's or the failed screen's card.
engine::Text* ReasonLabel(engine::GameObject* card, const std::string& name);

// A full-screen cover shown while a scene loads (hidden): the game's name over "LOADING" and its dots,
// above every other widget of its scene.
engine::GameObject* AuthorLoadingCover(engine::GameObject* canvas, const std::string& name);

// The game's sound clips, by name (lengths in seconds; the desktop front end gives them samples).
engine::AudioClipPtr Clip(const std::string& name);

}  // namespace game::authoring
