// The game in a real window under a virtual X server (Xvfb): `morvath --screenshot FILE --script FILE`
// plays a script and writes the last frame. The pictures must not be blank, and on level 1 the board
// must show the floor, the walls and the characters in distinct colours where they stand — found by
// replaying the same script headless in this process and projecting the objects through the camera.
// Skipped, with a message, where Xvfb is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "frontends/headless/ScriptDriver.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/presentation/Camera.h"
#include "platform/Input.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Widget.h"
#include "render/CameraView.h"
#include "render/Textures.h"
#include "scenes/Boot.h"
#include "stb_image.h"
#include "support/GameFixture.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;

// xvfb-run -a picks the first display number without a lock file, so two started at once can pick the same
// one and the second fails; every window of these tests (and of another worktree's run) takes turns.
constexpr const char* kWindowServer = "flock /tmp/morvath-xvfb.lock xvfb-run -a -s '-screen 0 1280x1024x24' '";

bool HaveXvfb() {
  return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") == 0;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // Mean colour of the (2r+1)² patch around pixel (x, y), y up as the renderer's screen points are.
  std::array<int, 3> Mean(float sx, float sy, int r = 3) const {
    const int cx = static_cast<int>(sx), cy = height - 1 - static_cast<int>(sy);
    long sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        for (int c = 0; c < 3; ++c) sum[c] += p[c];
        ++n;
      }
    if (n == 0) return {-1000, -1000, -1000};
    return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
  }
  bool Inside(engine::Vec2 p, float margin) const {
    return p.x >= margin && p.y >= margin && p.x < static_cast<float>(width) - margin && p.y < static_cast<float>(height) - margin;
  }
};

int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

class ScreenshotTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed (tools/setup/install-packages installs it): no window to test in";
    folder_.emplace("screenshot");
    dir_ = folder_->Path();
  }
  void TearDown() override {
    GameFixture::TearDown();
    if (folder_ && HasFailure()) folder_->Keep();
  }

  // Runs the game in a window on `script`; answers the exit status and leaves the log in log().
  int RunWindow(const std::string& script, const std::string& extraArgs, const fs::path& png) {
    const fs::path scriptFile = dir_ / "script.txt";
    std::ofstream(scriptFile) << script;
    const fs::path logFile = dir_ / "log.txt";
    std::ostringstream cmd;
    cmd << kWindowServer << MORVATH_BINARY << "' --screenshot '" << png.string() << "' --script '"
        << scriptFile.string() << "' --data-dir '" << (dir_ / "window-data").string() << "' " << extraArgs << " >'" << logFile.string()
        << "' 2>&1";
    const int status = std::system(cmd.str().c_str());
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    log_ = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  Picture Load(const fs::path& png) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &p.width, &p.height, &channels, 4);
    if (!data) return p;
    p.rgba.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
    stbi_image_free(data);
    return p;
  }

  // Replays `script` headless here, so the objects stand where they stood in the window.
  void Replay(const std::string& script) {
    testing_support::FreshGame();
    game::BootOptions boot;
    boot.dataDirectory = dir_ / "replay-data";
    boot.seed = 1;
    game::Boot(boot);
    game::HeadlessOptions options;
    std::ostringstream out;
    game::ScriptDriver driver(options, out);
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) driver.RunLine(line);
    driver.Frame();
    driver.Frame();
  }

  std::optional<testing_support::TemporaryFolder> folder_;
  fs::path dir_;
  std::string log_;
};

// Not blank: many colours, and no one colour covers most of the frame.
void ExpectNotBlank(const Picture& p) {
  ASSERT_GT(p.width, 0) << "no picture";
  std::map<uint32_t, long> counts;
  for (size_t i = 0; i < p.rgba.size(); i += 4)
    ++counts[static_cast<uint32_t>(p.rgba[i] >> 3) << 10 | static_cast<uint32_t>(p.rgba[i + 1] >> 3) << 5 | (p.rgba[i + 2] >> 3)];
  long most = 0;
  for (auto& [c, n] : counts) most = std::max(most, n);
  EXPECT_GT(counts.size(), 40u) << "the picture has almost no colours";
  EXPECT_LT(static_cast<double>(most), 0.8 * p.width * p.height) << "one colour covers most of the picture";
}

TEST_F(ScreenshotTest, LevelOneShowsFloorWallsAndCharactersInDistinctColours) {
  const std::string script = "level 1\nframes 30\npress Level Description OK\nframes 10\n";
  const fs::path png = dir_ / "level1.png";
  ASSERT_EQ(RunWindow(script, "", png), 0) << log_;
  const Picture pic = Load(png);
  ASSERT_EQ(pic.width, 540) << log_;
  ASSERT_EQ(pic.height, 960);
  ExpectNotBlank(pic);

  Replay(script);
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const auto w = static_cast<float>(pic.width), h = static_cast<float>(pic.height);
  const render::CameraView view = render::ViewOf(*camera, w, h);
  auto at = [&](Vec3 world) { return render::ProjectToScreen(view, world, w, h).value_or(engine::Vec2{-1, -1}); };

  engine::GameObject* north = engine::FindObjectByName("North Wall");
  ASSERT_NE(north, nullptr);
  const engine::Vec2 wallPoint = at(north->position() + Vec3{0.6f, 1.0f, 0});  // its top, beside any mortar line
  const engine::Vec2 floorPoint = at({-0.58f, 0, -0.58f});                     // an empty cell near the middle
  ASSERT_TRUE(pic.Inside(wallPoint, 4)) << "the north wall is outside the picture";
  ASSERT_TRUE(pic.Inside(floorPoint, 4)) << "the middle of the board is outside the picture";
  const auto wall = pic.Mean(wallPoint.x, wallPoint.y), floor = pic.Mean(floorPoint.x, floorPoint.y);
  EXPECT_GT(Distance(wall, floor), 60) << "wall and floor look alike";

  // Each character standing in the camera's view must stand out from both.
  int seen = 0;
  for (const char* tag : {"player", "enemy"}) {
    engine::GameObject* character = engine::FindWithTag(tag);
    ASSERT_NE(character, nullptr) << tag;
    const engine::Vec2 p = at(character->position() + Vec3{0, 0.62f, 0});
    if (!pic.Inside(p, 6)) continue;
    ++seen;
    const auto c = pic.Mean(p.x, p.y, 2);
    EXPECT_GT(Distance(c, floor), 60) << tag << " looks like the floor";
    EXPECT_GT(Distance(c, wall), 60) << tag << " looks like the wall";
  }
  EXPECT_GT(seen, 0) << "neither character stands inside the camera's view of level 1";
}

TEST_F(ScreenshotTest, UnderXvfbTheSoftwareRendererDrawsWithoutMultisampling) {
  const fs::path png = dir_ / "plain.png";
  ASSERT_EQ(RunWindow("level 1\nframes 2\n", "", png), 0) << log_;
  // Xvfb's GL is Mesa's llvmpipe (or softpipe): every sample would be drawn on the CPU.
  EXPECT_NE(log_.find("is a software renderer: multisampling off"), std::string::npos) << log_;
  ExpectNotBlank(Load(png));
}

// Without a script the window runs its own loop (as ./play starts it): the game opens at its first scene,
// whose services come up (the analytics log's "activate_app"), and --frames ends the loop after that many
// frames (the first one only starts the frame clocks).
TEST_F(ScreenshotTest, TheWindowsOwnLoopOpensTheFirstSceneAndEndsAfterItsFrames) {
  const fs::path data = dir_ / "loop-data", logFile = dir_ / "loop-log.txt";
  const std::string cmd = kWindowServer + std::string(MORVATH_BINARY) + "' --data-dir '" +
                          data.string() + "' --frames 30 --frame-stats >'" + logFile.string() + "' 2>&1";
  const int status = std::system(cmd.c_str());
  std::stringstream log, analytics;
  log << std::ifstream(logFile).rdbuf();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log.str();
  EXPECT_NE(log.str().find("frame-stats: 29 frames"), std::string::npos) << log.str();
  analytics << std::ifstream(data / "analytics.log").rdbuf();
  EXPECT_NE(analytics.str().find("activate_app"), std::string::npos) << "the first scene's services did not start";
}

TEST_F(ScreenshotTest, TheMainMenuIsDrawn) {
  const fs::path png = dir_ / "menu.png";
  ASSERT_EQ(RunWindow("scene MainMenu\nframes 60\n", "", png), 0) << log_;
  ExpectNotBlank(Load(png));
}

// The level tiles' stars are drawn crisp on a landscape window, where they are only some twenty pixels
// across: the drawn pixels follow the star sprite's own shape (each pixel's gold against the share of
// the sprite it covers) closely, with no broken or smeared strokes.
TEST_F(ScreenshotTest, TheLevelTilesStarsAreCrispOnALandscapeWindow) {
  const std::string script = "pref set LevelsUnlocked 2\npref set LevelStars_1 1\nscene MainMenu\nframes 10\n";
  const fs::path png = dir_ / "stars.png";
  ASSERT_EQ(RunWindow(script, "--window 1280x720", png), 0) << log_;
  const Picture pic = Load(png);
  ASSERT_EQ(pic.width, 1280) << log_;
  engine::Input::SetScreenSize({1280, 720});
  Replay(script);
  const render::TextureData sprite = render::BuildTexture("starEmpty");
  for (const char* name : {"Level 1 Stars 2", "Level 1 Stars 3"}) {
    SCOPED_TRACE(name);
    engine::GameObject* star = engine::FindObjectByName(name);
    ASSERT_NE(star, nullptr);
    ASSERT_EQ(star->GetComponent<engine::Image>()->sprite, "starEmpty");
    const engine::Rect r = star->GetComponent<engine::Widget>()->ScreenRect();
    const engine::Vec2 a = engine::ScreenPointFromCanvas({r.x, r.y}, {1280, 720});
    const engine::Vec2 b = engine::ScreenPointFromCanvas({r.x + r.width, r.y + r.height}, {1280, 720});
    ASSERT_GT(b.x - a.x, 15);
    // Each whole pixel inside the star's square: its share of the sprite (box-filtered), and its gold.
    std::vector<double> coverage, gold;
    for (int py = static_cast<int>(std::ceil(a.y)); py + 1 <= static_cast<int>(b.y); ++py)
      for (int px = static_cast<int>(std::ceil(a.x)); px + 1 <= static_cast<int>(b.x); ++px) {
        double sum = 0;
        int n = 0;
        for (float sy = 0.125f; sy < 1; sy += 0.25f)
          for (float sx = 0.125f; sx < 1; sx += 0.25f) {
            const float u = (static_cast<float>(px) + sx - a.x) / (b.x - a.x),
                        v = (static_cast<float>(py) + sy - a.y) / (b.y - a.y);
            const int tx = std::clamp(static_cast<int>(u * static_cast<float>(sprite.width)), 0, sprite.width - 1);
            const int ty = std::clamp(static_cast<int>(v * static_cast<float>(sprite.height)), 0, sprite.height - 1);
            sum +=
                sprite
                    .rgba[(static_cast<size_t>(ty) * static_cast<size_t>(sprite.width) + static_cast<size_t>(tx)) * 4 + 3] /
                255.0;
            ++n;
          }
        coverage.push_back(sum / n);
        const auto c = pic.Mean(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f, 0);
        gold.push_back(c[0] + c[1] - 2.0 * c[2]);  // gold is red and green without blue
      }
    ASSERT_GT(coverage.size(), 200u);
    double mc = 0, mg = 0;
    for (size_t i = 0; i < coverage.size(); ++i) mc += coverage[i], mg += gold[i];
    mc /= static_cast<double>(coverage.size());
    mg /= static_cast<double>(gold.size());
    double cov = 0, vc = 0, vg = 0;
    for (size_t i = 0; i < coverage.size(); ++i) {
      cov += (coverage[i] - mc) * (gold[i] - mg);
      vc += (coverage[i] - mc) * (coverage[i] - mc);
      vg += (gold[i] - mg) * (gold[i] - mg);
    }
    const double correlation = cov / std::sqrt(vc * vg);
    EXPECT_GT(correlation, 0.9) << "the drawn star strays from its shape";
  }
}

TEST_F(ScreenshotTest, FrameStatsOnTheLargestBoardWithEveryEffect) {
  const fs::path png = dir_ / "big.png";
  const std::string levels = std::string(MORVATH_DESKTOP_TEST_DATA_DIR) + "/levels";
  ASSERT_EQ(RunWindow("level 1\nframes 20\npress Level Description OK\nframes 20\n",
                      "--levels-dir '" + levels + "' --all-effects --frames 120 --frame-stats", png),
            0)
      << log_;
  // The numbers are for people (and the README); the test only checks they are reported.
  EXPECT_NE(log_.find("frame-stats:"), std::string::npos) << log_;
  EXPECT_NE(log_.find("median"), std::string::npos);
  EXPECT_NE(log_.find("p99"), std::string::npos);
  ExpectNotBlank(Load(png));
}

TEST_F(ScreenshotTest, ABadScriptLineStopsWithItsNumber) {
  ASSERT_EQ(RunWindow("level 1\nfly away\n", "", dir_ / "none.png"), 2) << log_;
  EXPECT_NE(log_.find("line 2"), std::string::npos) << log_;
  EXPECT_FALSE(fs::exists(dir_ / "none.png"));
}

// Whatever the machine's sound, the log has none of the sound libraries' own lines: with no device only
// the game's one line says so.
TEST_F(ScreenshotTest, TheSoundLibrariesDiagnosticsStayOutOfTheLog) {
  ASSERT_EQ(RunWindow("frames 2\n", "", dir_ / "quiet.png"), 0) << log_;
  EXPECT_EQ(log_.find("ALSA lib"), std::string::npos) << log_;
  EXPECT_EQ(log_.find("AL lib"), std::string::npos) << log_;
  const size_t first = log_.find("runs silently");
  if (first != std::string::npos) {
    EXPECT_EQ(first, log_.rfind("runs silently")) << "said once";
  }
}

}  // namespace
