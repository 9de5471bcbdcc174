// The way in, played through the headless driver: the splash gives way to the menu, the play button
// starts level 1 on a fresh install, home leads back to the menu; going to the background schedules the
// week of reminders, coming back three days later removes the shown ones; the analytics log shows the
// activations; and the reminders and the log are still there at the next launch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DriverRun.h"

namespace {

using nlohmann::json;
using testing_support::RunDriver;
using testing_support::TemporaryFolder;

// Feeds short scripts to the headless driver and judges each run by its exit code, its error
// output and the JSON states, one for each print in the script. Each test has its own temporary
// data folder and so begins as a fresh install; two runs on one folder show what is stored between
// launches. States are picked by position, so adding a print to a script shifts the indexes, and
// their count is asserted before they are used. Reminder ids are compared as whole lists, order
// included.
std::vector<int> Ids(const json& list) {
  std::vector<int> ids;
  for (const json& r : list) ids.push_back(r["id"].get<int>());
  return ids;
}

// The state must have a "ui" entry: indexing a const json does not create a missing key.
bool HasUi(const json& state, const std::string& name) {
  for (const json& u : state["ui"])
    if (u["name"] == name) return true;
  return false;
}

TEST(MainMenuSceneTest, FromTheSplashToLevelOneAndBackHome) {
  TemporaryFolder data;
  // The introduction of level 1 has to be dismissed before the pause button is pressed. The frames
  // after each scene change let the new scene come up before it is printed.
  const auto r = RunDriver("scene Splash\nwait-real 1.6\nprint\npress Play Button\nframes 6\nprint\n"
                           "press Level Description OK\npress Pause Button\nprint\npress Pause Home\nframes 10\nprint\n",
                           {"--data-dir", data.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto states = r.States();
  ASSERT_EQ(states.size(), 4u) << r.out;
  EXPECT_EQ(states[0]["scene"], "MainMenu");
  EXPECT_TRUE(HasUi(states[0], "Play Button"));
  EXPECT_TRUE(HasUi(states[0], "Level 35"));
  EXPECT_EQ(states[1]["scene"], "GamePlay");
  EXPECT_EQ(states[1]["constants"]["CURRENT_LEVEL"], 1);
  // A json null equals nullptr, so this asks that a board was printed at all.
  EXPECT_NE(states[1]["board"], nullptr);
  EXPECT_EQ(states[2]["timeScale"], 0.0) << "paused";
  EXPECT_TRUE(HasUi(states[2], "Pause Home"));
  EXPECT_EQ(states[3]["scene"], "MainMenu") << "home from the pause screen";
  // Pausing had set the scale to 0; going home must restore the game's speed, or the menu would
  // inherit the stopped clock.
  EXPECT_EQ(states[3]["timeScale"], 3.0);
  // The analytics manager's start-up lines, once: the surviving object is not built again.
  EXPECT_EQ(r.err.find("Awake\n"), r.err.rfind("Awake\n")) << r.err;
  EXPECT_NE(r.err.find("Start initializing Facebook..."), std::string::npos) << r.err;
}

TEST(MainMenuSceneTest, ReminderScheduleThroughTwoTripsToTheBackground) {
  TemporaryFolder data;
  // The clock moves one hour between the two pauses, then 259200 s, which is three days of 86400
  // s, while the game is still in the background.
  const auto r = RunDriver("scene Splash\nwait-real 1.6\napp pause\nprint\napp resume\napp clock 3600\napp pause\nprint\n"
                           "app clock 259200\nprint\napp resume\nprint\napp bogus\n",
                           {"--data-dir", data.path()});
  EXPECT_EQ(r.exitCode, 2);
  // The bad command is the script's last line, so all four prints come before it. Its number
  // counts every script line: adding one earlier changes the 13.
  EXPECT_NE(r.err.find("line 13: app takes pause, resume or clock, not \"bogus\""), std::string::npos) << r.err;
  const auto states = r.States();
  ASSERT_EQ(states.size(), 4u) << r.out;
  const json& first = states[0]["reminders"]["scheduled"];
  ASSERT_EQ(Ids(first), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(first[0]["message"], "Its time to escape!");
  const json& second = states[1]["reminders"]["scheduled"];
  ASSERT_EQ(Ids(second), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  // Both trips give ids 1 to 7, so only the due time can tell a new schedule from the old one; the
  // hour between them must show in it.
  EXPECT_NE(first[0]["due"], second[0]["due"]);  // timed from the second trip
  // Printed before the resume: after three days the first three reminders have come due and are
  // still on show.
  EXPECT_EQ(Ids(states[2]["reminders"]["showing"]), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(states[3]["reminders"]["showing"].empty());
  // Resuming clears what was shown but leaves the four that are not yet due.
  EXPECT_EQ(Ids(states[3]["reminders"]["scheduled"]), (std::vector<int>{4, 5, 6, 7}));
  EXPECT_NE(r.err.find("OnApplicationPause:True"), std::string::npos) << r.err;
}

// Needs the services' per-frame steps in the frame loop and their files opened at start-up.
TEST(MainMenuSceneTest, TheAnalyticsLogAndTheRemindersOutliveTheRun) {
  TemporaryFolder data;
  const auto first = RunDriver("scene Splash\nwait-real 1.6\napp pause\napp resume\nprint\n", {"--data-dir", data.path()});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const auto s1 = first.States();
  ASSERT_EQ(s1.size(), 1u);
  EXPECT_EQ(s1[0]["social"]["initialized"], true);
  const json& lines = s1[0]["social"]["analytics"];
  // At least two activations are expected in this run, which includes a pause and a resume.
  ASSERT_GE(lines.size(), 2u) << s1[0].dump();
  for (const json& line : lines) EXPECT_NE(line.get<std::string>().find(" activate_app"), std::string::npos) << line;

  // The same data folder but no splash and no app command, so the reminders and the log printed
  // here come from what the first run stored.
  const auto second = RunDriver("frames 1\nprint\n", {"--data-dir", data.path()});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  const auto s2 = second.States();
  ASSERT_EQ(s2.size(), 1u);
  // All seven are still pending because neither run moves the clock forward.
  EXPECT_EQ(Ids(s2[0]["reminders"]["scheduled"]), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  // Equality of the whole list also means that the second launch has added no line of its own by
  // this point.
  EXPECT_EQ(s2[0]["social"]["analytics"], lines);
}

TEST(MainMenuSceneTest, TheLinksOpenTheStorePageAndTheGamesOwnPrivacyPage) {
  TemporaryFolder data;
  const auto r =
      RunDriver("scene Splash\nwait-real 1.6\npress Settings Button\npress Rate Button\npress Privacy Button\nprint\n",
                {"--data-dir", data.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto states = r.States();
  ASSERT_EQ(states.size(), 1u) << r.out;
  const json& urls = states[0]["openedUrls"];
  // Two presses, two addresses, in the order pressed: rate first, then privacy.
  ASSERT_EQ(urls.size(), 2u) << urls.dump();
  EXPECT_EQ(urls[0], "https://play.google.com/store/apps/details?id=com.morvathsmaze.game");
  const std::string privacy = urls[1];
  // rfind with position 0 can match only at the very start, so this is a "starts with" test. The
  // folder in between depends on the machine, so only the scheme and the tail are checked.
  EXPECT_EQ(privacy.rfind("file://", 0), 0u) << privacy;
  EXPECT_NE(privacy.find("docs/privacy.html"), std::string::npos) << privacy;
  EXPECT_EQ(states[0]["prefs"]["RateUs"], 0) << "the menu's rate button only opens the store page";
}

TEST(MainMenuSceneTest, ShowingTheSplashAgainKeepsOneSetOfServices) {
  TemporaryFolder data;
  // Entering the menu first and the splash afterwards gives the services two chances to be built.
  // A duplicate set would answer the single pause a second time.
  const auto r =
      RunDriver("scene MainMenu\nframes 2\nscene Splash\nwait-real 1.6\napp pause\n", {"--data-dir", data.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  size_t pauses = 0;
  // Counts every occurrence by searching again from one past the last hit, until npos.
  for (size_t at = r.err.find("OnApplicationPause"); at != std::string::npos; at = r.err.find("OnApplicationPause", at + 1))
    ++pauses;
  EXPECT_EQ(pauses, 1u) << r.err;
}

}  // namespace
