// No half-built frame: every frame the renderer draws from the start of the game through the title card
// to the menu, into a level and through its restart shows either a loading cover or a finished scene —
// its layout for the window's orientation applied, its board's camera framed for the window, the menu's
// level tiles in the colours of the levels reached, the level's board built and its moves shown. Checked
// at the engine's render hook, where the front ends draw, upright and on a landscape window.
#include <set>
#include <string>

#include "core/PreferenceManager.h"
#include "platform/widgets/Image.h"
#include "scenes/BoardCamera.h"
#include "scenes/InterfaceStyle.h"
#include "scenes/OrientationLayout.h"
#include "scenes/TurnFixture.h"
#include "ui/UIManager.h"

namespace game {
namespace {

class FirstFrameTest : public TurnFixture {
 protected:
  void SetUp() override {
    TurnFixture::SetUp();
    AssetPaths::SetLevelsDirectory({});
  }
  void TearDown() override {
    engine::Engine::SetRenderHook({});
    engine::Input::SetScreenSize({540, 960});
    TurnFixture::TearDown();
  }

  // What the frame being drawn shows; a failure names the frame and what is not finished.
  void Inspect() {
    ++drawn_;
    const std::string scene = engine::SceneManager::activeSceneName();
    if (scene.empty()) {
      // The window's very first frame, before the first scene is switched in at its end: nothing but the
      // clear colour.
      EXPECT_EQ(drawn_, 1) << "a frame with no scene after the first";
      ++empty_;
      return;
    }
    scenes_.insert(scene);
    SCOPED_TRACE("frame " + std::to_string(drawn_) + " of " + scene);
    if (engine::GameObject* cover = engine::FindObjectByName("Loading Screen"); cover && cover->activeInHierarchy()) {
      ++covered_;
      return;
    }
    const engine::Vec2 screen = engine::Input::screenSize();
    for (authoring::OrientationLayout* layout : engine::FindObjectsOfType<authoring::OrientationLayout>()) {
      EXPECT_TRUE(layout->applied()) << "the layout is not applied yet";
      EXPECT_EQ(layout->landscape(), engine::LandscapeCanvas()) << "the layout of the other orientation";
    }
    for (BoardCamera* camera : engine::FindObjectsOfType<BoardCamera>())
      EXPECT_TRUE(camera->FramedFor(screen)) << "the board unframed";
    if (scene == "MainMenu") {
      const int unlocked = PreferenceManager::GetUnlockedLevels();
      for (int level = 1; level <= 35; ++level) {
        auto* tile = engine::FindObjectByName("Level " + std::to_string(level));
        ASSERT_NE(tile, nullptr);
        const engine::Color c = tile->GetComponent<engine::Image>()->color;
        EXPECT_EQ(c.r == authoring::kPrimaryFace.r && c.g == authoring::kPrimaryFace.g, level == unlocked)
            << "level " << level;
        EXPECT_EQ(tile->FindChild("Locked")->activeSelf(), level > unlocked) << "level " << level;
      }
    } else if (scene == "GamePlay") {
      EXPECT_FALSE(Board().tiles.empty()) << "no board";
      EXPECT_FALSE(engine::FindObjectOfType<UIManager>()->moves->PlainText().empty()) << "no moves shown";
    } else if (scene == "Splash") {
      EXPECT_NE(engine::FindObjectByName("Splash Title"), nullptr);
    }
    ++finished_;
  }

  int drawn_ = 0, covered_ = 0, finished_ = 0, empty_ = 0;
  std::set<std::string> scenes_;
};

TEST_F(FirstFrameTest, EveryFrameOfStartUpAndOfALevelLoadIsACoverOrAFinishedScene) {
  for (const engine::Vec2 window : {engine::Vec2{540, 960}, engine::Vec2{1280, 720}}) {
    SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
    drawn_ = covered_ = finished_ = empty_ = 0;
    scenes_.clear();
    engine::Input::SetScreenSize(window);
    Run("pref set LevelsUnlocked 3");
    engine::Engine::SetRenderHook([this] { Inspect(); });
    Run("scene Splash");
    Run("wait-real 1.7");
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    Frames(3);
    Run("press Play Button");
    for (int i = 0; i < 40 && engine::SceneManager::activeSceneName() != "GamePlay"; ++i) Frames(1);
    Frames(3);
    Run("press Restart Button");
    Run("wait 1.5");
    Frames(3);
    engine::Engine::SetRenderHook({});
    EXPECT_EQ(scenes_, (std::set<std::string>{"Splash", "MainMenu", "GamePlay"}));
    EXPECT_GT(covered_, 2) << "the loading covers were drawn";
    EXPECT_GT(finished_, 90);
    EXPECT_EQ(drawn_, empty_ + covered_ + finished_);
  }
}

}  // namespace
}  // namespace game
