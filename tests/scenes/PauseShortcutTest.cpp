// Esc on the keyboard pauses and resumes exactly as the pause and resume buttons do; the game going to the
// background (the browser tab hidden, the window minimised) pauses a level in play the same way.
#include <gtest/gtest.h>

#include <string>

#include "support/DriverRun.h"

namespace {

bool Shows(const nlohmann::json& state, const char* name) {
  for (const auto& u : state["ui"])
    if (u["name"] == name) return true;
  return false;
}

TEST(PauseShortcutTest, EscPausesAndResumes) {
  testing_support::TemporaryFolder data;
  auto r = testing_support::RunDriver(
      "level 3\nkey down escape\nkey up escape\nprint\nkey down escape\nkey up escape\nprint\n",
      {"--data-dir", data.path(), "--ads", "never"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto s = r.States();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0]["timeScale"], 0.0);
  EXPECT_TRUE(Shows(s[0], "Pause Screen"));
  EXPECT_EQ(s[0]["listenerVolume"], 0.0) << "pause silences the game";
  EXPECT_EQ(s[1]["timeScale"], 3.0);
  EXPECT_FALSE(Shows(s[1], "Pause Screen"));
  EXPECT_EQ(s[1]["listenerVolume"], 1.0);
}

TEST(PauseShortcutTest, EscDoesNothingWhileAnOverlayCoversThePauseButton) {
  testing_support::TemporaryFolder data;
  // Level 1 opens with its introduction, which covers the HUD until its OK.
  auto r = testing_support::RunDriver("level 1\nkey down escape\nkey up escape\nprint\n",
                                      {"--data-dir", data.path(), "--ads", "never"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto s = r.States();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0]["timeScale"], 3.0);
  EXPECT_FALSE(Shows(s[0], "Pause Screen"));
}

// The timer's text in a printed state.
std::string Timer(const nlohmann::json& state) { return state["timer"]["text"].get<std::string>(); }

TEST(PauseShortcutTest, GoingToTheBackgroundInPlayPausesAndThePauseScreenWaits) {
  testing_support::TemporaryFolder data;
  // Level 3 in play with its countdown running; then away for 20 s of frames and back.
  auto r = testing_support::RunDriver(
      "level 3\nswipe up\nsettle\nwait 3\nprint\napp pause\nprint\nwait-real 20\napp resume\nframes 10\nprint\n"
      "press Pause Resume\nwait 6\nprint\n",
      {"--data-dir", data.path(), "--ads", "never"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto s = r.States();
  ASSERT_EQ(s.size(), 4u);
  ASSERT_TRUE(s[0]["timer"]["started"].get<bool>()) << "the countdown runs before the pause";
  EXPECT_EQ(s[1]["timeScale"], 0.0);
  EXPECT_TRUE(Shows(s[1], "Pause Screen"));
  EXPECT_EQ(s[1]["listenerVolume"], 0.0);
  // Away and back: the countdown stood still and the pause screen is what the player finds.
  EXPECT_EQ(Timer(s[2]), Timer(s[1]));
  EXPECT_TRUE(Shows(s[2], "Pause Screen"));
  EXPECT_EQ(s[2]["timeScale"], 0.0);
  // RESUME plays on, and the countdown with it.
  EXPECT_EQ(s[3]["timeScale"], 3.0);
  EXPECT_FALSE(Shows(s[3], "Pause Screen"));
  EXPECT_NE(Timer(s[3]), Timer(s[2]));
}

TEST(PauseShortcutTest, GoingToTheBackgroundOutsidePlayChangesNothing) {
  struct Case {
    const char* what;
    const char* script;  // ends where the game goes to the background
    double timeScale;    // afterwards
    bool pauseScreen;
  };
  const Case cases[] = {
      {"the main menu", "scene MainMenu\nframes 3\n", 3.0, false},
      {"already paused", "level 3\nkey down escape\nkey up escape\n", 0.0, true},
      {"the level won (the HUD gone)",
       "level 1\npress Level Description OK\nswipe up\nsettle\nwait 0.6\nswipe right\nsettle\n", 3.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TemporaryFolder data;
    auto r = testing_support::RunDriver(std::string(c.script) + "app pause\nprint\napp resume\nprint\n",
                                        {"--data-dir", data.path(), "--ads", "never"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto s = r.States();
    ASSERT_EQ(s.size(), 2u);
    for (const auto& state : s) {
      EXPECT_EQ(state["timeScale"], c.timeScale);
      EXPECT_EQ(Shows(state, "Pause Screen"), c.pauseScreen);
    }
  }
}

}  // namespace
