// The moments that make play read, on the real gameplay scene with the shipped levels: the "-1" of a
// spent move stays readable over its whole life, the complete screen's stars pop in one by one, a
// solution playback shows its path and says which swipe it is on, and a catch lands with a flash, a shake
// and a thud.
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "moves/LevelSolution.h"
#include "platform/presentation/Camera.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Widget.h"
#include "scenes/InterfaceAuthoring.h"
#include "scenes/SceneAuthoring.h"
#include "scenes/TurnFixture.h"
#include "ui/SolutionGuide.h"
#include "ui/StarReveal.h"
#include "ui/UIManager.h"

namespace game {
namespace {

using engine::Color;

float Channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Color c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }
float Contrast(Color a, Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f &&
         inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

class MomentsTest : public TurnFixture {
 protected:
  void SetUp() override {
    TurnFixture::SetUp();
    AssetPaths::SetLevelsDirectory({});  // the shipped levels
  }
  void TearDown() override {
    engine::Input::SetScreenSize({540, 960});
    TurnFixture::TearDown();
  }
  static UIManager& Ui() { return *engine::FindObjectOfType<UIManager>(); }
  static engine::Rect RectOf(const char* name) {
    return engine::FindObjectByName(name, true)->GetComponent<engine::Widget>()->ScreenRect();
  }
};

// Full strength for 0.6 s of real time, then a fade; its glyph box always on the dark bar (upright) or
// column (landscape) it starts on, where its colour stands at 4.5 : 1 or more.
TEST_F(MomentsTest, TheDeductionLabelIsReadableOverItsWholeLife) {
  for (const engine::Vec2 window : {engine::Vec2{540, 960}, engine::Vec2{1280, 720}}) {
    SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
    engine::Input::SetScreenSize(window);
    Level(1);
    Run("press Level Description OK");
    Frames(1);
    const bool landscape = window.x > window.y;
    engine::GameObject* label = Ui().moveAnimator.Get();
    const auto* text = label->GetComponent<engine::Text>();
    EXPECT_GE(Contrast(text->color, authoring::kBarColor), 4.5f);
    Run("swipe up");
    ASSERT_TRUE(label->activeSelf());
    int frames = 0, fullFrames = 0;
    while (label->activeSelf() && frames < 200) {
      const float opacity = label->GetComponent<engine::Widget>()->EffectiveOpacity();
      if (opacity >= 1 && fullFrames == frames) ++fullFrames;
      EXPECT_TRUE(Inside(label->GetComponent<engine::Widget>()->ScreenRect(), RectOf(landscape ? "Left Column" : "Top Bar")))
          << "frame " << frames << ": the label leaves its dark bar";
      Frames(1);
      ++frames;
    }
    EXPECT_GE(fullFrames, 36) << "full strength for 0.6 s (frames of 1/60 s)";
    EXPECT_LT(frames, 200) << "and then it goes";
  }
}

TEST_F(MomentsTest, TheCompleteScreensStarsPopInOneByOne) {
  struct Case {
    const char* play;
    int stars;
  };
  for (const Case& c : {Case{"swipe up\nsettle\nswipe right\nsettle", 3},
                        Case{"swipe right\nsettle\npress Undo Button\nsettle\nswipe up\nsettle\nswipe right\nsettle", 2}}) {
    SCOPED_TRACE(c.stars);
    Level(1);
    Run("press Level Description OK");
    for (size_t at = 0, next; at < std::string(c.play).size(); at = next + 1) {
      next = std::string(c.play).find('\n', at);
      if (next == std::string::npos) next = std::string(c.play).size();
      Run(std::string(c.play).substr(at, next - at));
    }
    Wait(8.2);
    ASSERT_TRUE(Shown("Level Complete"));
    const auto* reveal = engine::FindObjectOfType<StarReveal>();
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(reveal->earned(), c.stars);
    ASSERT_EQ(reveal->stars.size(), 3u);
    // The stars' words stay for the record, unseen.
    EXPECT_EQ(engine::FindObjectByName("Level Complete Stars")->GetComponent<engine::Widget>()->EffectiveOpacity(), 0);
    std::vector<float> first;
    for (const auto& star : reveal->stars) first.push_back(star->gameObject()->localScale().x);
    for (size_t k = 0; k < 3; ++k) {
      const bool filled = static_cast<int>(k) < c.stars;
      EXPECT_EQ(reveal->stars[k]->sprite, filled ? "starFull" : "starEmpty") << k;
      EXPECT_LT(first[k], filled ? 0.5f : 1.01f) << "a filled star starts small: " << k;
    }
    // One after another: the first has grown while the last earned is still small.
    Run("wait-real 0.45");
    EXPECT_GT(reveal->stars[0]->gameObject()->localScale().x, 0.5f);
    if (c.stars == 3) {
      EXPECT_LT(reveal->stars[2]->gameObject()->localScale().x, 0.2f);
    }
    Run("wait-real 1.5");
    for (const auto& star : reveal->stars) EXPECT_NEAR(star->gameObject()->localScale().x, 1, 0.01f);
  }
}

TEST_F(MomentsTest, ASolutionPlaybackShowsItsPathAndWhichSwipeItIsOn) {
  Level(5);
  Frames(2);
  Run("solution");
  Frames(2);
  const auto* solution = engine::FindObjectOfType<LevelSolution>();
  const auto* guide = engine::FindObjectOfType<SolutionGuide>();
  ASSERT_NE(guide, nullptr);
  const int legs = static_cast<int>(solution->waypointCount());
  ASSERT_GT(legs, 1);
  EXPECT_TRUE(Shown("Solution Caption"));
  EXPECT_EQ(TextOf("Solution Caption Text"), SolutionGuide::CaptionFor(0, legs));
  // The path: a ring where each leg ends and dots between, on the floor along the legs.
  const std::vector<engine::Vec3> marks = guide->MarkPositions();
  EXPECT_GT(static_cast<int>(marks.size()), legs);
  for (const engine::Vec3& m : marks) {
    EXPECT_NEAR(m.y, 0.05f, 0.01f);
    EXPECT_LT(OffCentre(m), 0.55f * Board().nodeSpacing) << "a mark between two cells";
  }
  Wait(5.2);
  EXPECT_EQ(solution->phase(), LevelSolution::Phase::walking);
  EXPECT_EQ(TextOf("Solution Caption Text"), SolutionGuide::CaptionFor(1, legs));
  EXPECT_FALSE(Shown("HUD Buttons")) << "the playback hides the HUD's buttons, not its words";
  for (int i = 0; i < 3000 && solution->phase() != LevelSolution::Phase::idle; ++i) Frames(1);
  ASSERT_EQ(solution->phase(), LevelSolution::Phase::idle);
  Frames(1);
  EXPECT_FALSE(Shown("Solution Caption"));
  EXPECT_TRUE(guide->MarkPositions().empty());
}

TEST_F(MomentsTest, ACatchLandsWithAFlashAShakeAndAThud) {
  PreferenceManager::SetSolutionTutorialStatus();  // not the first catch, which teaches instead
  AssetPaths::SetLevelsDirectory(MORVATH_TEST_DATA_DIR "/pinned");  // level 7 as pinned: a swipe up is caught
  Level(7);
  Frames(2);
  Print();  // the clips started so far
  Run("swipe up");
  Run("settle");
  ASSERT_EQ(Hero().outcome(), rules::Outcome::caught);
  Wait(0.5);  // the pounce lands
  EXPECT_TRUE(Shown("Catch Flash"));
  const nlohmann::json state = Print();
  bool thud = false;
  for (const auto& clip : state["audio"]["clips"]) thud = thud || clip["clip"] == "catch";
  EXPECT_TRUE(thud) << state["audio"].dump();
  // The camera shakes off its place, then settles back.
  engine::GameObject* camera = engine::Camera::Main()->gameObject();
  std::vector<engine::Vec3> seen;
  for (int i = 0; i < 12; ++i) {
    Frames(1);
    seen.push_back(camera->position());
  }
  float spread = 0;
  for (const engine::Vec3& p : seen) spread = std::max(spread, engine::Vec3::Distance(p, seen.front()));
  EXPECT_GT(spread, 0.02f);
  Run("wait-real 0.6");
  EXPECT_FALSE(Shown("Catch Flash"));
  const engine::Vec3 rest = camera->position();
  Frames(2);
  EXPECT_LT(engine::Vec3::Distance(camera->position(), rest), 1e-4f) << "still again";
}

}  // namespace
}  // namespace game
