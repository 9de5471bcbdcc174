// The hint's best-first search finds wins exactly as long as the model's breadth-first ShortestWin,
// and the same "no win", from positions met on seeded random swipes through shipped levels.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/LevelAsset.h"
#include "core/LevelModel.h"
#include "ui/PlayAdvisor.h"

namespace {

using namespace game;

TEST(HintSearchTest, AsShortAsTheBreadthFirstSearch) {
  int compared = 0, wins = 0;
  for (int levelNumber : {4, 12, 20, 28, 35}) {
    LevelLoadResult r = LevelAsset::Load(std::string(MORVATH_ASSETS_DIR) + "/levels", levelNumber);
    ASSERT_TRUE(r) << r.error.Message();
    const LevelModel model(*r.level, ModelSettings{false, true});
    std::mt19937 rng(static_cast<unsigned>(levelNumber));
    for (int sequence = 0; sequence < 6; ++sequence) {
      PlayState s = model.Start();
      while (s.movesLeft > 0) {
        const SearchResult bfs = ShortestWin(model, s);
        const SearchResult best = HintSearch(model, s);
        ASSERT_EQ(best.won, bfs.won) << "level " << levelNumber;
        if (bfs.won) {
          EXPECT_EQ(best.solution.size(), bfs.solution.size()) << "level " << levelNumber;
          // The hinted line really wins.
          PlayState t = s;
          TurnResult last;
          for (SwipeDirection d : best.solution) {
            last = model.Swipe(t, d);
            t = last.after;
          }
          EXPECT_EQ(last.end, TurnEnd::won) << "level " << levelNumber;
          ++wins;
        }
        ++compared;
        const SwipeDirection d = static_cast<SwipeDirection>(std::uniform_int_distribution<int>(0, 3)(rng));
        if (s.lastStop == static_cast<int>(d)) continue;
        const TurnResult t = model.Swipe(s, d);
        if (t.end != TurnEnd::rest) break;
        s = t.after;
      }
    }
  }
  EXPECT_GT(compared, 30);
  EXPECT_GT(wins, 5);
}

}  // namespace
