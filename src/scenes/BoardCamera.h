// BoardCamera: frames the level's board in the play area, the part of the window between the HUD's top
// bar and its bottom row, for every board size and every window shape.
//
// The camera looks down on the board from the south at a steep angle through a narrow lens, so that a
// block hides little of the cells behind it and every trap, exit, pick-up and character can be seen. Each
// frame it takes the board's extent — the cells, one spacing of wall round them and the walls' height —
// and, when that extent, the window or the lens differ from the last frame's, finds the nearest camera
// distance at which all of it projects inside the play area, then moves the aim along the board until
// the board sits in the middle of that area; otherwise it puts the camera back where that search placed
// it (a bump's shake moves it off for a moment). A window that changes shape (a phone turned, a desktop
// window resized) is framed again on the next frame.
#pragma once

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace engine {
class Camera;
}

namespace game {

class TileManager;
class UIManager;

class BoardCamera : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;
  engine::Ref<TileManager> board;
  // Without a board: a fixed extent to frame instead (the menu's scenery), its floor corners.
  std::optional<std::pair<engine::Vec3, engine::Vec3>> fixedExtent;
  float fixedSpacing = 1.0f;
  // Its bumps (a swipe that goes nowhere) give the view a short shake.
  engine::Ref<UIManager> ui;
  float pitch = 66.0f;        // degrees below the horizon
  float fieldOfView = 40.0f;  // vertical, degrees
  float wallHeight = 0.55f;   // of a spacing: the height the walls are drawn at
  float wallThickness;        // of a spacing: the thickness the outer walls are drawn at
  // The heights of the HUD's bars, in canvas units (the play area lies between them).
  float topBarHeight = 220.0f;
  float bottomBarHeight = 260.0f;
  // The play area's left and right edges as shares of the window's width (the menu on a landscape window
  // frames its board in the left half, beside the level tiles).
  float playLeft = 0.0f;
  float playRight = 1.0f;
  // Columns of the interface beside the play area, canvas units wide (the landscape HUD's).
  float sideLeft = 0.0f;
  float sideRight = 0.0f;

  BoardCamera();
  void LateUpdate() override;
  // Places the camera for a window of `screen` pixels; answers whether there was a board to frame.
  bool Frame(engine::Vec2 screen);
  // Whether the camera stands framed for a window of `screen` pixels with the play area as it is now
  // (what the frame drawn next shows).
  bool FramedFor(engine::Vec2 screen) const;

  // Where `world` appears on the interface canvas under the main camera on the current screen, or empty
  // when it lies behind the camera (or there is none).
  static std::optional<engine::Vec2> CanvasPointOf(engine::Vec3 world);

 private:
  struct FramingKey {
    engine::Vec2 screen;
    engine::Vec3 lo, hi;
    float pitch, fieldOfView, wall, topBar, bottomBar, left, right, sideLeft, sideRight;
    bool operator==(const FramingKey&) const = default;
  };
  struct Framing {
    FramingKey key;
    engine::Vec3 position;
    engine::Quat rotation;
  };
  std::optional<Framing> framed_;
};

// Lays a footprint trail of the interface out on the board: its pairs of prints go from the object
// tagged `fromTag` (the hero) towards the one tagged `toTag` (the tutorial marker, the exit), following
// them and the camera every frame while the trail is shown.
class FootprintsToward : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> footprints;
  std::string fromTag;
  std::string toTag;

  void LateUpdate() override;
};

}  // namespace game
