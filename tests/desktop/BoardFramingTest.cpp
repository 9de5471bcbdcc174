// Every shipped level, framed for a phone (540 × 960 and 1080 × 1920), a landscape window (1280 × 720) and
// a phone on its side (844 × 390): each trap, the exit and both characters must land inside the play area
// (between the HUD's bars upright, between its columns on a landscape window) and
// must not be hidden behind a block or a wall. Seen through the renderer's own camera projection: a few
// points of each thing are projected, and the line of sight from the eye to each is tested against the
// drawn boxes of every block and wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/Tile.h"
#include "core/TileManager.h"
#include "frontends/headless/ScriptDriver.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/Renderer.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Widget.h"
#include "render/CameraView.h"
#include "render/CharacterRig.h"
#include "render/Mat4.h"
#include "scenes/BoardCamera.h"
#include "scenes/Boot.h"
#include "scenes/InterfaceAuthoring.h"
#include "support/GameFixture.h"
#include "support/BootedGame.h"
#include "support/TemporaryFolder.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using render::Mat4;

struct Box {
  Vec3 lo, hi;
};

// The drawn boxes of the blocks and walls: their models, unit cubes scaled to size.
std::vector<Box> Occluders() {
  std::vector<Box> boxes;
  for (const std::string& tag : {game::Constants::TAG::obstacle, game::Constants::TAG::border})
    for (GameObject* obj : engine::FindGameObjectsWithTag(tag))
      for (GameObject* model : obj->children()) {
        if (!model->GetComponent<engine::MeshRenderer>()) continue;
        const Vec3 c = model->position(), s = model->lossyScale();
        // A quarter turn swaps the footprint's sides.
        const bool turned = std::fabs((model->rotation() * Vec3{1, 0, 0}).z) > 0.7f;
        const Vec3 half{(turned ? s.z : s.x) / 2, s.y / 2, (turned ? s.x : s.z) / 2};
        boxes.push_back({c - half, c + half});
      }
  return boxes;
}

// Whether the segment from `a` to `b` passes through `box` (slab test), leaving the last 2 % of the
// segment out so that a point resting on a box's face is not hidden by it.
bool Crosses(Vec3 a, Vec3 b, const Box& box) {
  float t0 = 0, t1 = 0.98f;
  const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
  const float lo[3] = {box.lo.x, box.lo.y, box.lo.z}, hi[3] = {box.hi.x, box.hi.y, box.hi.z};
  for (int k = 0; k < 3; ++k) {
    const float d = pb[k] - pa[k];
    if (std::fabs(d) < 1e-7f) {
      if (pa[k] < lo[k] || pa[k] > hi[k]) return false;
      continue;
    }
    float u0 = (lo[k] - pa[k]) / d, u1 = (hi[k] - pa[k]) / d;
    if (u0 > u1) std::swap(u0, u1);
    t0 = std::max(t0, u0);
    t1 = std::min(t1, u1);
    if (t0 > t1) return false;
  }
  return true;
}

struct Thing {
  std::string what;
  Vec3 centre;
  float height;  // where its points are taken above the floor
};

// The play area of a window, in screen pixels: between the HUD's bars upright, between its columns (and
// a small margin top and bottom) on a landscape window.
struct Area {
  float x0, x1, y0, y1;
};
Area PlayArea(Vec2 window) {
  const Vec2 canvas = engine::CanvasExtent(window);
  const float k = window.y / canvas.y;  // pixels per canvas unit
  if (window.x > window.y) {
    const float side = game::authoring::kSideColumn * k;
    return {side, window.x - side, 40 * k, window.y - 40 * k};
  }
  return {0, window.x, game::authoring::kBottomBarHeight * k, window.y - game::authoring::kTopBarHeight * k};
}

class BoardFramingTest : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::Input::SetScreenSize({540, 960});
    engine::Engine::Reset();
  }
};

TEST_F(BoardFramingTest, EveryTrapTheExitAndBothCharactersCanBeSeenOnEveryLevelAndWindow) {
  testing_support::TemporaryFolder data;
  const Vec2 windows[] = {{540, 960}, {1080, 1920}, {1280, 720}, {844, 390}};
  for (int level = 1; level <= game::Constants::TOTAL_LEVELS; ++level) {
    testing_support::FreshGame();
    game::BootOptions boot;
    boot.dataDirectory = data.path();
    boot.seed = 1;
    game::Boot(boot);
    std::ostringstream out;
    game::ScriptDriver driver(game::HeadlessOptions{}, out);
    driver.RunLine("level " + std::to_string(level));
    for (const Vec2 window : windows) {
      const std::string where = "level " + std::to_string(level) + " at " + std::to_string(int(window.x)) + "x" +
                                std::to_string(int(window.y));
      SCOPED_TRACE(where);
      engine::Input::SetScreenSize(window);
      driver.Frame();
      engine::Camera* camera = engine::Camera::Main();
      ASSERT_NE(camera, nullptr);
      const render::CameraView view = render::ViewOf(*camera, window.x, window.y);
      const Area play = PlayArea(window);
      const float s = engine::FindObjectOfType<game::TileManager>()->nodeSpacing;

      std::vector<Thing> things;
      for (GameObject* trap : engine::FindGameObjectsWithTag(game::Constants::TAG::trap))
        things.push_back({"a trap", trap->position(), 0.05f});
      for (GameObject* exit : engine::FindGameObjectsWithTag(game::Constants::TAG::escapePoint))
        things.push_back({"the exit", exit->position(), 0.1f});
      things.push_back({"the hero", engine::FindWithTag(game::Constants::TAG::player)->position(), 0.3f * s});
      things.push_back({"Morvath", engine::FindWithTag(game::Constants::TAG::enemy)->position(), 0.3f * s});
      ASSERT_GE(things.size(), 3u);
      const std::vector<Box> boxes = Occluders();

      for (const Thing& thing : things) {
        // The middle and four points a quarter of a cell round it.
        const float r = 0.25f * s;
        const Vec3 points[] = {{0, 0, 0}, {r, 0, 0}, {-r, 0, 0}, {0, 0, r}, {0, 0, -r}};
        int seen = 0;
        bool middleSeen = false;
        for (size_t k = 0; k < std::size(points); ++k) {
          const Vec3 p = thing.centre + points[k] + Vec3{0, thing.height, 0};
          auto screen = render::ProjectToScreen(view, p, window.x, window.y);
          const bool inPlayArea = screen && screen->x >= play.x0 && screen->x <= play.x1 && screen->y >= play.y0 &&
                                  screen->y <= play.y1;
          const bool hidden = std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return Crosses(view.eye, p, b); });
          if (inPlayArea && !hidden) {
            ++seen;
            if (k == 0) middleSeen = true;
          }
        }
        EXPECT_TRUE(middleSeen) << thing.what << " at (" << thing.centre.x << ", " << thing.centre.z << ") is hidden";
        EXPECT_GE(seen, 4) << thing.what << " at (" << thing.centre.x << ", " << thing.centre.z << ") is mostly hidden";
      }
    }
    engine::Engine::Reset();
  }
}

// The banners and notices (level 1's swipe hint, the hint's answer, the dead-end notice, the notice that no
// advert is available, the solution's caption and the tutorial's line, a replay's banner) never cover the
// board: upright they sit in the bands above and below it, on a landscape window in the columns beside it.
TEST_F(BoardFramingTest, BannersLieClearOfTheBoardUprightAndOnALandscapeWindow) {
  testing_support::BootedGame booted;
  game::ScriptDriver& driver = booted.driver;
  for (int level : {1, 5, 13, 35}) {  // 6x6, 8x8, 7x6, 9x9
  driver.RunLine("level " + std::to_string(level));
  driver.RunLine("frames 5");
  if (level == 1) driver.RunLine("press Level Description OK");
  driver.RunLine("frames 5");
  GameObject* tutorial = engine::FindObjectByName("Swipe Tutorial 1", true);
  ASSERT_NE(tutorial, nullptr);
  tutorial->SetActive(true);  // its words, on every board
  const char* const kNotices[] = {"Swipe Tutorial 1 Banner", "Hint Panel",    "Dead End Notice", "No Ad Available",
                                  "Solution Caption",        "Solution Text", "Replay Banner"};
  for (const char* name : kNotices)
    if (GameObject* o = engine::FindObjectByName(name, true)) o->SetActive(true);
  for (const Vec2 window : {Vec2{540, 960}, Vec2{1080, 1920}, Vec2{390, 844}, Vec2{1280, 720}, Vec2{1920, 1080},
                            Vec2{1024, 768}, Vec2{844, 390}}) {
    SCOPED_TRACE("level " + std::to_string(level) + " at " + std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
    engine::Input::SetScreenSize(window);
    driver.Frame();
    driver.Frame();
    const render::CameraView view = render::ViewOf(*engine::Camera::Main(), window.x, window.y);
    // The board's outline on the screen: every corner of its walls and blocks.
    float lx = 1e9f, ly = 1e9f, hx = -1e9f, hy = -1e9f;
    for (const Box& b : Occluders())
      for (int k = 0; k < 8; ++k) {
        const Vec3 p{k & 1 ? b.hi.x : b.lo.x, k & 2 ? b.hi.y : b.lo.y, k & 4 ? b.hi.z : b.lo.z};
        if (auto q = render::ProjectToScreen(view, p, window.x, window.y)) {
          lx = std::min(lx, q->x), hx = std::max(hx, q->x), ly = std::min(ly, q->y), hy = std::max(hy, q->y);
        }
      }
    ASSERT_LT(lx, hx);
    for (const char* name : kNotices) {
      SCOPED_TRACE(name);
      GameObject* banner = engine::FindObjectByName(name);
      ASSERT_NE(banner, nullptr);
      const engine::Rect r = banner->GetComponent<engine::Widget>()->ScreenRect();
      const Vec2 a = engine::ScreenPointFromCanvas({r.x, r.y}, window);
      const Vec2 b = engine::ScreenPointFromCanvas({r.x + r.width, r.y + r.height}, window);
      const bool apart = b.x <= lx || a.x >= hx || b.y <= ly || a.y >= hy;
      EXPECT_TRUE(apart) << "banner " << a.x << ".." << b.x << " x " << a.y << ".." << b.y << ", board " << lx << ".." << hx
                         << " x " << ly << ".." << hy;
      EXPECT_GE(a.x, 0);
      EXPECT_LE(b.x, window.x);
    }
  }
  }
  engine::Engine::Reset();
}

// The menu on a wide landscape window: its board is framed in the left half and the level tiles and
// buttons stand in the right half, clear of it; upright, the board sits above the tiles.
TEST_F(BoardFramingTest, TheMenuBoardAndTilesShareALandscapeWindowSideBySide) {
  testing_support::BootedGame booted;
  game::ScriptDriver& driver = booted.driver;
  driver.RunLine("scene MainMenu");
  for (const Vec2 window : {Vec2{540, 960}, Vec2{1280, 720}, Vec2{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
    engine::Input::SetScreenSize(window);
    driver.Frame();
    driver.Frame();
    const render::CameraView view = render::ViewOf(*engine::Camera::Main(), window.x, window.y);
    float lx = 1e9f, ly = 1e9f, hx = -1e9f, hy = -1e9f;
    for (GameObject* wall : {engine::FindObjectByName("Menu North Wall"), engine::FindObjectByName("Menu South Wall"),
                             engine::FindObjectByName("Menu East Wall"), engine::FindObjectByName("Menu West Wall")}) {
      ASSERT_NE(wall, nullptr);
      const Vec3 c = wall->position(), half = wall->lossyScale() * 0.5f;
      for (int k = 0; k < 8; ++k) {
        const Vec3 p{c.x + (k & 1 ? half.x : -half.x), c.y + (k & 2 ? half.y : -half.y), c.z + (k & 4 ? half.z : -half.z)};
        if (auto q = render::ProjectToScreen(view, p, window.x, window.y))
          lx = std::min(lx, q->x), hx = std::max(hx, q->x), ly = std::min(ly, q->y), hy = std::max(hy, q->y);
      }
    }
    EXPECT_GE(lx, 0);
    EXPECT_LE(hx, window.x);
    const bool wide = window.x > window.y;
    for (const char* name : {"Level Plate", "Play Button", "Settings Button", "Share Button", "Watch Replay"}) {
      SCOPED_TRACE(name);
      const engine::Rect r = engine::FindObjectByName(name)->GetComponent<engine::Widget>()->ScreenRect();
      const Vec2 a = engine::ScreenPointFromCanvas({r.x, r.y}, window);
      const Vec2 b = engine::ScreenPointFromCanvas({r.x + r.width, r.y + r.height}, window);
      if (wide) {
        EXPECT_GE(a.x, hx) << "beside the board";
      } else {
        EXPECT_LE(b.y, ly) << "under the board";
      }
      EXPECT_GE(a.x, 0);
      EXPECT_LE(b.x, window.x);
    }
    if (wide) {
      EXPECT_GT(hx - lx, 0.3f * window.x) << "the board framed large beside the tiles";
    }
  }
  engine::Engine::Reset();
}

}  // namespace

namespace {

// The board uses the window's free height: on a 9:16 window the cells of every level stand at least
// 18 % taller than under the earlier framing (a pitch of 66°, a 40° lens, walls a whole cell thick),
// thanks to the steeper, narrower view and the walls drawn half a cell thick, and nothing of the board
// lies under a bar or off the window (the first test above). The earlier framing is put back on the
// same camera for the comparison.
TEST_F(BoardFramingTest, OnAnUprightPhoneTheCellsStandAFifthTallerThanBefore) {
  testing_support::TemporaryFolder data;
  const Vec2 window{540, 960};
  float least = 10;
  for (int level = 1; level <= game::Constants::TOTAL_LEVELS; ++level) {
    testing_support::FreshGame();
    game::BootOptions boot;
    boot.dataDirectory = data.path();
    boot.seed = 1;
    game::Boot(boot);
    std::ostringstream out;
    game::ScriptDriver driver(game::HeadlessOptions{}, out);
    engine::Input::SetScreenSize(window);
    driver.RunLine("level " + std::to_string(level));
    auto cellsHeight = [&] {
      driver.Frame();
      const render::CameraView view = render::ViewOf(*engine::Camera::Main(), window.x, window.y);
      const auto* board = engine::FindObjectOfType<game::TileManager>();
      float lo = 1e9f, hi = -1e9f;
      for (const auto& column : board->tiles)
        for (const auto& cell : column) {
          if (!cell) continue;
          for (int k = 0; k < 4; ++k) {
            const float h = board->nodeSpacing / 2;
            const Vec3 p = cell->WorldPosition() + Vec3{k & 1 ? h : -h, 0, k & 2 ? h : -h};
            if (auto q = render::ProjectToScreen(view, p, window.x, window.y))
              lo = std::min(lo, q->y), hi = std::max(hi, q->y);
          }
        }
      return hi - lo;
    };
    const float now = cellsHeight();
    auto* camera = engine::FindObjectOfType<game::BoardCamera>();
    ASSERT_NE(camera, nullptr);
    camera->pitch = 66;
    camera->fieldOfView = 40;
    camera->wallThickness = 1;
    const float before = cellsHeight();
    EXPECT_GE(now, 1.18f * before) << "level " << level;
    least = std::min(least, now / before);
    engine::Engine::Reset();
  }
  std::printf("the cells stand at least %.0f %% taller than before\n", (least - 1) * 100);
}

}  // namespace

namespace {

// A caught hero stays in view: on the row beside the near (south) wall, facing any way, through the whole
// of his death pose nearly every part of his figure is seen from the camera over that wall.
TEST_F(BoardFramingTest, ACaughtHeroBesideTheNearWallStaysInViewOverIt) {
  testing_support::BootedGame booted;
  game::ScriptDriver& driver = booted.driver;
  for (const Vec2 window : {Vec2{540, 960}, Vec2{1280, 720}}) {
    engine::Input::SetScreenSize(window);
    driver.RunLine("level 1");  // the hero starts in the south-west corner, beside the near wall
    driver.Frame();
    GameObject* model = engine::FindObjectByName("Hero Model");
    GameObject* south = engine::FindObjectByName("South Wall");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(south, nullptr);
    ASSERT_LT(std::fabs(model->position().z -
                        (south->position().z + 1.0f * engine::FindObjectOfType<game::TileManager>()->nodeSpacing)),
              0.05f)
        << "the hero stands on the row beside the south wall";
    std::vector<Box> wall;
    for (const Box& b : Occluders())
      if (b.hi.z <= south->position().z + 0.6f * engine::FindObjectOfType<game::TileManager>()->nodeSpacing)
        wall.push_back(b);
    ASSERT_FALSE(wall.empty());
    const render::CameraView view = render::ViewOf(*engine::Camera::Main(), window.x, window.y);
    for (float heading : {0.0f, 90.0f, 180.0f, 270.0f}) {
      const Mat4 figure = Mat4::Trs(model->position(), engine::Quat::Euler({0, heading, 0}), model->lossyScale());
      for (float t = 0; t <= 3.0f; t += 0.1f) {
        SCOPED_TRACE("facing " + std::to_string(int(heading)) + " at " + std::to_string(t) + " s");
        // The middle of every part of the posed figure (head, body, limbs): nearly all of them seen.
        int parts = 0, seen = 0;
        for (const render::RigPart& part :
             render::PoseCharacter("hero", render::CharacterPose::Death, t, {0.3f, 0.5f, 0.9f, 1})) {
          const Vec3 p = (figure * part.local).TransformPoint({0, 0, 0});
          ++parts;
          seen += std::none_of(wall.begin(), wall.end(), [&](const Box& b) { return Crosses(view.eye, p, b); });
        }
        ASSERT_GT(parts, 6);
        EXPECT_GE(seen, parts * 9 / 10) << seen << " of " << parts << " parts seen over the wall";
      }
    }
  }
  engine::Engine::Reset();
}

}  // namespace
