/*
 * Works out a camera pose from which the whole board fits the free part of the window, and turns
 * world points into canvas points. Each LateUpdate first calls Frame, which restores or recomputes
 * the resting pose, and then adds the shakes on top, so an offset lasts one frame and never builds
 * up. Frame stores its result with the inputs that led to it, and FramedFor reads that store.
 * CanvasPointOf projects through the camera's current pose, shake included, and FootprintsToward
 * uses it to place its prints.
 */
#include "scenes/BoardCamera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/Tile.h"
#include "core/TileManager.h"
#include "gameplay/LevelSpawner.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "ui/UIManager.h"
#include "platform/presentation/Camera.h"
#include "platform/Scene.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Widget.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kMargin = 0.03f;  // of the play area, kept free round the board

struct Box {
  Vec3 lo, hi;
};

}  // namespace

BoardCamera::BoardCamera() : wallThickness(LevelSpawner::kWallModelShare) {}

void BoardCamera::LateUpdate() {
  if (!Frame(engine::Input::screenSize()) || !ui) return;
  const double now = engine::Time::realtimeAsDouble();
  const float s = board ? board->nodeSpacing : fixedSpacing;
  engine::GameObject* cam = camera->gameObject();
  // A bump: a few sideways knocks that die away. A catch's impact: a harder shake, up and down too.
  constexpr double kShake = 0.25;  // real seconds
  // Real time keeps the shake running whatever the game's time scale. The sine is zero at both
  // ends, so the view leaves and rejoins the resting pose without a jump.
  if (ui->lastBumpTime() >= 0 && now - ui->lastBumpTime() < kShake) {
    const float t = static_cast<float>((now - ui->lastBumpTime()) / kShake);
    const float knock = 0.06f * s * std::sin(t * 5 * 3.14159265f) * (1 - t);
    cam->SetPosition(cam->position() + cam->right() * knock);
  }
  if (ui->lastImpactTime() >= 0 && now - ui->lastImpactTime() < UIManager::kImpactSeconds) {
    const float t = static_cast<float>((now - ui->lastImpactTime()) / UIManager::kImpactSeconds);
    const float fade = (1 - t) * (1 - t);
    const Vec3 up = cam->rotation() * Vec3{0, 1, 0};
    // The vertical sine starts one radian in, so the impact begins with an immediate lift of about
    // 0.084 of a spacing, while the sideways part starts from zero.
    cam->SetPosition(cam->position() + cam->right() * (0.16f * s * std::sin(t * 7 * 3.14159265f) * fade) +
                     up * (0.1f * s * std::sin(t * 9 * 3.14159265f + 1) * fade));
  }
}

bool BoardCamera::Frame(Vec2 screen) {
  if (!camera || screen.x <= 0 || screen.y <= 0) return false;
  // Starts inside out, so the first cell sets both corners. If every slot is null it stays
  // inverted, which the lo/hi test below catches.
  Box b{{1e9f, 0, 1e9f}, {-1e9f, 0, -1e9f}};
  float s = fixedSpacing;
  if (board && !board->tiles.empty()) {
    for (const auto& column : board->tiles)
      for (const auto& cell : column) {
        if (!cell) continue;
        const Vec3 p = cell->WorldPosition();
        b.lo = {std::min(b.lo.x, p.x), 0, std::min(b.lo.z, p.z)};
        b.hi = {std::max(b.hi.x, p.x), 0, std::max(b.hi.z, p.z)};
      }
    if (b.lo.x > b.hi.x) return false;
    s = board->nodeSpacing;
    const float rim = (0.5f + wallThickness) * s;  // half a cell and the wall as drawn
    b.lo = b.lo - Vec3{rim, 0, rim};
    b.hi = b.hi + Vec3{rim, wallHeight * s, rim};
  } else if (fixedExtent) {
    b.lo = fixedExtent->first;
    b.hi = fixedExtent->second + Vec3{0, wallHeight * s, 0};
  } else {
    return false;
  }
  // The answer only changes with the window, the board or the lens: reuse the last one while they stay.
  const FramingKey key{screen,          b.lo,     b.hi,      pitch,    fieldOfView, wallThickness, topBarHeight,
                       bottomBarHeight, playLeft, playRight, sideLeft, sideRight};
  engine::GameObject* cam = camera->gameObject();
  // The pose is written even on a match, because last frame's shake may have moved the camera.
  if (framed_ && framed_->key == key) {
    cam->SetRotation(framed_->rotation);
    cam->SetPosition(framed_->position);
    camera->fieldOfView = fieldOfView;
    return true;
  }

  std::array<Vec3, 8> corners;
  for (int i = 0; i < 8; ++i)
    corners[static_cast<size_t>(i)] = {(i & 1) ? b.hi.x : b.lo.x, (i & 2) ? b.hi.y : b.lo.y, (i & 4) ? b.hi.z : b.lo.z};

  const engine::Quat q = engine::Quat::Euler({pitch, 0, 0});
  const engine::Quat inv = q.Inverse();
  const Vec3 forward = q * Vec3{0, 0, 1};
  const float f = 1.0f / std::tan(fieldOfView * engine::kDegToRad * 0.5f);
  const float aspect = screen.x / screen.y;
  // Normalised device coordinates (−1..1) of the play area, with a margin.
  const Vec2 canvas = engine::CanvasExtent(screen);
  // On a canvas 2000 units high, bars of 260 below and 220 above give -0.74 and 0.78, so the board
  // is centred at 0.02 rather than 0.
  const float yLo = -1 + 2 * bottomBarHeight / canvas.y, yHi = 1 - 2 * topBarHeight / canvas.y;
  const float yMargin = (yHi - yLo) * kMargin;
  const float xLo = -1 + 2 * (playLeft + sideLeft / canvas.x), xHi = -1 + 2 * (playRight - sideRight / canvas.x);

  // The extent (in device coordinates) of the board seen from `eye`.
  struct Extent {
    float x0, x1, y0, y1;
    bool inFront;
  };
  auto extentFrom = [&](Vec3 eye) {
    Extent e{1e9f, -1e9f, 1e9f, -1e9f, true};
    for (const Vec3& c : corners) {
      const Vec3 v = inv * (c - eye);
      // A corner at or behind the eye has no usable projection; dividing by its depth would blow
      // up or mirror it. Marking the extent makes the fit fail, which pushes the search farther
      // out.
      if (v.z <= 0.01f) {
        e.inFront = false;
        continue;
      }
      const float nx = f / aspect * v.x / v.z, ny = f * v.y / v.z;
      e.x0 = std::min(e.x0, nx), e.x1 = std::max(e.x1, nx), e.y0 = std::min(e.y0, ny), e.y1 = std::max(e.y1, ny);
    }
    return e;
  };
  // Compares sizes only, not positions: centring is left to the aim shifts below.
  auto fits = [&](const Extent& e) {
    return e.inFront && e.x1 - e.x0 <= (xHi - xLo) - 2 * kMargin && e.y1 - e.y0 <= (yHi - yLo) - 2 * yMargin;
  };

  Vec3 aim = (b.lo + b.hi) * 0.5f;
  aim.y = 0;
  float distance = 10;
  // Moving the aim changes the perspective and so the fitting distance, hence the alternation of
  // the two. The 0.8 factors take most of each correction and leave the rest to the next round.
  for (int round = 0; round < 6; ++round) {
    // The nearest distance at which the board fits (it shrinks on screen as the camera backs away).
    float nearD = 0.5f, farD = 200.0f;
    // Bisection: farD holds the nearest distance found to fit, or the initial 200 if none did.
    for (int k = 0; k < 40; ++k) {
      const float mid = 0.5f * (nearD + farD);
      (fits(extentFrom(aim - forward * mid)) ? farD : nearD) = mid;
    }
    distance = farD;
    // Slide the aim along the board so that the board's middle meets the play area's.
    const Extent e = extentFrom(aim - forward * distance);
    const float error = 0.5f * (e.y0 + e.y1) - 0.5f * (yLo + yHi);
    // One device unit spans distance / f across the view, and more along the floor, which is seen
    // at a slant. At distance 10 with the default lens and pitch that is about 4 world units.
    // Pitch must not be 0, or this divides by zero.
    const float worldPerUnit = distance / f / std::sin(pitch * engine::kDegToRad);
    aim.z += error * worldPerUnit * 0.8f;
    // And across, so that it meets the play area's middle from side to side.
    const float across = 0.5f * (e.x0 + e.x1) - 0.5f * (xLo + xHi);
    aim.x += across * distance * aspect / f * 0.8f;
  }
  cam->SetRotation(q);
  cam->SetPosition(aim - forward * distance);
  camera->fieldOfView = fieldOfView;
  // Saved before LateUpdate adds any shake, so the stored pose is the resting one.
  framed_ = Framing{key, cam->position(), cam->rotation()};
  return true;
}

// False until a Frame call has succeeded. The board's box and wall thickness are not compared,
// only the window, lens and play area.
bool BoardCamera::FramedFor(Vec2 screen) const {
  return framed_ && framed_->key.screen == screen && framed_->key.pitch == pitch &&
         framed_->key.fieldOfView == fieldOfView && framed_->key.topBar == topBarHeight &&
         framed_->key.bottomBar == bottomBarHeight && framed_->key.left == playLeft && framed_->key.right == playRight &&
         framed_->key.sideLeft == sideLeft && framed_->key.sideRight == sideRight;
}

std::optional<Vec2> BoardCamera::CanvasPointOf(Vec3 world) {
  engine::Camera* camera = engine::Camera::Main();
  const Vec2 screen = engine::Input::screenSize();
  if (!camera || screen.x <= 0 || screen.y <= 0) return std::nullopt;
  const engine::GameObject* cam = camera->gameObject();
  const Vec3 v = cam->rotation().Inverse() * (world - cam->position());
  if (v.z <= 0.01f) return std::nullopt;
  const float f = 1.0f / std::tan(camera->fieldOfView * engine::kDegToRad * 0.5f);
  const float nx = f * screen.y / screen.x * v.x / v.z, ny = f * v.y / v.z;
  const Vec2 px{(nx * 0.5f + 0.5f) * screen.x, (ny * 0.5f + 0.5f) * screen.y};
  return engine::CanvasPointFromScreen(px, screen);
}

// Both ends are looked up by tag every frame. If either is missing or behind the camera, the
// prints stay where they were.
void FootprintsToward::LateUpdate() {
  engine::GameObject* from = engine::FindWithTag(fromTag);
  engine::GameObject* to = engine::FindWithTag(toTag);
  auto* widget = gameObject()->GetComponent<engine::Widget>();
  if (!from || !to || !widget || footprints.empty()) return;
  const auto a = BoardCamera::CanvasPointOf(from->position()), b = BoardCamera::CanvasPointOf(to->position());
  if (!a || !b) return;
  const engine::Rect r = widget->ScreenRect();
  const Vec2 origin{r.x + r.width / 2, r.y + r.height / 2};
  // From just beyond the hero to just short of the target, evenly.
  const size_t n = footprints.size();
  for (size_t k = 0; k < n; ++k) {
    // Five prints land at 0.18, 0.34, 0.5, 0.66 and 0.82 of the way. The max keeps a single print
    // from dividing by zero; it sits at 0.18.
    const float t = 0.18f + 0.64f * static_cast<float>(k) / static_cast<float>(std::max<size_t>(1, n - 1));
    const Vec2 p = *a + (*b - *a) * t - origin;
    if (footprints[k]) footprints[k]->SetLocalPosition({p.x, p.y, 0});
  }
}

}  // namespace game
