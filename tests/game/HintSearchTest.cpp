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

// A position whose search has no end in sight: level 27 (pinned) with his step taken to 0, 29 moves
// and a freeze potion in the middle — the position a forged replay code once reached, whose hint then
// ran for minutes. Both searches stop at their cap of model turns and say that they do not know.
TEST(HintSearchTest, BothSearchesStopAtTheirCapOfTurnsAndSayTheyDoNotKnow) {
  LevelLoadResult r = LevelAsset::Load(MORVATH_TEST_DATA_DIR "/pinned", 27);
  ASSERT_TRUE(r) << r.error.Message();
  const std::vector<PickUp> potion{{PickUpKind::freeze, CellCentre(r.level->data.selectGridType, 4, 4), 30}};
  const LevelModel model(*r.level, ModelSettings{false, true, 2}, potion);
  PlayState s = model.Start();
  s.step = 0;
  s.movesLeft = 29;
  const SearchResult hint = HintSearch(model, s);
  EXPECT_TRUE(hint.capped);
  EXPECT_FALSE(hint.won);
  EXPECT_EQ(hint.statesVisited, kPlayerSearchTurns);
  const SearchResult bfs = ShortestWin(model, s, 1000);
  EXPECT_TRUE(bfs.capped);
  EXPECT_EQ(bfs.statesVisited, 1000);
  // A search that ends before its cap is not capped, and its answer stands.
  const SearchResult start = HintSearch(model, model.Start());
  EXPECT_FALSE(start.capped);
  EXPECT_TRUE(start.won);
}

}  // namespace
