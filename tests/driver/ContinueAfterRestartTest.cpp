// The game started again on the same data folder after it was put away in the middle of a level: the
// attempt kept in preferences.json is offered, continued, and plays on exactly as the attempt that was
// never interrupted (the driver as a program, each run a new process, as the desktop game is).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/LevelAsset.h"
#include "core/TurnRules.h"
#include "support/DriverRun.h"
#include "support/TemporaryFolder.h"

namespace {

using testing_support::RunDriver;
using testing_support::Shows;
using testing_support::TemporaryFolder;
using testing_support::TextOf;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ContinueAfterRestartTest, TheAttemptPutAwayIsOfferedAndPlaysOnAsIfNeverStopped) {
  TemporaryFolder data("continue");
  const std::vector<std::string> args = {"--data-dir", data.Path().string(), "--ads", "never", "--seed", "5"};
  // The first three swipes of the level's own solution.
  const game::LevelLoadResult six = game::LevelAsset::Load(MORVATH_ASSETS_DIR "/levels", 6);
  ASSERT_TRUE(six && six.level->solution.size() >= 3) << six.error.Message();
  const auto word = [&](size_t i) { return std::string(game::ScreenWordOf(six.level->solution[i])); };
  const std::string opening = "level 6\nswipe " + word(0) + " at 30\nsettle\nwait 0.5\n";
  const std::string rest = "swipe " + word(1) + " at 220\nsettle\nswipe " + word(2) + " at 300\nsettle\nexact on\nprint\n";

  // Never interrupted.
  TemporaryFolder other("continue-whole");
  const auto whole = RunDriver(opening + rest, {"--data-dir", other.Path().string(), "--ads", "never", "--seed", "5"});
  ASSERT_EQ(whole.exitCode, 0) << whole.err;

  // Put away after the first swipe: the attempt is in the file.
  const auto first = RunDriver(opening + "app pause\n", args);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::string file = ReadFile((data.Path() / "preferences.json").string());
  EXPECT_NE(file.find("\"KeptAttempt\": \"6 "), std::string::npos) << file;

  // Started again, at another frame rate: the splash, the offer, CONTINUE, and the rest of the attempt.
  const auto second = RunDriver(
      "scene Splash\nwait-real 1.6\nframes 3\nprint\npress Continue Yes\nframes 6\npress Pause Resume\n" + rest, [&] {
        auto a = args;
        a.insert(a.end(), {"--frame-dt", "0.025"});
        return a;
      }());
  ASSERT_EQ(second.exitCode, 0) << second.err;
  const auto states = second.States();
  ASSERT_EQ(states.size(), 2u);
  EXPECT_TRUE(Shows(states[0], "Continue Panel"));
  EXPECT_EQ(TextOf(states[0], "Continue Yes Label"), "CONTINUE");
  EXPECT_NE(second.err.find("the attempt at level 6 goes on from step "), std::string::npos) << second.err;

  const auto wholeStates = whole.States();
  ASSERT_EQ(wholeStates.size(), 1u);
  const auto& a = wholeStates.back();
  const auto& b = states[1];
  EXPECT_EQ(b["scene"], "GamePlay");
  for (const char* who : {"player", "enemy"}) EXPECT_EQ(b[who]["exact"], a[who]["exact"]) << who;
  EXPECT_EQ(b["constants"]["PLAYER_MOVES"], a["constants"]["PLAYER_MOVES"]);
  EXPECT_EQ(b["attempt"]["events"], a["attempt"]["events"]);
  EXPECT_EQ(b["attempt"]["code"], a["attempt"]["code"]);
  EXPECT_EQ(b["attempt"]["swipes"], 3) << "the swipes before the reload count";
}

}  // namespace
