// Renderers: what an object looks like. The renderer back end draws every enabled renderer of an active
// object with the object's world transform; the game only swaps meshes, materials and colours.
//
// MeshRenderer and SkinnedMeshRenderer name a mesh the back end knows ("cube", "quad", "plane",
// "sphere", "cylinder", "character", "door", "stairs", ...); a skinned mesh is posed by the Animator on
// its object or nearest ancestor. SpriteRenderer draws a named flat image facing its object's forward.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/presentation/Material.h"

namespace engine {

class Renderer : public Component {
 public:
  bool castShadows = true;

  const MaterialPtr& material() const { return material_; }
  void SetMaterial(MaterialPtr m) { material_ = std::move(m); }

 private:
  MaterialPtr material_;
};

class MeshRenderer : public Renderer {
 public:
  std::string mesh = "cube";
  MeshRenderer() = default;
  explicit MeshRenderer(std::string meshName, MaterialPtr m = nullptr) : mesh(std::move(meshName)) {
    SetMaterial(std::move(m));
  }
};

class SkinnedMeshRenderer : public Renderer {
 public:
  std::string mesh = "character";
  SkinnedMeshRenderer() = default;
  explicit SkinnedMeshRenderer(std::string meshName, MaterialPtr m = nullptr) : mesh(std::move(meshName)) {
    SetMaterial(std::move(m));
  }
};

class SpriteRenderer : public Component {
 public:
  std::string sprite;
  Color color = Color::White();
  Vec2 size{1, 1};  // world units
  int sortOrder = 0;
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::string spriteName, Color c = Color::White()) : sprite(std::move(spriteName)), color(c) {}
};

}  // namespace engine
