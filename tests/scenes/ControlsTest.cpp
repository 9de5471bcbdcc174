// The controls a desktop or gamepad player expects, played through the driver: R restarts, Z or
// Backspace undoes, the arrows (or the pad's D-pad and stick) swipe in play and walk the buttons behind a
// panel with a visible focus, Enter (the pad's A) presses the focused button, Escape (the pad's B) goes
// back. Level 4 starts with "right": the hero runs from [0, 0] to [2, 0].
#include <gtest/gtest.h>

#include <string>

#include "support/DriverRun.h"

namespace {

using nlohmann::json;
using testing_support::Shows;
using testing_support::RunDriver;
using testing_support::TemporaryFolder;

std::vector<json> Play(const std::string& script) {
  TemporaryFolder data;
  auto r = RunDriver(script, {"--data-dir", data.path(), "--ads", "never"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.States();
}

json Cell(int x, int y) { return json::array({x, y}); }

TEST(ControlsTest, EverySwipeInputMovesTheHeroTheSameWay) {
  struct Case {
    const char* name;
    const char* swipe;
  };
  const Case cases[] = {
      {"arrow key", "key down right\nkey up right\n"},
      {"pad d-pad", "pad down right\npad up right\n"},
      {"pad stick", "pad stick 0.9 0.1\npad stick 0.4 0\npad stick 0 0\n"},
  };
  for (const Case& c : cases) {
    auto s = Play(std::string("level 4\n") + c.swipe + "settle\nprint\n");
    ASSERT_EQ(s.size(), 1u) << c.name;
    EXPECT_EQ(s[0]["player"]["cell"], Cell(2, 0)) << c.name;
    EXPECT_EQ(s[0]["constants"]["PLAYER_MOVES"], 5.0) << c.name;
  }
}

TEST(ControlsTest, AStickRestingNearTheThresholdSwipesOnce) {
  // Past 0.5 it presses; it lets go only under 0.3, so wobbling between 0.35 and 0.6 is one swipe.
  auto s = Play("level 4\npad stick 0.6 0\npad stick 0.35 0\npad stick 0.6 0\npad stick 0.35 0\npad stick 0 0\nsettle\nprint\n");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0]["constants"]["PLAYER_MOVES"], 5.0);
}

TEST(ControlsTest, UndoAndRestartKeys) {
  struct Case {
    const char* key;
    json cell;
    size_t history;
    const char* why;
  };
  const Case cases[] = {
      {"z", Cell(0, 0), 1, "Z undoes the turn"},
      {"backspace", Cell(0, 0), 1, "Backspace undoes the turn"},
      {"r", Cell(0, 0), 1, "R restarts the level"},
  };
  for (const Case& c : cases) {
    auto s = Play(std::string("level 4\nswipe right\nsettle\nkey down ") + c.key + "\nkey up " + c.key + "\nwait 2\nprint\n");
    ASSERT_EQ(s.size(), 1u) << c.why;
    EXPECT_EQ(s[0]["player"]["cell"], c.cell) << c.why;
    EXPECT_EQ(s[0]["history"]["player"], c.history) << c.why;
    // An undo refunds nothing; a restart starts the budget afresh.
    EXPECT_EQ(s[0]["constants"]["PLAYER_MOVES"], std::string(c.key) == "r" ? 6.0 : 5.0) << c.why;
  }
}

TEST(ControlsTest, NoShortcutActsBehindAPanel) {
  // Paused: the arrows walk the pause screen instead of swiping, Z undoes nothing and R does not restart
  // (the pause screen has its own restart button).
  auto s = Play("level 4\nswipe right\nsettle\nkey down escape\nkey up escape\nkey down left\nkey up left\n"
                "key down z\nkey up z\nkey down r\nkey up r\nframes 5\nprint\n");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_TRUE(Shows(s[0], "Pause Screen"));
  EXPECT_EQ(s[0]["player"]["cell"], Cell(2, 0));
  EXPECT_EQ(s[0]["constants"]["PLAYER_MOVES"], 5.0) << "no swipe was spent behind the pause screen";
  EXPECT_EQ(s[0]["history"]["player"], 2);
  EXPECT_EQ(s[0]["focus"]["shown"], true);
  EXPECT_EQ(s[0]["focus"]["arrowsSwipe"], false);
}

TEST(ControlsTest, PanelsAreWalkedWithAVisibleFocusAndConfirmed) {
  // Pause with the pad's B; the first arrow puts the focus on the top button (resume), down moves it to
  // restart, up back to resume, and A presses it.
  auto s = Play("level 4\nprint\npad down b\npad up b\npad down down\npad up down\nprint\npad down down\npad up down\n"
                "print\npad down up\npad up up\nprint\npad down a\npad up a\nprint\n");
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0]["focus"]["shown"], false) << "a touch player sees no focus";
  EXPECT_EQ(s[0]["focus"]["arrowsSwipe"], true);
  EXPECT_EQ(s[1]["focus"]["button"], "Pause Resume");
  EXPECT_EQ(s[1]["focus"]["shown"], true);
  EXPECT_EQ(s[2]["focus"]["button"], "Pause Restart");
  EXPECT_EQ(s[3]["focus"]["button"], "Pause Resume");
  EXPECT_FALSE(Shows(s[4], "Pause Screen"));
  EXPECT_EQ(s[4]["timeScale"], 3.0);
  EXPECT_EQ(s[4]["focus"]["arrowsSwipe"], true);
}

TEST(ControlsTest, TheMenuIsWalkedToALevelAndBack) {
  // Two levels unlocked. Tab walks in reading order from the first level button; right moves to level 2;
  // Enter starts it. In the settings screen Escape is its back button.
  TemporaryFolder data;
  auto r = RunDriver("pref set LevelsUnlocked 2\nscene MainMenu\nframes 2\npress Settings Button\nkey down escape\n"
                     "key up escape\nprint\nkey down tab\nkey up tab\nprint\nkey down right\nkey up right\nprint\n"
                     "key down enter\nkey up enter\nwait 2\nprint\n",
                     {"--data-dir", data.path(), "--ads", "never"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto s = r.States();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_FALSE(Shows(s[0], "Settings Screen"));
  EXPECT_EQ(s[1]["focus"]["shown"], true);
  EXPECT_EQ(s[1]["focus"]["button"], "Level 1");
  EXPECT_EQ(s[2]["focus"]["button"], "Level 2");
  EXPECT_EQ(s[3]["scene"], "GamePlay");
  EXPECT_EQ(s[3]["constants"]["CURRENT_LEVEL"], 2);
}

}  // namespace
