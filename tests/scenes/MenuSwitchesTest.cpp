// The menu shows state at a glance, on the real menu scene: the settings screen's sound and music switches
// ("ON" or "OFF" in the caption and the button's colour, before and after each press), and the level
// tiles (completed ones, those before the furthest unlocked level, green with a tick; the one to play
// next amber; the locked ones with their lock).
#include "scenes/SceneAuthoring.h"
#include "scenes/TurnFixture.h"

namespace game {
namespace {

class MenuSwitchesTest : public TurnFixture {
 protected:
  static const engine::Color& ColourOf(const char* name) {
    return engine::FindObjectByName(name)->GetComponent<engine::Image>()->color;
  }
  static bool On(const engine::Color& c) { return c.r == authoring::kButtonColor.r && c.g == authoring::kButtonColor.g; }
};

TEST_F(MenuSwitchesTest, EachSwitchShowsItsStateInCaptionAndColour) {
  for (const char* name : {"Sound", "Music"}) {
    SCOPED_TRACE(name);
    const std::string upper = name == std::string("Sound") ? "SOUND" : "MUSIC";
    const std::string switchName = std::string(name) + " Switch";
    const std::string labelName = switchName + " Label";
    Run("scene MainMenu");
    Frames(2);
    Run("press Settings Button");
    Frames(1);
    EXPECT_EQ(TextOf(labelName.c_str()), upper + ": ON");
    EXPECT_TRUE(On(ColourOf(switchName.c_str())));
    Run("press " + switchName);
    Frames(1);
    EXPECT_EQ(TextOf(labelName.c_str()), upper + ": OFF");
    EXPECT_FALSE(On(ColourOf(switchName.c_str())));
    Run("press " + switchName);
    Frames(1);
    EXPECT_EQ(TextOf(labelName.c_str()), upper + ": ON");
    EXPECT_TRUE(On(ColourOf(switchName.c_str())));
    Run("press " + switchName);  // off again: the next menu must show it so
    Run("scene MainMenu");
    Frames(2);
    Run("press Settings Button");
    Frames(1);
    EXPECT_EQ(TextOf(labelName.c_str()), upper + ": OFF") << "read back from the preferences";
  }
}

TEST_F(MenuSwitchesTest, LevelTilesShowWhichLevelsAreCompleted) {
  Run("pref set LevelsUnlocked 4");
  Run("scene MainMenu");
  Frames(2);
  for (int level = 1; level <= 6; ++level) {
    SCOPED_TRACE(level);
    const std::string tile = "Level " + std::to_string(level);
    const bool done = level < 4;
    EXPECT_EQ(Shown((tile + " Done").c_str()), done);
    const engine::Color& c = ColourOf(tile.c_str());
    EXPECT_EQ(c.r == authoring::kPrimaryFace.r && c.g == authoring::kPrimaryFace.g, level == 4)
        << "the one to play next in amber";
    bool locked = false;
    for (engine::GameObject* child : engine::FindObjectByName(tile.c_str())->children())
      if (child->name() == "Locked") locked = child->activeSelf();
    EXPECT_EQ(locked, level > 4);
  }
}

}  // namespace
}  // namespace game
