// The differential run's pieces: the level copy the game plays, the seeded sequences, and a game that
// cannot be run reported as a failure, never as agreement. (The run itself over every shipped level is
// the ctest entry levelcheck.differential.)
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/levelcheck/Differential.h"

namespace game::levelcheck {
namespace {

std::string Shipped(int n) {
  std::ifstream in(std::string(MORVATH_ASSETS_DIR) + "/levels/" + LevelAsset::FileName(n));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DifferentialLevelCopy, DropsTheCountdownAndThePowerUpPointsAndNothingElse) {
  const std::string text =
      "# Level 9 - o marks\nselectGridType: grid6_6\nfloorTexture: wooden\ntimeToComplete: 90\nboard:\n"
      "Po...E\n......\n......\n......\n..o...\n.....C\n";
  const std::string copy = WithoutCountdownAndPowerUps(text);
  EXPECT_EQ(copy,
            "# Level 9 - o marks\nselectGridType: grid6_6\nfloorTexture: wooden\ntimeToComplete: 0\nboard:\n"
            "P....E\n......\n......\n......\n......\n.....C\n");
  // A shipped level with power-up points still loads as the same board once they are floor.
  LevelLoadResult original = LevelAsset::Parse(Shipped(35), "35.txt");
  LevelLoadResult played = LevelAsset::Parse(WithoutCountdownAndPowerUps(Shipped(35)), "35.txt");
  ASSERT_TRUE(original) << original.error.Message();
  ASSERT_TRUE(played) << played.error.Message();
  EXPECT_EQ(played.level->data.timeToComplete, 0);
  EXPECT_TRUE(played.level->ElementsOf(CellKind::powerUpPoint).empty());
  EXPECT_EQ(played.level->playerCell, original.level->playerCell);
  EXPECT_EQ(played.level->exitCell, original.level->exitCell);
}

// A sequence is fixed by its seed, holds only swipes the game counts, and stops where the attempt does.
TEST(DifferentialSequences, AreSeededCountedAndEndWithTheAttempt) {
  LevelLoadResult loaded = LevelAsset::Parse(Shipped(20), "20.txt");
  ASSERT_TRUE(loaded) << loaded.error.Message();
  const LevelModel model(*loaded.level);
  bool differ = false;
  for (int i = 0; i < 20; ++i) {
    const std::vector<SwipeDirection> a = DifferentialSequence(model, 7, 20, i);
    EXPECT_EQ(a, DifferentialSequence(model, 7, 20, i));
    differ = differ || a != DifferentialSequence(model, 8, 20, i);
    ASSERT_FALSE(a.empty());
    EXPECT_LE(static_cast<int>(a.size()), loaded.level->data.levelMoves);
    PlayState s = model.Start();
    for (size_t k = 0; k < a.size(); ++k) {
      EXPECT_NE(static_cast<int>(a[k]), s.lastStop) << "swipe " << k << " would not count";
      TurnResult t = model.Swipe(s, a[k]);
      if (k + 1 < a.size()) {
        EXPECT_EQ(t.end, TurnEnd::rest) << "the attempt ended before swipe " << k + 2;
      }
      s = t.after;
    }
  }
  EXPECT_TRUE(differ) << "another seed draws other sequences";
}

TEST(DifferentialCommand, AGameThatCannotBeRunIsAFailure) {
  FILE* pipe = popen((std::string("'") + LEVELCHECK_BINARY + "' --differential 1 --game /bin/false 7 2>/dev/null").c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string out;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = pclose(pipe);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << out;
  EXPECT_NE(out.find("differential: the game refuses --path-mode"), std::string::npos) << out;
}

}  // namespace
}  // namespace game::levelcheck
