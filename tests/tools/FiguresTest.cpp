// The checker's state figures (Figures.h) against a plain enumeration of every swipe sequence, and the
// smaller measures: walled in, reversals, the budget taken from par.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "tools/levelcheck/Figures.h"
#include "tools/levelcheck/LevelFigures.h"

namespace game::levelcheck {
namespace {

ParsedLevel LoadShipped(int n) {
  LevelLoadResult r = LevelAsset::Load(std::string(MORVATH_ASSETS_DIR) + "/levels", n);
  EXPECT_TRUE(r) << r.error.Message();
  return r ? *r.level : ParsedLevel{};
}

// Every sequence of counted swipes, one after another, with no sharing between them.
struct Enumeration {
  std::set<std::pair<uint64_t, int>> resting;  // (state key, swipes spent) met with moves left
  std::set<std::pair<uint64_t, int>> dead;
  int par = 0, parWithWaits = 0;
};

// Whether a win remains from `s` with `s.movesLeft` moves; records what it meets on the way.
bool Walk(const LevelModel& model, const PlayState& s, int spent, Enumeration& e, int& bestWin, int& bestWaitWin,
          bool usedWait) {
  e.resting.insert({s.Key(), spent});
  bool canWin = false;
  for (int d = 0; d < 4; ++d) {
    const auto dir = static_cast<SwipeDirection>(d);
    TurnResult t = model.Swipe(s, dir);
    if (t.end == TurnEnd::free) continue;
    const bool wait = model.level().Slide(s.hero, dir).passed.empty();
    if (t.end == TurnEnd::won) {
      canWin = true;
      bestWaitWin = std::min(bestWaitWin, spent + 1);
      if (!usedWait && !wait) bestWin = std::min(bestWin, spent + 1);
    } else if (t.end == TurnEnd::rest) {
      canWin |= Walk(model, t.after, spent + 1, e, bestWin, bestWaitWin, usedWait || wait);
    }
  }
  if (!canWin) e.dead.insert({s.Key(), spent});
  return canWin;
}

Enumeration Enumerate(const LevelModel& model) {
  Enumeration e;
  int best = 1000, bestWait = 1000;
  Walk(model, model.Start(), 0, e, best, bestWait, false);
  // A key met at some depth as a dead end may be winning at a shallower one: the sets are per depth.
  e.par = best == 1000 ? 0 : best;
  e.parWithWaits = bestWait == 1000 ? 0 : bestWait;
  return e;
}

// Small shipped boards, whose budgets keep 4^budget sequences few.
TEST(LevelCheckFigures, StateCountsMatchAnEnumerationOfEverySequence) {
  for (int n : {1, 2, 4, 7}) {
    SCOPED_TRACE("level " + std::to_string(n));
    ParsedLevel level = LoadShipped(n);
    const LevelModel model(level);
    Enumeration e = Enumerate(model);
    StateFigures f = ExploreStates(model, level.data.levelMoves);
    EXPECT_EQ(f.budget, level.data.levelMoves);
    EXPECT_EQ(f.restingStates, static_cast<long>(e.resting.size()));
    EXPECT_EQ(f.deadEnds, static_cast<long>(e.dead.size()));
    ASSERT_TRUE(f.won);
    EXPECT_EQ(f.par, e.par);
    EXPECT_EQ(f.parWithWaits, e.parWithWaits);
    EXPECT_EQ(SwipesText(f.solution), SwipesText(ShortestWin(model, model.Start()).solution));
    EXPECT_GT(f.deadEnds, 0);
    EXPECT_LT(f.deadEnds, f.restingStates);
  }
}

// Along the shortest win the chaser's walk is the sum of his turns' walks in the model.
TEST(LevelCheckFigures, TheChaserWalkIsCountedAlongTheShortestWin) {
  ParsedLevel level = LoadShipped(5);
  const LevelModel model(level);
  StateFigures f = ExploreStates(model, level.data.levelMoves);
  ASSERT_TRUE(f.won);
  int walked = 0;
  PlayState s = model.Start();
  for (SwipeDirection d : f.solution) {
    TurnResult t = model.Swipe(s, d);
    walked += static_cast<int>(t.chaserPath.size());
    s = t.after;
  }
  EXPECT_EQ(f.chaserWalk, walked);
  EXPECT_GT(f.chaserWalk, 0);
}

// With a slack the budget is par + slack, whatever budget the file gives; fewer moves, fewer states.
TEST(LevelCheckFigures, TheBudgetCanBeTakenFromPar) {
  ParsedLevel level = LoadShipped(2);
  const LevelModel model(level);
  StateFigures full = ExploreStates(model, level.data.levelMoves);
  StateFigures tight = ExploreStates(model, 20, 0);
  ASSERT_TRUE(tight.won);
  EXPECT_EQ(tight.budget, tight.par);
  EXPECT_EQ(tight.par, full.par);
  EXPECT_LT(tight.restingStates, full.restingStates);
  // With no slack at all every state off the shortest wins is a dead end.
  EXPECT_GT(tight.DeadEndShare(), full.DeadEndShare());
  StateFigures none = ExploreStates(model, full.par - 1);
  EXPECT_FALSE(none.won);
  EXPECT_EQ(none.deadEnds, none.restingStates);
}

TEST(LevelCheckFigures, AChaserCutOffFromTheHeroIsWalledIn) {
  struct Case {
    const char* board;
    const char* solution;
    bool walledIn;
  };
  const Case cases[] = {
      // a block above, a block beside, a trap below
      {"E.....\n#.....\nC#....\nx.....\n......\n...P..\n", "forward left", true},
      // the trap gone: he walks down
      {"E.....\n#.....\nC#....\n......\n......\n...P..\n", "forward left", false},
      // a wall across the board with a gap at its east end
      {"E.....\n......\n#####.\n...C..\n......\n...P..\n", "right forward left", false},
      // a wall right across the board between them
      {"E.....\n......\n..P...\n######\n...C..\n......\n", "left forward", true},
  };
  for (const Case& c : cases) {
    const std::string text =
        std::string("selectGridType: grid6_6\nfloorTexture: chess\nwallTexture: orange\ngridColor: 1 1 1\n"
                    "levelMoves: 9\nenemyMoveStep: 1\ntimeToComplete: 60\nexitKind: stairs\nexitFacing: forward\n"
                    "solution: ") +
        c.solution + "\nboard:\n" + c.board;
    LevelLoadResult r = LevelAsset::Parse(text, "walled");
    ASSERT_TRUE(r) << r.error.Message() << "\n" << c.board;
    EXPECT_EQ(ChaserWalledIn(*r.level), c.walledIn) << c.board;
  }
}

TEST(LevelCheckFigures, ReversalsAreSwipesStraightBack) {
  using D = SwipeDirection;
  struct Case {
    std::vector<D> swipes;
    int reversals;
  };
  const Case cases[] = {
      {{}, 0},
      {{D::forward, D::backward}, 1},
      {{D::left, D::right, D::left}, 2},
      {{D::forward, D::right, D::backward, D::left}, 0},
      {{D::forward, D::forward, D::right}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Reversals(c.swipes), c.reversals) << SwipesText(c.swipes);
}

}  // namespace
}  // namespace game::levelcheck
