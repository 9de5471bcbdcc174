// The shipped level set as a whole, measured in the rules model (which the proof shows to play as the game
// does): the simulated players' ramp, lines found by insight rather than learned by heart, room to
// recover, the length of the levels, a chaser who matters, and what the set has always kept — a chaser
// who is never walled in and walks, countdowns long enough, mostly dead ends late on, winning lines apart
// from each other, and every board size, skin and exit in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/levelcheck/Figures.h"
#include "tools/levelcheck/Generate.h"
#include "tools/levelcheck/LevelFigures.h"
#include "tools/levelcheck/Lines.h"
#include "tools/levelcheck/Players.h"

namespace game::levelcheck {
namespace {

// Loads and measures the 35 shipped levels once per process, then holds the figures against fixed
// limits. The first call of At from whichever test runs first fills the static vector in Set, and
// later calls read the same const results, so the tests need no order. For each level the board is
// explored within its own move budget, lines and simulated players are measured from that
// exploration, and a second search leaves the chaser out. Several tests compare a level with the
// one before it.
constexpr int kLevels = 35;
// Levels below this one escape most limits but still serve as neighbours: the checks at level 6
// read level 5's rank and par.
constexpr int kFirstSearched = 6;

struct Measured {
  ParsedLevel level;
  StateFigures states;
  LinesFigures lines;
  PlayerShares players;
  int freePar = 0;
  int Rank() const { return players.Rank(); }
  // Taking the best of the three serves both limits: a floor is met when one of them reaches it, a
  // ceiling only when all three stay under it. The aided and 4-look players are left out.
  double BestLookahead() const {
    return std::max({players.Of(PlayerKind::look1), players.Of(PlayerKind::look2), players.Of(PlayerKind::look3)});
  }
};

// If a level fails to load, the exception leaves the static uninitialised, so the next call starts
// over.
const std::vector<Measured>& Set() {
  static const std::vector<Measured> set = [] {
    std::vector<Measured> out;
    for (int n = 1; n <= kLevels; ++n) {
      LevelLoadResult r = LevelAsset::Load(std::string(MORVATH_ASSETS_DIR) + "/levels", n);
      if (!r) throw std::runtime_error(r.error.Message());
      Measured m;
      m.level = *r.level;
      out.push_back(std::move(m));
    }
    // Measuring starts only after all files have loaded, so a bad file throws before any search is
    // run.
    for (Measured& m : out) {
      const LevelModel model(m.level);
      const int budget = m.level.data.levelMoves;
      std::unique_ptr<Exploration> e = Explore(model, budget);
      m.states = e->figures;
      // A level without a win keeps default lines and players, which say nothing about it.
      if (m.states.won) {
        Lookahead look(e->graph);
        m.lines = MeasureLines(*e, look, budget);
        m.players = PlayAll(*e, budget, PlayersOptions{});
      }
      ModelSettings alone;
      alone.ignoreChaser = true;
      const LevelModel free(m.level, alone);
      SearchResult r = ShortestWin(free, free.Start());
      // Here 0 means that no win was found even without the chaser, not a win in zero swipes.
      m.freePar = r.won ? static_cast<int>(r.solution.size()) : 0;
    }
    return out;
  }();
  return set;
}

// Takes the level number, 1 to kLevels, with no range check; level 1 is at index 0.
const Measured& At(int n) { return Set()[static_cast<size_t>(n - 1)]; }

std::string Shares(const Measured& m) {
  std::string out;
  for (PlayerKind k : kPlayerKinds) out += std::string(PlayerName(k)) + " " + ShareText(m.players.Of(k)) + ", ";
  return out + "rank " + std::string(RankName(m.Rank()));
}

TEST(LevelSet, TheRampOfThePlayersRisesStepByStep) {
  // All wins are asserted before any comparison, because the loop below also reads the level
  // before, whose rank means nothing without a win.
  for (int n = 1; n <= kLevels; ++n) ASSERT_TRUE(At(n).states.won) << "level " << n;
  for (int n = kFirstSearched; n <= kLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n) + ": " + Shares(At(n)));
    // The rank falls by at most one step and rises by at most two from one level to the next.
    const int rise = At(n).Rank() - At(n - 1).Rank();
    EXPECT_GE(rise, -1) << "after level " << n - 1 << ": " << Shares(At(n - 1));
    EXPECT_LE(rise, 2) << "after level " << n - 1 << ": " << Shares(At(n - 1));
    if (n <= 15) {
      EXPECT_GE(At(n).BestLookahead(), 0.5) << "levels 6-15 are won by a player looking 1-3 swipes ahead";
    } else {
      EXPECT_LE(At(n).BestLookahead(), 0.05) << "from level 16 on no 1-3 look player wins more than 5%";
    }
    if (n >= 26) {
      EXPECT_LE(At(n).players.Of(PlayerKind::aided), 0.05) << "from level 26 on the aided player wins at most 5%";
    }
  }
  int deepWins = 0;
  // Levels 26-35 are ten, so at most five such wins leaves at least five that the 4-look player
  // wins less than half the time.
  for (int n = 26; n <= kLevels; ++n) deepWins += At(n).players.Of(PlayerKind::look4) >= 0.5 ? 1 : 0;
  EXPECT_LE(deepWins, 5) << "levels of 26-35 that the 4-look player wins half the time";
}

TEST(LevelSet, LinesAreFoundByInsightNotLearnedByHeart) {
  for (int n = kFirstSearched; n <= kLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const LinesFigures& lines = At(n).lines;
    // The count can exceed the lines kept, and the loop below would then pass over the rest
    // unseen.
    ASSERT_EQ(lines.count, static_cast<int64_t>(lines.lines.size())) << "every shortest line is measured";
    for (const LineFigures& l : lines.lines) {
      SCOPED_TRACE(SwipesText(l.swipes));
      EXPECT_LT(l.heroLoop, 2) << "the line walks a loop of " << l.heroLoop << " rests twice";
      EXPECT_LE(l.mostStops, 2) << "the line stops on one cell more than twice";
      EXPECT_LE(l.nearest, 2) << "Morvath never comes within two cells of the hero at rest";
      if (n >= 20) {
        // Whole numbers keep the 60% limit exact: of 15 swipes 9 may be forced (90 <= 90), but 10
        // may not (100 > 90).
        EXPECT_LE(l.forced * 10, static_cast<int>(l.swipes.size()) * 6) << l.forced << " of the swipes are forced";
        EXPECT_GE(l.deviations, 1) << "no swipe the 3-look player would not make";
      }
    }
  }
}

TEST(LevelSet, ParRisesByZeroToTwoToAFinaleOf14To18WithRoomToRecover) {
  EXPECT_GE(At(kLevels).states.par, 14);
  EXPECT_LE(At(kLevels).states.par, 18);
  for (int n = kFirstSearched; n <= kLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const int rise = At(n).states.par - At(n - 1).states.par;
    EXPECT_GE(rise, 0);
    EXPECT_LE(rise, 2);
    const int slack = At(n).level.data.levelMoves - At(n).states.par;
    EXPECT_GE(slack, n >= 20 ? 1 : 0);
    EXPECT_LE(slack, 3);
  }
}

TEST(LevelSet, TheChaserIsNeverWalledInAndWalksAlongTheWin) {
  for (int n = 4; n <= kLevels; ++n) {
    EXPECT_FALSE(ChaserWalledIn(At(n).level)) << "level " << n;
    // Doubling avoids rounding half of an odd par: for par 11, 5 cells fail (10 < 11) and 6 pass.
    EXPECT_GE(2 * At(n).states.chaserWalk, At(n).states.par)
        << "level " << n << ": he walks " << At(n).states.chaserWalk << " cells in " << At(n).states.par << " swipes";
  }
  int wellAbove = 0;
  for (int n = kFirstSearched; n <= kLevels; ++n) wellAbove += At(n).states.par >= At(n).freePar + 3 ? 1 : 0;
  // The loop covers 30 levels, so up to six may fall short of the margin.
  EXPECT_GE(wellAbove, 24) << "levels whose par is at least the par ignoring the chaser + 3";
}

TEST(LevelSet, CountdownsDeadEndsAndParInTheFile) {
  for (int n = kFirstSearched; n <= kLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const Measured& m = At(n);
    const int time = m.level.data.timeToComplete;
    // A time of 0 is exempt; otherwise par 15 needs at least 180 seconds.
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
    // Each pair is compared once, and pairs within levels 1-5 are skipped: level 1 starts at 6,
    // level 10 at 11.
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
  // The sets count distinct values in use, so these exact totals must change when levels begin to
  // use a new size, skin or exit.
  EXPECT_EQ(grids.size(), 6u);
  EXPECT_EQ(floors.size(), 3u);
  EXPECT_EQ(walls.size(), 3u);
  EXPECT_EQ(exits.size(), 2u);
}

}  // namespace
}  // namespace game::levelcheck
