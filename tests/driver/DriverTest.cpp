// The headless driver as a program: options, script errors, waits, preferences and print.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/DriverRun.h"

namespace {

using testing_support::RunDriver;
using testing_support::TemporaryFolder;

TEST(Driver, PrintWritesOneJsonObjectPerLine) {
  TemporaryFolder data;
  auto r = RunDriver("# a comment line\nprint\n\nprint   # trailing comment\n", {"--data-dir", data.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto lines = r.OutLines();
  ASSERT_EQ(lines.size(), 2u);
  auto states = r.States();
  ASSERT_EQ(states.size(), 2u) << r.out;
  const auto& s = states[0];
  for (const char* key : {"scene", "frame", "realTime", "simTime", "timeScale", "constants", "prefs"})
    EXPECT_TRUE(s.contains(key)) << key;
  EXPECT_EQ(s["constants"]["CURRENT_LEVEL"], 24);
  EXPECT_EQ(s["constants"]["GAME_SPEED"], 3);
  EXPECT_EQ(s["timeScale"], 3.0) << "play runs at the game's speed from launch";
  EXPECT_EQ(s["prefs"]["LevelsUnlocked"], 1);
  EXPECT_EQ(s["prefs"]["MusicStatus"], 1);
}

TEST(Driver, ReadsTheScriptFromStandardInput) {
  TemporaryFolder data;
  auto r = testing_support::RunDriverOnStdin("print\n", {"--data-dir", data.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.OutLines().size(), 1u);
  EXPECT_EQ(r.States().size(), 1u) << "one valid JSON line: " << r.out;
}

TEST(Driver, WaitsFollowSimulationOrRealTime) {
  TemporaryFolder data;
  auto r = RunDriver("wait 1\nprint\ntimescale 0\nwait-real 0.5\nprint\ntimescale 1\nwait 0.25\nprint\n",
                     {"--data-dir", data.path(), "--frame-dt", "0.01"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto s = r.States();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_NEAR(s[0]["simTime"].get<double>(), 1.0, 0.031);
  EXPECT_NEAR(s[0]["realTime"].get<double>(), 1.0 / 3, 0.011) << "at time scale 3 a second passes in a third";
  EXPECT_EQ(s[1]["simTime"], s[0]["simTime"]) << "paused: simulation time stands still";
  EXPECT_NEAR(s[1]["realTime"].get<double>() - s[0]["realTime"].get<double>(), 0.5, 0.011);
  EXPECT_NEAR(s[2]["simTime"].get<double>() - s[1]["simTime"].get<double>(), 0.25, 0.011);
}

TEST(Driver, PreferencesPersistInTheDataDirectory) {
  TemporaryFolder data;
  auto first = RunDriver("pref set LevelsUnlocked 5\npref set SoundStatus 0\n", {"--data-dir", data.path()});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data.path()) / "preferences.json"));
  auto second = RunDriver("pref get LevelsUnlocked\npref get SoundStatus\npref get MusicStatus\n", {"--data-dir", data.path()});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.OutLines(), (std::vector<std::string>{"5", "0", "1"}));
}

TEST(Driver, BadScriptsStopWithTheLineAndAReason) {
  struct Case {
    const char* script;
    const char* expected;  // text that stderr must contain
  };
  const Case cases[] = {
      {"print\nfly away\n", "line 2: unknown command \"fly\""},
      {"frames\n", "line 1: usage: frames N"},
      {"frames -3\n", "line 1: the frame count must be a whole number"},
      {"frames 2 3\n", "line 1: usage: frames N"},
      {"wait soon\n", "line 1: the seconds to wait must be a number"},
      {"timescale 0\nwait 1\n", "line 2: simulation time is not advancing"},
      {"timescale -1\n", "line 1: the time scale must be from 0 to 100"},
      {"pref get Coins\n", "line 1: unknown preference key \"Coins\""},
      {"pref set LevelsUnlocked many\n", "line 1: the preference value must be a whole number"},
      {"pref poke LevelsUnlocked\n", "line 1: pref takes get or set"},
      {"# fine\n\nscene Nowhere\n", "line 3: unknown scene \"Nowhere\""},
  };
  for (const Case& c : cases) {
    TemporaryFolder data;
    auto r = RunDriver(c.script, {"--data-dir", data.path()});
    EXPECT_EQ(r.exitCode, 2) << c.script;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.script << "\nstderr: " << r.err;
  }
}

TEST(Driver, BadOptionsExitTwoWithAReason) {
  struct Case {
    std::vector<std::string> args;
    const char* expected;
  };
  const Case cases[] = {
      {{"--ads", "sometimes"}, "--ads takes always, never or random"},
      {{"--seed", "-1"}, "--seed takes a whole number"},
      {{"--frame-dt", "0"}, "--frame-dt takes seconds above 0"},
      {{"--frame-dt"}, "--frame-dt needs a value"},
      {{"--colour", "blue"}, "unknown option \"--colour\""},
  };
  for (const Case& c : cases) {
    auto r = RunDriver("print\n", c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(Driver, ACorruptPreferenceFileGivesTheDefaultsAndIsKeptAside) {
  TemporaryFolder data;
  std::ofstream(std::filesystem::path(data.path()) / "preferences.json") << "{\"LevelsUnlocked\": 7,";
  auto r = RunDriver("pref get LevelsUnlocked\n", {"--data-dir", data.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.OutLines(), std::vector<std::string>{"1"});
  EXPECT_NE(r.err.find("preferences.json"), std::string::npos) << "the log names the file: " << r.err;
  int asideCount = 0;
  for (auto& e : std::filesystem::directory_iterator(data.path()))
    if (e.path().filename().string().find("preferences.json.corrupt-") == 0) ++asideCount;
  EXPECT_EQ(asideCount, 1);
}

}  // namespace
