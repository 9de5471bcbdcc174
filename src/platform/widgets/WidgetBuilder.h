// Building interface widgets in code: a child rectangle placed by its anchor point, a text label, and a
// coloured button with a caption. Scenes, the advert screen and the service dialogs all lay their widgets
// out with these, in canvas units of the 1080 × 1920 portrait reference canvas.
#pragma once

#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

namespace engine::widgets {

// A child of `parent` (in the parent's scene) with a Widget anchored at `anchor` of the parent.
GameObject* Child(GameObject* parent, std::string name, Vec2 anchor, Vec2 size, Vec2 offset = {0, 0});
// A text on `obj`. Outside text (titles, links) is shown as written: pass richText false.
Text* Label(GameObject* obj, std::string text, int fontSize, bool richText = true);
// A button: a coloured child rectangle with a stretched caption label named `name` + `labelSuffix`.
Button* CaptionButton(GameObject* parent, const std::string& name, const std::string& caption, Vec2 anchor,
                      Vec2 size, Color color, std::function<void()> onClick, int fontSize = 48,
                      Vec2 offset = {0, 0}, const std::string& labelSuffix = " Label");

}  // namespace engine::widgets
