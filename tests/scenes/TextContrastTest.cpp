// Every text of the gameplay interface and the main menu is readable: its colour (each coloured run of
// it, so the moves display's green too) against what lies behind it has a contrast of at least 4.5 : 1,
// the readability rule for normal text. What lies behind is worked out as the renderer paints it: the
// images drawn before the text whose rectangle holds the text's middle (and that paint it: a face or a
// card, not an outline, a glow or an icon), blended over the world — taken
// both as the camera's background and as the board's lightest floor, whichever is worse. Each panel of
// the scenes is opened in turn, so that texts of hidden panels are measured too.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/presentation/Camera.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Widget.h"
#include "scenes/TurnFixture.h"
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
Color Over(Color top, float alpha, Color below) {
  return {top.r * alpha + below.r * (1 - alpha), top.g * alpha + below.g * (1 - alpha), top.b * alpha + below.b * (1 - alpha), 1};
}

class TextContrastTest : public TurnFixture {
 protected:
  // Whether an image paints the middle of its rectangle: a plain one, a face or card, a disc; not an
  // outline, a glow or an icon.
  static bool CoversItsMiddle(const engine::Image& image) {
    for (const char* solid : {"", "white", "panel", "rounded", "circle"})
      if (image.sprite == solid) return true;
    return false;
  }

  // The worst contrast of any text on screen now; `where` names it.
  static float WorstOnScreen(std::string& where, bool boardBehind) {
    const std::vector<engine::Widget*> order = engine::WidgetDrawOrder();
    const engine::Camera* camera = engine::Camera::Main();
    std::vector<Color> worlds{camera ? camera->clearColor : Color{0, 0, 0, 1}};
    if (boardBehind) worlds.push_back(Color{0.93f, 0.9f, 0.82f, 1});
    float worst = 100;
    for (size_t i = 0; i < order.size(); ++i) {
      auto* text = order[i]->gameObject()->GetComponent<engine::Text>();
      if (!text || !text->enabled() || text->PlainText().empty() || order[i]->EffectiveOpacity() < 0.01f) continue;
      const engine::Rect r = order[i]->ScreenRect();
      const engine::Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
      for (const Color world : worlds) {
        Color behind = world;
        for (size_t j = 0; j < i; ++j) {
          auto* image = order[j]->gameObject()->GetComponent<engine::Image>();
          if (!image || !image->enabled() || !CoversItsMiddle(*image) || !order[j]->ScreenRect().Contains(middle)) continue;
          behind = Over(image->color, image->color.a * order[j]->EffectiveOpacity(), behind);
        }
        for (const engine::TextRun& run : text->Runs()) {
          if (run.text.find_first_not_of(" \n") == std::string::npos) continue;
          const float c = Contrast(run.color.value_or(text->color), behind);
          if (c < worst) {
            worst = c;
            where = order[i]->gameObject()->name() + " \"" + run.text + "\"";
          }
        }
      }
    }
    return worst;
  }

  // Opens each panel under the canvas in turn, over what is already shown, and measures.
  // `boardBehind`: the board may lie behind any text (the gameplay scene); else only the background
  // does (the menu frames its board clear of its texts).
  static void ExpectEveryPanelReadable(bool boardBehind) {
    engine::GameObject* canvas = engine::FindObjectByName("Canvas", true);
    ASSERT_NE(canvas, nullptr);
    std::vector<engine::GameObject*> panels;
    for (engine::GameObject* child : canvas->children()) panels.push_back(child);
    std::vector<bool> wasActive;
    for (engine::GameObject* p : panels) wasActive.push_back(p->activeSelf());
    for (size_t k = 0; k < panels.size(); ++k) {
      for (size_t m = 0; m < panels.size(); ++m) panels[m]->SetActive(m == k || wasActive[m]);
      std::string where;
      const float worst = WorstOnScreen(where, boardBehind);
      EXPECT_GE(worst, 4.5f) << "with " << panels[k]->name() << " open: " << where;
    }
    for (size_t m = 0; m < panels.size(); ++m) panels[m]->SetActive(wasActive[m]);
  }
};

TEST_F(TextContrastTest, EveryTextOfTheGameplayInterfaceIsReadable) {
  AssetPaths::SetLevelsDirectory({});
  Level(2);
  Frames(2);
  ExpectEveryPanelReadable(true);
  // The countdown's last seconds are painted pure red.
  engine::FindObjectOfType<UIManager>()->timer->color = Color{1, 0, 0, 1};
  ExpectEveryPanelReadable(true);
}

TEST_F(TextContrastTest, EveryTextOfTheMainMenuIsReadable) {
  Run("pref set LevelsUnlocked 4");
  Run("pref set LevelStars_2 2");  // a completed tile with its stars
  Run("scene MainMenu");
  Frames(2);
  ExpectEveryPanelReadable(false);
}

// The share and log-in dialogs (on the scene that survives loads, over everything): their titles, their
// words and link and both buttons' captions.
TEST_F(TextContrastTest, EveryTextOfTheShareAndLogInDialogsIsReadable) {
  for (const char* open : {"Share Button", "Login Button"}) {
    SCOPED_TRACE(open);
    Run("scene MainMenu");
    Frames(2);
    Run(std::string("press ") + open);
    Frames(1);
    ASSERT_NE(engine::FindObjectByName("SocialDialog"), nullptr);
    std::string where;
    EXPECT_GE(WorstOnScreen(where, false), 4.5f) << where;
    Run("press SocialDialogCancel");
    Frames(2);
  }
}

}  // namespace
}  // namespace game
