// Textures: every image the renderer samples, painted by code at start-up and looked up by name.
//
// Board skins ("chess", "wooden", "blue": six cells a side per repeat of the texture, so a floor tiled
// 1.5 times shows the nine cells of the largest board), wall skins ("orangeWall", "yellowWall",
// "brownWall": brick courses, one repeat per world unit), piece skins ("crate", "spikes"), the shapes
// interface images and effects use ("cell", "shadow", "particle", "circle", "ring", "arrow", "rounded",
// "white"; the interface's icons and panel shapes are in Icons.h), and a rounded panel for any sprite name the renderer does not know
// (reported once). Pixels are RGBA, rows bottom first, as GL uploads them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace render {

struct TextureData {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  bool repeat = true;  // wraps (board and wall skins) or clamps (sprites)
};

TextureData BuildTexture(std::string_view name, bool* known = nullptr);

}  // namespace render
