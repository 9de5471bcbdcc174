// The engine's registries, kept activity and transforms and pruned physics pairs against the full scans
// they replaced (LegacyScans), played through the real game: every shipped level, its authored solution
// and then seeded random swipes, with the whole printed state compared after every turn. Contact and
// trigger events drive the play (cells blocked, the hero's cell, stops, traps, catches, the exit), so
// any difference in which pairs are found or in the order their events are dispatched shows up as a
// different print.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/AssetPaths.h"
#include "core/Constants.h"
#include "frontends/headless/ScriptDriver.h"
#include "platform/LegacyScans.h"
#include "platform/Random.h"
#include "platform/Systems.h"
#include "platform/Time.h"
#include "platform/services/AdService.h"
#include "platform/services/WallClock.h"
#include "platform/pathfinding/PathGrid.h"
#include "scenes/Boot.h"
#include "support/GameFixture.h"

namespace game {
namespace {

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

// Plays `level` (solution, then a restart and random swipes) and answers every printed state.
std::vector<std::string> Play(int level, bool legacy) {
  testing_support::FreshGame();
  engine::LegacyScans::Set(legacy);
  // The reminders print the calendar clock; both runs read the same one.
  engine::WallClock::SetFixed(engine::WallClock::TimePoint{std::chrono::seconds(1'800'000'000)});
  engine::InstallEngineSystems();
  engine::PathGrid::SetDefaultThreading(engine::PathThreading::Deterministic);
  engine::Random::Seed(static_cast<uint32_t>(level));
  RegisterGameScenes();
  engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
  engine::AdService::SetMode(engine::AdMode::Never);
  std::ostringstream out;
  ScriptDriver driver(HeadlessOptions{}, out);
  for (const char* flag : {"SwipeTutorial", "MovesTutorial", "UndoTutorial", "SolutionTutorial", "PowerupsTutorial"})
    driver.RunLine(std::string("pref set ") + flag + " 1");
  auto turn = [&driver](const std::string& direction) {
    driver.RunLine("swipe " + direction);
    driver.RunLine("settle");
    driver.RunLine("wait 0.6");
    driver.RunLine("print");
  };
  driver.RunLine("level " + std::to_string(level));
  if (level == 1) driver.RunLine("press Level Description OK");
  driver.RunLine("print");
  for (const std::string& d : SolutionOf(level)) turn(d);
  driver.RunLine("wait 9");
  driver.RunLine("print");
  driver.RunLine("level " + std::to_string(level));
  if (level == 1) driver.RunLine("press Level Description OK");
  engine::RandomStream random(static_cast<uint32_t>(1000 + level));
  const char* words[] = {"up", "down", "left", "right"};
  for (int i = 0; i < 8; ++i) turn(words[random.Range(0, 4)]);
  driver.RunLine("wait 9");
  driver.RunLine("print");
  engine::LegacyScans::Set(false);
  engine::WallClock::Reset();
  std::vector<std::string> lines;
  std::istringstream printed(out.str());
  for (std::string line; std::getline(printed, line);) lines.push_back(line);
  return lines;
}

class LegacyScansDifferentialTest : public testing_support::GameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LegacyScansDifferentialTest, EveryTurnPrintsTheSameStateOnTheOldScans) {
  const int level = GetParam();
  ASSERT_FALSE(SolutionOf(level).empty()) << "level " << level << " has no solution line";
  const std::vector<std::string> now = Play(level, false);
  const std::vector<std::string> old = Play(level, true);
  ASSERT_EQ(now.size(), old.size());
  for (size_t i = 0; i < now.size(); ++i) ASSERT_EQ(now[i], old[i]) << "print " << i << " of level " << level;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LegacyScansDifferentialTest, ::testing::Range(1, 36),
                         [](const ::testing::TestParamInfo<int>& param) { return "level" + std::to_string(param.param); });

}  // namespace
}  // namespace game
