// The screens a player meets, on the real menu and gameplay scenes: every settings switch says what it
// switches and shows its picture, a card takes every press behind it, the settings stand in one narrow
// column on a landscape window, the keys reach a panel's main choice in one press (and never YES on the
// exit question), Escape closes level 1's introduction, level 1's tutorial follows where the hero rests,
// and every tap target and text is large enough on the phones the game is played on.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Widget.h"
#include "scenes/InterfaceStyle.h"
#include "scenes/TurnFixture.h"
#include "ui/FocusNavigator.h"
#include "ui/SwipeTutorialGuide.h"
#include "ui/UIManager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;

class ScreensTest : public TurnFixture {
 protected:
  void SetUp() override {
    TurnFixture::SetUp();
    AssetPaths::SetLevelsDirectory({});  // the shipped levels
  }
  void TearDown() override {
    engine::Input::SetScreenSize({540, 960});
    TurnFixture::TearDown();
  }
  static bool Reachable(const std::string& name) { return ReachableButton(engine::FindObjectByName(name)) != nullptr; }
  static engine::Rect RectOf(const std::string& name) {
    GameObject* o = engine::FindObjectByName(name, true);
    return o ? o->GetComponent<engine::Widget>()->ScreenRect() : engine::Rect{};
  }
  // Canvas units to the window's pixels (CSS pixels, on a page of that size).
  static float PixelsPerUnit() {
    const Vec2 screen = engine::Input::screenSize();
    return screen.y / engine::CanvasExtent(screen).y;
  }
  static bool Under(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
      if (o == root) return true;
    return false;
  }
  static FocusNavigator& Navigator() { return *engine::FindObjectOfType<FocusNavigator>(); }
  void Key(const char* name) {
    Run(std::string("key down ") + name);
    Run(std::string("key up ") + name);
  }
};

TEST_F(ScreensTest, EverySettingsSwitchSaysWhatItSwitchesAndShowsItsPicture) {
  Run("scene MainMenu");
  Frames(2);
  Run("press Settings Button");
  struct Case {
    const char* name;
    const char* caption;
    const char* onPicture;
    const char* offPicture;
  };
  for (const Case& c :
       {Case{"Sound Switch", "SOUND", "soundOn", "soundOff"}, Case{"Music Switch", "MUSIC", "musicOn", "musicOff"},
        Case{"Dead End Switch", "DEAD-END WARNING", nullptr, nullptr},
        Case{"Preview Switch", "AIM PREVIEW", nullptr, nullptr}}) {
    SCOPED_TRACE(c.name);
    auto* button = engine::FindObjectByName(c.name)->GetComponent<engine::Button>();
    ASSERT_TRUE(Reachable(c.name));
    engine::Text* caption = authoring::CaptionOf(button);
    ASSERT_NE(caption, nullptr) << "a switch without words";
    EXPECT_EQ(caption->text(), std::string(c.caption) + ": ON");
    if (c.onPicture) {
      EXPECT_EQ(authoring::IconOf(button)->sprite, c.onPicture);
    }
    Run(std::string("press ") + c.name);
    Frames(1);
    EXPECT_EQ(caption->text(), std::string(c.caption) + ": OFF");
    if (c.offPicture) {
      EXPECT_EQ(authoring::IconOf(button)->sprite, c.offPicture);
    }
  }
  EXPECT_EQ(PreferenceManager::GetDeadEndWarning(), 0);
  EXPECT_EQ(PreferenceManager::GetAimPreview(), 0);
}

TEST_F(ScreensTest, TheMenusCardsTakeEveryPressBehindThem) {
  Run("scene MainMenu");
  Frames(2);
  struct Case {
    const char* open;
    const char* panel;
  };
  for (const Case& c : {Case{"Settings Button", "Settings Screen"}, Case{"Exit Button", "Exit Confirmation"}}) {
    SCOPED_TRACE(c.panel);
    Run(std::string("press ") + c.open);
    GameObject* panel = engine::FindObjectByName(c.panel);
    ASSERT_NE(panel, nullptr);
    int reachableOnIt = 0;
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
      const bool onPanel = Under(b->gameObject(), panel);
      if (onPanel) {
        reachableOnIt += ReachableButton(b->gameObject()) != nullptr;
      } else {
        EXPECT_EQ(ReachableButton(b->gameObject()), nullptr)
            << b->gameObject()->name() << " takes presses through " << c.panel;
      }
    }
    EXPECT_GE(reachableOnIt, 2);
  }
}

// On a landscape window the settings are one centred column: no wider than 600 pixels on a 1280 × 720
// window, and (since the canvas is the window's height) no wider than three quarters of the height on any.
TEST_F(ScreensTest, OnALandscapeWindowTheSettingsAreANarrowCentredColumn) {
  Run("scene MainMenu");
  Frames(2);
  Run("press Settings Button");
  for (const Vec2 window : {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{844, 390}}) {
    SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
    engine::Input::SetScreenSize(window);
    Frames(1);
    const float k = PixelsPerUnit();
    const engine::Rect card = RectOf("Settings Screen Card");
    if (window.x == 1280) {
      EXPECT_LE(card.width * k, 600);
    }
    EXPECT_LE(card.width * k, 0.75f * window.y);
    EXPECT_NEAR((card.x + card.width / 2) * k, window.x / 2, 1);
    EXPECT_GE(card.y, 0);
    EXPECT_LE((card.y + card.height) * k, window.y);
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
      if (!Under(b->gameObject(), engine::FindObjectByName("Settings Screen Card"))) continue;
      const engine::Rect r = b->gameObject()->GetComponent<engine::Widget>()->ScreenRect();
      EXPECT_GE(r.x, card.x) << b->gameObject()->name();
      EXPECT_LE(r.x + r.width, card.x + card.width) << b->gameObject()->name();
    }
  }
}

TEST_F(ScreensTest, TheExitQuestionFocusesNoAndEnterWithNothingFocusedPressesNo) {
  Run("scene MainMenu");
  Frames(2);
  // With the keys: the focus goes to NO when the question opens.
  Run("press Settings Button");
  Key("tab");
  ASSERT_NE(Navigator().focused(), nullptr);
  Run("press Exit Button");
  Frames(1);
  ASSERT_TRUE(Shown("Exit Confirmation"));
  ASSERT_NE(Navigator().focused(), nullptr);
  EXPECT_EQ(Navigator().focused()->gameObject()->name(), "Exit No");
  Key("enter");
  EXPECT_FALSE(Shown("Exit Confirmation"));
  EXPECT_FALSE(engine::Application::QuitRequested());

  // Without: one Enter answers NO.
  Run("scene MainMenu");
  Frames(2);
  Run("press Settings Button");
  Run("press Exit Button");
  ASSERT_EQ(Navigator().focused(), nullptr);
  Key("enter");
  EXPECT_FALSE(Shown("Exit Confirmation"));
  EXPECT_FALSE(engine::Application::QuitRequested());
}

TEST_F(ScreensTest, OneEnterOrEscapeClosesLevelOnesIntroduction) {
  for (const char* key : {"enter", "escape"}) {
    SCOPED_TRACE(key);
    Level(1);
    Frames(2);
    ASSERT_TRUE(Shown("Level Description"));
    Key(key);
    Frames(1);
    EXPECT_FALSE(Shown("Level Description"));
    EXPECT_TRUE(Shown("Swipe Tutorial 1")) << "as OK does";
    EXPECT_FALSE(Shown("Pause Screen")) << "Escape does not also pause";
    EXPECT_EQ(engine::Time::timeScale(), Constants::GAME_SPEED);
  }
}

// Level 1's banner: "Undo to try again" off the tutorial's line (naming the key once keys are used), the
// first step's words again after an undo back to the start, the second step's on the marker.
TEST_F(ScreensTest, LevelOnesTutorialFollowsWhereTheHeroRests) {
  struct Step {
    const char* line;
    engine::GridIndex cell;
    const char* shows;
    const char* words;  // the first step's banner, when it shows
  };
  const Step steps[] = {
      {"swipe right", {5, 0}, "Swipe Tutorial 1", SwipeTutorialGuide::kOffTheLine},
      {"press Undo Button", {0, 0}, "Swipe Tutorial 1", "Swipe up to run to the blue ring"},
      {"swipe up", {0, 5}, "Swipe Tutorial 2", nullptr},
      {"press Undo Button", {0, 0}, "Swipe Tutorial 1", "Swipe up to run to the blue ring"},
      {"key down right", {5, 0}, "Swipe Tutorial 1", SwipeTutorialGuide::kOffTheLineKeys},
  };
  Level(1);
  Run("press Level Description OK");
  for (const Step& s : steps) {
    SCOPED_TRACE(s.line);
    Run(s.line);
    if (std::string(s.line) == "key down right") Run("key up right");
    Run("settle");
    Frames(2);
    ASSERT_EQ(HeroCell(), s.cell);
    EXPECT_TRUE(Shown(s.shows));
    EXPECT_EQ(Shown("Swipe Tutorial 1") + Shown("Swipe Tutorial 2"), 1) << "one step at a time";
    if (s.words) {
      EXPECT_EQ(TextOf("Swipe Tutorial 1 Banner Text"), s.words);
      EXPECT_EQ(Shown("Swipe Tutorial 1 Footprints"), std::string(s.words).rfind("Undo", 0) != 0) << "no trail off the line";
    }
  }
}

// What a button draws: its face, the raised edge under it and its advert badge, in canvas units.
engine::Rect DrawnRect(const engine::Button& b) {
  engine::Rect r = b.gameObject()->GetComponent<engine::Widget>()->ScreenRect();
  if (auto* face = b.gameObject()->GetComponent<engine::Image>()) {
    r.y -= face->depth;
    r.height += face->depth;
  }
  GameObject* badge = b.gameObject()->FindChild(b.gameObject()->name() + " Advert");
  if (badge && badge->activeInHierarchy()) {
    const engine::Rect m = badge->GetComponent<engine::Widget>()->ScreenRect();
    const float x0 = std::min(r.x, m.x), y0 = std::min(r.y, m.y);
    r = {x0, y0, std::max(r.x + r.width, m.x + m.width) - x0, std::max(r.y + r.height, m.y + m.height) - y0};
  }
  return r;
}

// The buttons a player sees never touch: with their raised edges and advert badges, any two stand at
// least a few units apart, and each lies inside the window — the HUD with its tutorial, a rescue offer,
// the pause card and the complete screen, upright and on the side; and upright the HUD's captions
// (MOVES, TIME) stand on one line.
TEST_F(ScreensTest, ButtonsWithTheirEdgesAndBadgesKeepClearOfEachOther) {
  constexpr float kGap = 4;  // canvas units: the landscape column's top row stands this close
  const Vec2 windows[] = {{540, 960}, {390, 844}, {1080, 1920}, {1280, 720}, {844, 390}, {1920, 1080}};
  int pairs = 0;
  auto check = [&](const std::string& where) {
    for (const Vec2 window : windows) {
      engine::Input::SetScreenSize(window);
      Frames(1);
      SCOPED_TRACE(where + " at " + std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
      const Vec2 canvas = engine::CurrentCanvasExtent();
      std::vector<engine::Button*> shown;
      for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
        if (!ReachableButton(b->gameObject())) continue;
        const engine::Rect r = DrawnRect(*b);
        if (r.width * r.height >= 0.8f * canvas.x * canvas.y) continue;  // a backing
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= canvas.x && r.y + r.height <= canvas.y)
            << b->gameObject()->name() << " reaches out of the window";
        shown.push_back(b);
      }
      for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
          const engine::Rect a = DrawnRect(*shown[i]), c = DrawnRect(*shown[j]);
          const float apartX = std::max(c.x - (a.x + a.width), a.x - (c.x + c.width));
          const float apartY = std::max(c.y - (a.y + a.height), a.y - (c.y + c.height));
          EXPECT_GE(std::max(apartX, apartY), kGap)
              << shown[i]->gameObject()->name() << " and " << shown[j]->gameObject()->name() << " touch";
          ++pairs;
        }
      if (window.y > window.x && Shown("Moves Caption")) {
        const engine::Rect moves = RectOf("Moves Caption"), time = RectOf("Timer Caption");
        EXPECT_NEAR(moves.y + moves.height / 2, time.y + time.height / 2, 0.5f);
      }
    }
    engine::Input::SetScreenSize({540, 960});
    Frames(1);
  };
  Level(1);
  Frames(2);
  Run("press Level Description OK");
  Frames(2);
  check("level 1's tutorial");
  Run("press Freeze Button");
  check("the freeze offer");
  Run("press Rescue Offer Close");
  Run("press Pause Button");
  check("the pause card");
  Run("press Pause Resume");
  Swipe("up");
  Swipe("right");
  Wait(8.2);
  ASSERT_TRUE(Shown("Level Complete"));
  check("the complete screen");
  EXPECT_GT(pairs, 200) << "the pairs measured, over every window and screen";
}

// Every tap target at least 44 CSS pixels on both sides, and every HUD text at least 12, on phones held
// upright and on their side, and every button caption at least 16 pixels on a 1280 × 720 window: the
// menu, and the gameplay scene with each of its panels open in turn.
TEST_F(ScreensTest, TapTargetsAndTextsAreLargeEnoughOnPhonesUprightAndOnTheirSide) {
  struct Page {
    Vec2 size;
    float minTap, minText, minCaption;
  };
  const Page pages[] = {{{390, 844}, 44, 12, 12},
                        {{360, 740}, 44, 12, 12},
                        {{844, 390}, 44, 12, 12},
                        {{740, 360}, 44, 12, 12},
                        {{1280, 720}, 44, 12, 16}};
  int checked = 0;
  auto check = [&](const std::string& where) {
    for (const Page& page : pages) {
      engine::Input::SetScreenSize(page.size);
      Frames(1);
      const float k = PixelsPerUnit();
      SCOPED_TRACE(where + " at " + std::to_string(int(page.size.x)) + "x" + std::to_string(int(page.size.y)));
      for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
        if (!ReachableButton(b->gameObject())) continue;
        const engine::Rect r = b->gameObject()->GetComponent<engine::Widget>()->ScreenRect();
        if (r.width * r.height >= 0.8f * engine::CurrentCanvasExtent().x * engine::CurrentCanvasExtent().y)
          continue;  // a backing
        EXPECT_GE(r.width * k, page.minTap - 0.01f) << b->gameObject()->name();
        EXPECT_GE(r.height * k, page.minTap - 0.01f) << b->gameObject()->name();
        if (engine::Text* caption = authoring::CaptionOf(b)) {
          EXPECT_GE(static_cast<float>(caption->fontSize) * k, page.minCaption - 0.01f) << b->gameObject()->name();
        }
        ++checked;
      }
      for (engine::Text* t : engine::FindObjectsOfType<engine::Text>()) {
        if (t->PlainText().empty() || t->gameObject()->GetComponent<engine::Widget>()->EffectiveOpacity() <= 0) continue;
        EXPECT_GE(static_cast<float>(t->fontSize) * k, page.minText - 0.01f) << t->gameObject()->name();
      }
    }
    engine::Input::SetScreenSize({540, 960});
    Frames(1);
  };
  Run("pref set LevelsUnlocked 3");
  Run("pref set LevelStars_1 2");
  Run("scene MainMenu");
  Frames(2);
  check("the menu");
  Run("press Settings Button");
  check("the settings");
  Run("press Exit Button");
  check("the exit question");

  Level(2);
  Frames(2);
  Run("press Moves Hint OK");  // the HUD itself, then each panel over it
  GameObject* canvas = engine::FindObjectByName("Canvas");
  ASSERT_NE(canvas, nullptr);
  std::vector<GameObject*> panels(canvas->children().begin(), canvas->children().end());
  std::vector<bool> was;
  for (GameObject* p : panels) was.push_back(p->activeSelf());
  for (size_t i = 0; i < panels.size(); ++i) {
    for (size_t j = 0; j < panels.size(); ++j) panels[j]->SetActive(j == i || was[j]);
    check("level 2 with " + panels[i]->name());
  }
  EXPECT_GT(checked, 600) << "the buttons measured, over every page and panel";
}

}  // namespace
}  // namespace game
