// The level checker: the rules model (clear-line catch, waits, kept cells), the search, the solution writer, the
// command line on the two faulty fixtures, and the shipped levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/levelcheck/LevelFiles.h"
#include "tools/levelcheck/LevelFigures.h"

namespace game::levelcheck {
namespace {

using engine::GridIndex;

ParsedLevel ParseOrDie(const std::string& text) {
  LevelLoadResult r = LevelAsset::Parse(text, "test");
  EXPECT_TRUE(r) << r.error.Message();
  return r ? *r.level : ParsedLevel{};
}

std::string Level(const std::string& grid, int moves, int step, const std::string& solution, const std::string& board,
                  const std::string& exitFacing = "forward", const std::string& enemyFacing = "backward") {
  return "selectGridType: " + grid + "\nfloorTexture: chess\nwallTexture: orange\ngridColor: 1 1 1\nlevelMoves: " +
         std::to_string(moves) + "\nenemyMoveStep: " + std::to_string(step) +
         "\ntimeToComplete: 60\nenemyFacing: " + enemyFacing + "\nexitKind: stairs\nexitFacing: " + exitFacing +
         "\nsolution: " + solution + "\nboard:\n" + board;
}

// The hero stops against a crate; the chaser stands just beyond it, so his detection box reaches the
// hero, but a catch needs a clear line. Without the crate the same run ends in his grip.
TEST(LevelCheckModel, ACrateBetweenTheTwoPreventsTheCatch) {
  struct Case {
    const char* board;
    TurnEnd end;
  };
  for (const Case& c : {Case{"E.....\n"
                             "......\n"
                             "......\n"
                             "......\n"
                             "......\n"
                             "P..#C.\n",
                             TurnEnd::rest},
                        Case{"E.....\n"
                             "......\n"
                             "......\n"
                             "......\n"
                             "......\n"
                             "P...C.\n",
                             TurnEnd::caught}}) {
    SCOPED_TRACE(c.board);
    ParsedLevel level = ParseOrDie(Level("grid6_6", 6, 0, "forward", c.board, "forward", "left"));
    const LevelModel model(level);
    TurnResult t = model.Swipe(model.Start(), SwipeDirection::right);
    EXPECT_EQ(t.end, c.end);
  }
}

// A swipe into a wall beside the hero counts: a move is spent, the hero stays in his cell and the
// chaser walks his cells.
TEST(LevelCheckModel, AWaitIntoAnAdjacentWallSpendsAMoveAndTheChaserWalks) {
  ParsedLevel level = ParseOrDie(Level("grid9_9", 9, 2, "forward right",
                                       "........E\n"
                                       ".........\n"
                                       ".........\n"
                                       ".........\n"
                                       ".........\n"
                                       "........C\n"
                                       ".........\n"
                                       ".........\n"
                                       "P........\n",
                                       "right"));
  const LevelModel model(level);
  TurnResult t = model.Swipe(model.Start(), SwipeDirection::left);
  ASSERT_EQ(t.end, TurnEnd::rest);
  EXPECT_EQ(t.after.hero, GridIndex(0, 0));
  EXPECT_EQ(t.after.movesLeft, 8);
  EXPECT_EQ(t.after.lastStop, static_cast<int>(SwipeDirection::left));
  EXPECT_EQ(t.chaserPath.size(), 2u);
  EXPECT_NE(t.after.chaser, GridIndex(8, 3));
}

// Walled in by blocks and a trap the chaser finds no path: it stays and its cells add up turn by turn.
TEST(LevelCheckModel, CellsWithoutAPathAreKeptForLaterTurns) {
  ParsedLevel level = ParseOrDie(Level("grid6_6", 6, 2, "forward left",
                                       "E.....\n"
                                       "#.....\n"
                                       "C#....\n"
                                       "x.....\n"
                                       "......\n"
                                       "...P..\n"));
  LevelModel model(level);
  TurnResult first = model.Swipe(model.Start(), SwipeDirection::forward);
  ASSERT_EQ(first.end, TurnEnd::rest);
  EXPECT_TRUE(first.chaserPath.empty());
  EXPECT_EQ(first.after.chaser, GridIndex(0, 3));
  EXPECT_EQ(first.after.chaserBudget, 2);
  TurnResult second = model.Swipe(first.after, SwipeDirection::right);
  EXPECT_EQ(second.after.chaserBudget, 4);
  // A swipe towards the side of the last stop spends nothing.
  EXPECT_EQ(model.Swipe(first.after, SwipeDirection::forward).end, TurnEnd::free);
}

// On an open board the chaser walks exactly its step, one neighbouring cell at a time, each one nearer
// the hero's start corner.
TEST(LevelCheckModel, TheChaserWalksItsStepTowardsTheHero) {
  ParsedLevel level = ParseOrDie(Level("grid9_9", 9, 2, "forward right",
                                       "........E\n"
                                       ".........\n"
                                       ".........\n"
                                       ".........\n"
                                       ".........\n"
                                       ".........\n"
                                       ".........\n"
                                       "........C\n"
                                       "P........\n",
                                       "right"));
  LevelModel model(level);
  TurnResult t = model.Swipe(model.Start(), SwipeDirection::forward);
  ASSERT_EQ(t.end, TurnEnd::rest);
  ASSERT_EQ(t.chaserPath.size(), 2u);
  auto distance = [](GridIndex a, GridIndex b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); };
  GridIndex at(8, 1);
  for (GridIndex c : t.chaserPath) {
    EXPECT_EQ(distance(c, at), 1);
    EXPECT_EQ(distance(c, GridIndex(0, 0)), distance(at, GridIndex(0, 0)) - 1);
    at = c;
  }
  EXPECT_EQ(t.after.chaser, at);
  EXPECT_EQ(t.after.chaserBudget, 0);
}

TEST(LevelCheckSearch, FindsTheShortestWinAroundTheChaser) {
  std::ifstream in(std::string(MORVATH_TEST_DATA_DIR) + "/levelcheck/wrong-solution.txt");
  std::stringstream text;
  text << in.rdbuf();
  ParsedLevel level = ParseOrDie(text.str());
  LevelFigures f = Analyse(level);
  // Straight up is one swipe without the chaser, but it runs past his face.
  EXPECT_TRUE(f.freeWinnable);
  EXPECT_EQ(f.freePar, 1);
  ASSERT_TRUE(f.winnable);
  EXPECT_EQ(f.par, 3);
  EXPECT_EQ(SwipesText(f.solution), "right forward left");
  EXPECT_EQ(f.slack, 3);
  EXPECT_TRUE(f.chaserMatters);
  EXPECT_EQ(f.firstSwipeWins, 1);
  EXPECT_EQ(f.firstSwipes, 2);
  EXPECT_FALSE(f.authoredWins);
  EXPECT_NE(f.authoredFault.find("caught at (0, 2)"), std::string::npos) << f.authoredFault;
}

TEST(LevelCheckSearch, ProvesTheUnwinnableFixtureHasNoWin) {
  std::ifstream in(std::string(MORVATH_TEST_DATA_DIR) + "/levelcheck/unwinnable.txt");
  std::stringstream text;
  text << in.rdbuf();
  ParsedLevel level = ParseOrDie(text.str());
  LevelFigures f = Analyse(level);
  EXPECT_FALSE(f.winnable);
  EXPECT_TRUE(f.freeWinnable);
  EXPECT_EQ(f.firstSwipeWins, 0);
}

TEST(LevelCheckFiles, WithSolutionChangesOnlyTheSolutionLine) {
  const std::string text = "# solution: in a comment\r\nlevelMoves: 4\r\n  solution :  left\r\nboard:\r\nE.\r\n";
  std::optional<std::string> out = WithSolution(text, {SwipeDirection::forward, SwipeDirection::right});
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, "# solution: in a comment\r\nlevelMoves: 4\r\n  solution : forward right\r\nboard:\r\nE.\r\n");
  EXPECT_FALSE(WithSolution("levelMoves: 4\n", {SwipeDirection::left}));
}

// Every shipped level is winnable in the model and its own solution is such a win (the replay in the game
// is the ctest entry levelcheck.shipped_levels).
TEST(LevelCheckShipped, EveryLevelCarriesAWinningSolution) {
  for (int n = 1; n <= 35; ++n) {
    LevelLoadResult r = LevelAsset::Load(std::string(MORVATH_ASSETS_DIR) + "/levels", n);
    ASSERT_TRUE(r) << r.error.Message();
    LevelFigures f = Analyse(*r.level);
    EXPECT_TRUE(f.winnable) << "level " << n;
    EXPECT_TRUE(f.authoredWins) << "level " << n << ": " << f.authoredFault;
    EXPECT_LE(f.par, f.budget) << "level " << n;
  }
}

struct CliRun {
  int status;
  std::string out;
};

CliRun RunChecker(const std::string& args) {
  CliRun run{-1, {}};
  FILE* pipe = popen((std::string("'") + LEVELCHECK_BINARY + "' " + args + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(LevelCheckCommand, ReportsBothFaultyFixturesAsFailuresWithTheirReasons) {
  const std::string dir = std::string(MORVATH_TEST_DATA_DIR) + "/levelcheck/";
  CliRun run = RunChecker("--no-replay '" + dir + "unwinnable.txt' '" + dir + "wrong-solution.txt'");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("unwinnable.txt"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("FAIL: unwinnable: no sequence of 6 swipes or fewer"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("FAIL: the authored solution loses: swipe 1 (forward): caught"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("2 level(s), 2 failed"), std::string::npos) << run.out;
}

TEST(LevelCheckCommand, VersionPrintsTheProjectVersion) {
  CliRun run = RunChecker("--version");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, std::string("levelcheck ") + MORVATH_EXPECTED_VERSION + "\n");
}

TEST(LevelCheckCommand, RejectsAnUnknownOption) {
  CliRun run = RunChecker("--frobnicate");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("unknown option '--frobnicate'"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace game::levelcheck
