// Esc on the keyboard pauses and resumes exactly as the pause and resume buttons do.
#include <gtest/gtest.h>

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

}  // namespace
