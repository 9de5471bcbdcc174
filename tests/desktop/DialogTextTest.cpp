// The share dialog's words fit its card at every window size: laid out with the shipped font as the
// renderer lays them out, every glyph of the description and the store link (a long address, broken
// inside the card) lies inside the text's box, and the box inside the card.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frontends/headless/ScriptDriver.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Widget.h"
#include "render/Font.h"
#include "render/SceneRenderer.h"
#include "scenes/Boot.h"
#include "support/GameFixture.h"
#include "support/TemporaryFolder.h"

namespace {

using engine::Vec2;

TEST(DialogTextTest, TheShareDialogsLinkFitsItsCardAtEveryWindowSize) {
  render::Font font;
  ASSERT_FALSE(font.Load(render::FontFile(std::string(MORVATH_ASSETS_DIR))).has_value());
  testing_support::TemporaryFolder data;
  testing_support::FreshGame();
  game::BootOptions boot;
  boot.dataDirectory = data.path();
  boot.seed = 1;
  game::Boot(boot);
  std::ostringstream out;
  game::ScriptDriver driver(game::HeadlessOptions{}, out);
  driver.RunLine("scene MainMenu");
  driver.RunLine("frames 2");
  driver.RunLine("press Share Button");
  driver.RunLine("frames 1");
  engine::GameObject* text = engine::FindObjectByName("SocialDialogText");
  engine::GameObject* card = engine::FindObjectByName("SocialDialogCard");
  ASSERT_NE(text, nullptr) << "the share dialog is open";
  const engine::Text& words = *text->GetComponent<engine::Text>();
  ASSERT_NE(words.text().find("https://"), std::string::npos) << words.text();
  for (const Vec2 window :
       {Vec2{540, 960}, Vec2{1080, 1920}, Vec2{390, 844}, Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{844, 390}}) {
    SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
    engine::Input::SetScreenSize(window);
    driver.Frame();
    const float scale = engine::FitCanvas(window).scale;
    const engine::Rect box = text->GetComponent<engine::Widget>()->ScreenRect();
    const engine::Rect cardRect = card->GetComponent<engine::Widget>()->ScreenRect();
    EXPECT_GE(box.x, cardRect.x);
    EXPECT_LE(box.x + box.width, cardRect.x + cardRect.width);
    EXPECT_GE(cardRect.x * scale, -0.5f);
    EXPECT_LE((cardRect.x + cardRect.width) * scale, window.x + 0.5f);
    const float w = box.width * scale, h = box.height * scale;
    const render::TextBlock block = render::LayoutText(font, words.Runs(), static_cast<float>(words.fontSize) * scale, w, h,
                                                       words.alignment, words.color);
    ASSERT_FALSE(block.quads.empty());
    EXPECT_LE(block.height, h) << "the lines overflow the box";
    for (const render::GlyphQuad& q : block.quads) {
      EXPECT_GE(q.x0, -0.5f);
      EXPECT_LE(q.x1, w + 0.5f);
    }
  }
  engine::Input::SetScreenSize({540, 960});
  engine::Engine::Reset();
}

}  // namespace
