// The engine's registries, kept activity, transforms and boxes and pruned physics pairs against the twin
// of the full scans they replaced (tests/support/scans/), played through the real game: the headless
// driver and the same driver built on the twin (morvath_scans_twin) play every shipped level — its
// authored solution, then a restart and seeded random swipes — and every printed state must be the same.
// Contact and trigger events drive the play (cells blocked, the hero's cell, stops, traps, catches, the
// exit), so any difference in which pairs are found or in the order their events are dispatched shows up
// as a different print.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "support/DriverRun.h"
#include "support/TemporaryFolder.h"

namespace {

using testing_support::DriverResult;
using testing_support::RunDriverProgram;
using testing_support::TemporaryFolder;

// The swipes of a level's authored solution, as driver words.
std::vector<std::string> SolutionOf(int level) {
  std::ifstream in(std::string(MORVATH_ASSETS_DIR) + "/levels/" + std::to_string(level) + ".txt");
  std::vector<std::string> swipes;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("solution:", 0) != 0) continue;
    std::istringstream words(line.substr(9));
    for (std::string w; words >> w;) swipes.push_back(w == "forward" ? "up" : w == "backward" ? "down" : w);
  }
  return swipes;
}

// The level's solution with a print after every turn, then a restart and eight seeded random swipes.
std::string ScriptFor(int level) {
  std::ostringstream s;
  for (const char* flag : {"SwipeTutorial", "MovesTutorial", "UndoTutorial", "SolutionTutorial", "PowerupsTutorial"})
    s << "pref set " << flag << " 1\n";
  auto start = [&] {
    s << "level " << level << "\n";
    if (level == 1) s << "press Level Description OK\n";
    s << "print\n";
  };
  auto turn = [&](const std::string& direction) { s << "swipe " << direction << "\nsettle\nwait 0.6\nprint\n"; };
  start();
  for (const std::string& d : SolutionOf(level)) turn(d);
  s << "wait 9\nprint\n";
  start();
  engine::RandomStream random(static_cast<uint32_t>(1000 + level));
  const char* words[] = {"up", "down", "left", "right"};
  for (int i = 0; i < 8; ++i) turn(words[random.Range(0, 4)]);
  s << "wait 9\nprint\n";
  return s.str();
}

// Plays the script on one program, in a data folder of its own that it shares with no other run.
DriverResult Play(const std::string& program, const std::string& script, const std::filesystem::path& data) {
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  return RunDriverProgram(program, script, {"--data-dir", data.string(), "--path-mode", "deterministic"});
}

// The printed lines with calendar times left out: the two programs run one after the other, and the
// reminders and the analytics log read the system's clock.
std::vector<std::string> Prints(const DriverResult& r) {
  static const std::regex instant(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z)");
  std::vector<std::string> out;
  for (const std::string& line : r.OutLines()) out.push_back(std::regex_replace(line, instant, "<time>"));
  return out;
}

class OldScansTwinTest : public ::testing::TestWithParam<int> {};

TEST_P(OldScansTwinTest, EveryTurnPrintsTheSameStateOnTheOldScans) {
  const int level = GetParam();
  ASSERT_FALSE(SolutionOf(level).empty()) << "level " << level << " has no solution line";
  const std::string script = ScriptFor(level);
  TemporaryFolder folder("scans-twin");
  // The same folder for both: the print names the data folder.
  const std::filesystem::path data = folder.Path() / "data";
  const DriverResult now = Play(MORVATH_BINARY, script, data);
  ASSERT_EQ(now.exitCode, 0) << now.err;
  const DriverResult old = Play(MORVATH_SCANS_TWIN_BINARY, script, data);
  ASSERT_EQ(old.exitCode, 0) << old.err;
  ASSERT_NE(old.err.find("runs on the twin of the engine's old full scans"), std::string::npos)
      << "morvath_scans_twin is not built on the twin: " << old.err.substr(0, 400);
  ASSERT_EQ(now.err.find("twin of the engine's old full scans"), std::string::npos) << "the game itself runs on the twin";
  const std::vector<std::string> a = Prints(now), b = Prints(old);
  ASSERT_GT(a.size(), SolutionOf(level).size()) << "every turn prints";
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "print " << i << " of level " << level;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, OldScansTwinTest, ::testing::Range(1, 36),
                         [](const ::testing::TestParamInfo<int>& param) { return "level" + std::to_string(param.param); });

}  // namespace
