// SceneRenderer: draws the loaded scenes with OpenGL ES 3.0 — the 3D view of the main camera, then
// every active interface widget on top.
//
// Each frame it walks the active objects of the loaded scenes once and collects what they show: mesh
// renderers (board pieces; lit by the first directional light, coloured by it), character renderers
// (posed figures, see CharacterRig.h, each with a blob shadow), sprite renderers (flat images a hair above
// what they lie on), and particle systems (soft camera-facing dots). Opaque meshes draw first, then
// see-through ones from far to near, then sprites, shadows and particles without writing depth, and
// last the interface in WidgetDrawOrder: images (colour or named sprite, with fill) and texts (styled
// runs from the font atlas), each at its widget's effective opacity and scale. The 3D view darkens towards
// the window's edges (under the interface); the shaders work the darkening out per fragment and the
// backdrop is drawn only where no opaque mesh is, so no pass covers the whole window.
//
// Meshes and textures are made on first use by name (Meshes.h, Textures.h) and kept for the run. A GL
// context must be current for every call; the renderer owns its GL objects and frees them when destroyed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace render {

struct RenderStats {
  int meshDraws = 0;       // mesh and character-part draw calls
  int spriteQuads = 0;
  int particles = 0;
  int widgets = 0;
  int glyphs = 0;
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Compiles the shaders and bakes the font. Answers an error message when the GL context cannot do it;
  // a font that cannot be read is reported and texts are then not drawn.
  std::optional<std::string> Init(const std::filesystem::path& fontFile);
  // Draws one frame into the current framebuffer of `width` × `height` pixels.
  void Render(int width, int height);
  const RenderStats& stats() const { return stats_; }
  // The edge darkening and its backdrop (on by default); off, the view's backdrop is the plain clear
  // colour. For the frame benchmark, which weighs what the darkening costs.
  void SetVignette(bool on);

  // The current framebuffer as RGBA rows, top row first (as image files store them).
  static std::vector<uint8_t> ReadPixels(int width, int height);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

// Writes RGBA pixels (rows top first) to a PNG file; answers an error message on failure.
std::optional<std::string> WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);

// The shipped interface font, in the game's assets folder.
std::filesystem::path FontFile(const std::filesystem::path& assetsDirectory);

}  // namespace render
