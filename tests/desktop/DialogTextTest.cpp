// The share dialog's words fit its card at every window size: laid out with the shipped font as the
// renderer lays them out, every glyph of the description and the store link (a long address, broken
// inside the card) lies inside the text's box, and the box inside the card. And every character of every
// text the game shows is one the font atlas holds (none is drawn as '?').
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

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
#include "support/BootedGame.h"
#include "support/TemporaryFolder.h"

namespace {

using engine::Vec2;

TEST(DialogTextTest, TheShareDialogsLinkFitsItsCardAtEveryWindowSize) {
  render::Font font;
  ASSERT_FALSE(font.Load(render::FontFile(std::string(MORVATH_ASSETS_DIR))).has_value());
  testing_support::BootedGame booted;
  game::ScriptDriver& driver = booted.driver;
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

// The menu, level 1 with its introduction, its tutorial after a wrong swipe, the freeze offer, the
// complete screen and every other level with its description: every text of each, shown or hidden, has
// only characters the atlas holds.
TEST(DialogTextTest, EveryCharacterOfTheGamesTextsIsInTheFontAtlas) {
  render::Font font;
  ASSERT_FALSE(font.Load(render::FontFile(std::string(MORVATH_ASSETS_DIR))).has_value());
  const render::FontBake& bake = font.bakes().front();
  testing_support::BootedGame booted;
  game::ScriptDriver& driver = booted.driver;
  std::vector<std::pair<std::string, std::vector<std::string>>> screens = {
      {"the menu", {"scene MainMenu", "frames 2"}},
      {"level 1's introduction", {"level 1", "frames 2"}},
      {"level 1's tutorial after a wrong swipe", {"press Level Description OK", "swipe right", "settle", "frames 2"}},
      {"the freeze offer", {"press Freeze Button", "frames 2"}},
      {"the complete screen",
       {"press Rescue Offer Close", "level 1", "press Level Description OK", "swipe up", "settle", "swipe right", "settle",
        "wait 3"}},
  };
  for (int level = 2; level <= 35; ++level)
    screens.push_back({"level " + std::to_string(level), {"level " + std::to_string(level), "frames 2"}});
  size_t checked = 0;
  for (const auto& [screen, lines] : screens) {
    SCOPED_TRACE(screen);
    for (const std::string& line : lines) driver.RunLine(line);
    for (const engine::Text* text : engine::FindObjectsOfType<engine::Text>(true)) {
      for (const uint32_t c : render::DecodeUtf8(text->PlainText())) {
        if (c == '\n') continue;
        EXPECT_EQ(bake.glyphs.count(c), 1u)
            << "U+" << std::hex << c << " in " << text->gameObject()->name() << ": \"" << text->PlainText() << "\"";
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 20000u);  // every screen above was reached
  engine::Engine::Reset();
}

}  // namespace
