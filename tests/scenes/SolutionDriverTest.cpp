// A headless run of a shipped level that asks for its solution: the printed states show the hero walking
// the waypoints in order and, after the walk, the level back at its start.
#include <gtest/gtest.h>

#include <string>

#include "support/DriverRun.h"

namespace {

using testing_support::RunDriver;
using testing_support::TemporaryFolder;

// Runs the driver once with a script that prints the game state before, during and after a
// solution playback, then checks the printed states in order. The script and the indices into the
// states depend on each other: three prints come first, then sixty samples of the walk, then one
// final print. ShowsWidget looks a name up in a state's list of shown widgets and is false when
// the list is empty.
bool ShowsWidget(const nlohmann::json& state, const std::string& name) {
  for (const auto& w : state["ui"])
    if (w["name"] == name) return true;
  return false;
}

TEST(SolutionDriver, LevelFourWalksItsWaypointsAndResets) {
  TemporaryFolder data;
  std::string script = "level 4\nprint\nsolution\nprint\nwait 4.9\nprint\n";
  // Samples every 4 frames, close enough together that each waypoint index should appear in at
  // least one state.
  for (int i = 0; i < 60; ++i) script += "frames 4\nprint\n";
  script += "wait 2\nprint\n";
  auto r = RunDriver(script, {"--data-dir", data.path(), "--ads", "never", "--seed", "7"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto states = r.States();
  // 3 prints before the walk, 60 samples and 1 final print.
  ASSERT_EQ(states.size(), 64u);
  const auto& before = states[0];
  const auto& asked = states[1];
  const auto& waiting = states[2];
  const auto& after = states.back();
  const int waypoints = before["solution"]["waypoints"];
  ASSERT_EQ(waypoints, 4);
  EXPECT_TRUE(before["solution"]["complete"]);
  EXPECT_TRUE(ShowsWidget(before, "HUD Buttons"));

  EXPECT_FALSE(ShowsWidget(asked, "HUD Buttons"));
  EXPECT_EQ(asked["solution"]["currentTarget"], 0);
  EXPECT_EQ(asked["constants"]["PLAYER_MOVES"], asked["constants"]["LEVEL_MOVES"]);
  EXPECT_EQ(waiting["player"]["position"], before["player"]["position"]) << "the walk waits 5 s";

  // The walk: currentTarget rises 0, 1, 2, 3 while the hero moves, then drops back to 0.
  int highest = 0;
  bool moved = false;
  bool backToZero = false;
  // Starts at the first sample and stops before the last state, which is checked on its own below.
  for (size_t i = 3; i + 1 < states.size(); ++i) {
    const int target = states[i]["solution"]["currentTarget"];
    if (backToZero) {
      EXPECT_EQ(target, 0) << "state " << i;
      continue;
    }
    // The index may fall only once, and only from the last waypoint, 3, to 0; from then on each
    // sample must stay at 0.
    if (target < highest) {
      EXPECT_EQ(highest, waypoints - 1);
      EXPECT_EQ(target, 0);
      backToZero = true;
      continue;
    }
    // Between two samples the index may stay or rise by one, so going from 1 to 3 fails.
    EXPECT_LE(target, highest + 1) << "no leg is skipped, state " << i;
    highest = target;
    if (states[i]["player"]["position"] != before["player"]["position"]) moved = true;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(highest, waypoints - 1);
  EXPECT_TRUE(backToZero);

  EXPECT_EQ(after["solution"]["currentTarget"], 0);
  EXPECT_EQ(after["player"]["position"], before["player"]["position"]);
  EXPECT_EQ(after["player"]["animation"], "idle");
  // Each history is down to a single entry, so the walk leaves no steps behind in it.
  EXPECT_EQ(after["history"]["player"], 1);
  EXPECT_EQ(after["history"]["enemy"], 1);
  EXPECT_EQ(after["constants"]["ENEMY_MOVE_STEP"], before["constants"]["ENEMY_MOVE_STEP"]);
  EXPECT_TRUE(ShowsWidget(after, "HUD Buttons"));
}

}  // namespace
