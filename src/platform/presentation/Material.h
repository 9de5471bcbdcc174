// Material: the colour and texture a renderer draws a mesh with.
//
// Materials are shared: renderers hold them by shared pointer, so changing a material changes every
// renderer using it, and saving a renderer's material and giving it back later restores its look. The
// texture is a name the renderer resolves (the desktop front end generates its textures by name);
// `mainTextureScale` is the tiling of that texture.
#pragma once

#include <memory>
#include <string>

#include "platform/Math.h"

namespace engine {

struct Material {
  std::string name;
  Color color = Color::White();
  std::string mainTexture;          // empty: untextured
  Vec2 mainTextureScale{1, 1};
  Vec2 mainTextureOffset{0, 0};
  Color emission{0, 0, 0, 0};
  bool transparent = false;

  static std::shared_ptr<Material> Create(std::string name, Color color = Color::White(), std::string texture = {}) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    m->mainTexture = std::move(texture);
    return m;
  }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
