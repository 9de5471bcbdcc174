// Two copies of the game on one data folder, as a player who opens the game twice: each copy wins its own
// levels and turns settings, in an order the test decides, and the saved file keeps every unlock, best
// and star either copy earned and the value each setting was set to last.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/DriverRun.h"
#include "support/TestScale.h"

namespace {

namespace fs = std::filesystem;
using testing_support::DriverSession;
using testing_support::TemporaryFolder;

std::string SavedText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every level number is the same small board (tests/data/copies/README.md).
void FillLevels(const fs::path& folder) {
  for (int n = 1; n <= 35; ++n)
    fs::copy_file(fs::path(MORVATH_TEST_DATA_DIR) / "copies" / "level.txt", folder / (std::to_string(n) + ".txt"));
}

// The lines that win `level` in one swipe (best 1, 3 stars) or three (best 3, 2 stars).
std::string Win(int level, bool quick) {
  std::string lines = "level " + std::to_string(level) + "\n";
  lines += quick ? "swipe up\nsettle\n" : "swipe right\nsettle\nswipe left\nsettle\nswipe up\nsettle\n";
  return lines;
}

struct Result {
  int best = 0;
  int stars = 0;
};

TEST(TwoCopiesTest, TwoGamesOnOneFolderKeepEveryUnlockBestAndStarAndTheLastSetting) {
  TemporaryFolder data("two-copies-data"), levels("two-copies-levels");
  FillLevels(levels.Path());
  // A file as the game wrote it before change numbers: it loads as it is, and the first new setting wins.
  std::ofstream(data.Path() / "preferences.json") << "{\n  \"LevelsUnlocked\": 3,\n  \"SoundStatus\": 0\n}\n";
  const std::vector<std::string> args{"--data-dir", data.path(), "--levels-dir", levels.path()};
  DriverSession copies[2] = {DriverSession(args), DriverSession(args)};
  ASSERT_TRUE(copies[0].started() && copies[1].started());

  // Copy 0 plays the odd levels from 5, copy 1 the even ones from 4 (levels 1 to 3 show tutorials).
  const std::vector<std::string> switches{"SoundStatus", "MusicStatus", "DeadEndWarning", "AimPreview"};
  std::map<std::string, int> lastSet{{"SoundStatus", 0}};
  std::map<int, Result> earned;
  int highestWon = 0;
  std::mt19937 random(23);
  const int rounds = testing_support::Scaled(50);
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Both copies win a level at the same time: their saves meet at the folder's lock.
    for (int c = 0; c < 2; ++c) {
      const int level = 4 + c + 2 * (round % 15);
      const bool quick = random() % 2 == 0;
      copies[c].Send(Win(level, quick));
      Result& r = earned[level];
      r.best = r.best == 0 ? (quick ? 1 : 3) : std::min(r.best, quick ? 1 : 3);
      r.stars = std::max(r.stars, quick ? 3 : 2);
      highestWon = std::max(highestWon, level);
    }
    for (DriverSession& copy : copies) {
      const nlohmann::json state = copy.State();
      ASSERT_TRUE(state.is_object()) << copy.Log();
    }
    // Then one of them turns a setting, while the other still holds the value it last read.
    const int who = static_cast<int>(random() % 2);
    const std::string& key = switches[random() % switches.size()];
    const int value = static_cast<int>(random() % 2);
    copies[who].Send("pref set " + key + " " + std::to_string(value) + "\n");
    ASSERT_TRUE(copies[who].State().is_object()) << copies[who].Log();
    lastSet[key] = value;
  }
  // The other copy's last save comes after everything: it must not bring its old values back.
  copies[0].Send("pref get LevelsUnlocked\n");
  copies[0].ReadLine();
  for (DriverSession& copy : copies) EXPECT_EQ(copy.Finish(), 0) << copy.Log();

  const nlohmann::json saved = nlohmann::json::parse(SavedText(data.Path() / "preferences.json"), nullptr, false);
  ASSERT_TRUE(saved.is_object()) << SavedText(data.Path() / "preferences.json");
  EXPECT_EQ(saved["LevelsUnlocked"], highestWon + 1);
  for (const auto& [level, r] : earned) {
    EXPECT_EQ(saved.value("LevelBest_" + std::to_string(level), -1), r.best) << "level " << level;
    EXPECT_EQ(saved.value("LevelStars_" + std::to_string(level), -1), r.stars) << "level " << level;
  }
  for (const auto& [key, value] : lastSet) EXPECT_EQ(saved.value(key, -1), value) << key;
}

// The two copies again, with nothing to order them: each plays its whole script at once, saving as fast
// as it wins, so that their saves overlap at the folder's lock as much as they can.
TEST(TwoCopiesTest, SavesAtTheSameMomentNeverLoseAWin) {
  TemporaryFolder data("two-copies-data"), levels("two-copies-levels");
  FillLevels(levels.Path());
  const std::vector<std::string> args{"--data-dir", data.path(), "--levels-dir", levels.path()};
  DriverSession copies[2] = {DriverSession(args), DriverSession(args)};
  ASSERT_TRUE(copies[0].started() && copies[1].started());
  const int rounds = testing_support::Scaled(30);
  for (int c = 0; c < 2; ++c) {
    std::string script;
    for (int round = 0; round < rounds; ++round) script += Win(4 + c + 2 * (round % 15), round % 3 != 0);
    copies[c].Send(script);
  }
  for (DriverSession& copy : copies) {
    ASSERT_TRUE(copy.State().is_object()) << copy.Log();
    EXPECT_EQ(copy.Finish(), 0) << copy.Log();
  }
  const nlohmann::json saved = nlohmann::json::parse(SavedText(data.Path() / "preferences.json"), nullptr, false);
  ASSERT_TRUE(saved.is_object());
  const int played = std::min(rounds, 15);
  EXPECT_EQ(saved["LevelsUnlocked"], 4 + 1 + 2 * (played - 1) + 1);
  for (int c = 0; c < 2; ++c)
    for (int round = 0; round < played; ++round) {
      const int level = 4 + c + 2 * round;
      // A level played again is played the same way (round % 3 repeats every 15 rounds).
      EXPECT_EQ(saved.value("LevelBest_" + std::to_string(level), 0), round % 3 != 0 ? 1 : 3) << "level " << level;
    }
}

}  // namespace
