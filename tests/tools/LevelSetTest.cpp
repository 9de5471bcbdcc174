// The shipped level set as a whole, measured in the rules model (which the differential run proves to
// play as the game does): the par ramp, a chaser who is never walled in and walks, par well above the
// par without him on most levels, tight budgets late on, countdowns long enough, mostly dead ends late
// on, winning lines apart from each other, and every board size, skin and exit in use.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tools/levelcheck/Figures.h"
#include "tools/levelcheck/Generate.h"
#include "tools/levelcheck/LevelFigures.h"

namespace game::levelcheck {
namespace {

constexpr int kLevels = 35;
constexpr int kFirstSearched = 6;

struct Measured {
  ParsedLevel level;
  StateFigures states;
  int freePar = 0;
};

const std::vector<Measured>& Set() {
  static const std::vector<Measured> set = [] {
    std::vector<Measured> out;
    for (int n = 1; n <= kLevels; ++n) {
      LevelLoadResult r = LevelAsset::Load(std::string(MORVATH_ASSETS_DIR) + "/levels", n);
      if (!r) throw std::runtime_error(r.error.Message());
      Measured m{*r.level, {}, 0};
      out.push_back(std::move(m));
    }
    for (Measured& m : out) {
      const LevelModel model(m.level);
      m.states = ExploreStates(model, m.level.data.levelMoves);
      ModelSettings alone;
      alone.ignoreChaser = true;
      const LevelModel free(m.level, alone);
      SearchResult r = ShortestWin(free, free.Start());
      m.freePar = r.won ? static_cast<int>(r.solution.size()) : 0;
    }
    return out;
  }();
  return set;
}

const Measured& At(int n) { return Set()[static_cast<size_t>(n - 1)]; }

TEST(LevelSet, ParRisesToAFinaleOf18To22WithNoDropOfMoreThanOne) {
  for (int n = 1; n <= kLevels; ++n) ASSERT_TRUE(At(n).states.won) << "level " << n;
  EXPECT_GE(At(kLevels).states.par, 18);
  EXPECT_LE(At(kLevels).states.par, 22);
  for (int n = kFirstSearched + 1; n <= kLevels; ++n)
    EXPECT_GE(At(n).states.par, At(n - 1).states.par - 1) << "level " << n << " after level " << n - 1;
}

TEST(LevelSet, TheChaserIsNeverWalledInAndWalksAlongTheWin) {
  for (int n = 4; n <= kLevels; ++n) {
    EXPECT_FALSE(ChaserWalledIn(At(n).level)) << "level " << n;
    EXPECT_GE(2 * At(n).states.chaserWalk, At(n).states.par)
        << "level " << n << ": he walks " << At(n).states.chaserWalk << " cells in " << At(n).states.par << " swipes";
  }
  int wellAbove = 0;
  for (int n = kFirstSearched; n <= kLevels; ++n) wellAbove += At(n).states.par >= At(n).freePar + 3 ? 1 : 0;
  EXPECT_GE(wellAbove, 24) << "levels whose par is at least the par ignoring the chaser + 3";
}

TEST(LevelSet, BudgetsCountdownsAndDeadEnds) {
  for (int n = kFirstSearched; n <= kLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const Measured& m = At(n);
    const int slack = m.level.data.levelMoves - m.states.par;
    EXPECT_GE(slack, 0);
    if (n >= 20) {
      EXPECT_LE(slack, 2);
    }
    const int time = m.level.data.timeToComplete;
    EXPECT_TRUE(time == 0 || time >= 12 * m.states.par) << time << " s for par " << m.states.par;
    if (n >= 15) {
      EXPECT_GE(m.states.DeadEndShare(), 0.5);
    }
    // A wait never wins sooner, so par is the fewest counted swipes and the solution line can hold it.
    EXPECT_EQ(m.states.parWithWaits, m.states.par);
    ASSERT_TRUE(m.level.data.par.has_value());
    EXPECT_EQ(*m.level.data.par, m.states.par);
  }
}

TEST(LevelSet, WinningLinesAreAtLeastThreeEditsApart) {
  for (int a = 1; a <= kLevels; ++a) {
    for (int b = std::max(a + 1, kFirstSearched); b <= kLevels; ++b) {
      EXPECT_GE(SymmetricEditDistance(At(a).states.solution, At(b).states.solution), 3)
          << "levels " << a << " and " << b << ": " << SwipesText(At(a).states.solution) << " / "
          << SwipesText(At(b).states.solution);
    }
  }
}

TEST(LevelSet, EveryBoardSizeSkinAndExitIsUsed) {
  std::set<int> grids, floors, walls, exits;
  for (int n = 1; n <= kLevels; ++n) {
    const ParsedLevel& l = At(n).level;
    grids.insert(static_cast<int>(l.data.selectGridType));
    floors.insert(static_cast<int>(l.data.floorTexture));
    walls.insert(static_cast<int>(l.data.wallTexture));
    exits.insert(static_cast<int>(l.exitKind));
  }
  EXPECT_EQ(grids.size(), 6u);
  EXPECT_EQ(floors.size(), 3u);
  EXPECT_EQ(walls.size(), 3u);
  EXPECT_EQ(exits.size(), 2u);
}

}  // namespace
}  // namespace game::levelcheck
