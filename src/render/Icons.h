// Icons: the interface's pictures and panel shapes, painted by code (render/Icons.cpp).
//
// Icons (white, tinted by the image's colour): "iconPause", "iconUndo", "iconRestart", "iconHint",
// "iconFreeze", "iconSlow", "iconSolution", "soundOn", "soundOff", "musicOn", "musicOff", "iconShare",
// "iconBack", "iconPlay", "iconReplay", "iconHome", "iconNext", "iconPrevious", "iconSettings",
// "iconAdvert" (what costs an advert), "iconPerson", "iconPrivacy", "iconExit", "iconLock", "iconFinger",
// "iconArrowUp",
// "tick", "starFull", "starEmpty". Panel shapes for nine-piece drawing (Image::border): "panel" (a rounded
// face), "panelRing" (its outline), "panelGlow" (a glow round it),
// "softShadow"; and "edgeFlash", a wash round the window's edges.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "render/Textures.h"

namespace render {

// The texture of that icon or panel shape, or nothing when the name is not one.
std::optional<TextureData> BuildIcon(std::string_view name);
// The icons' names (not the panel shapes').
std::vector<std::string_view> IconNames();

}  // namespace render
