// The settings screen's sound and music switches show their state: "ON" or "OFF" in the caption and the
// button's colour, before and after each press, on the real menu scene.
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

}  // namespace
}  // namespace game
