// The level checker: its model of the chaser and the catch, the search, the solution writer, the
// command line on the two faulty fixtures, and the shipped levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/levelcheck/LevelFiles.h"
#include "tools/levelcheck/LevelModel.h"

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

bool ZoneHas(const std::vector<ZoneOffset>& zone, int ahead, int side) {
  return std::any_of(zone.begin(), zone.end(), [&](const ZoneOffset& z) { return z.ahead == ahead && z.side == side; });
}

// The detection box reaches one cell ahead and one behind on the 6×6 board but not two ahead, and never
// beside; on the boards with smaller cells it reaches two ahead, and on the smallest cells the box (one
// unit wide) overlaps the side cells too.
TEST(LevelCheckZone, FollowsTheDetectionBoxOfEachBoard) {
  struct Case {
    GridType grid;
    bool twoAhead, sides;
  };
  for (const Case& c : {Case{GridType::grid6_6, false, false}, Case{GridType::grid7_6, true, false},
                        Case{GridType::grid7_7, true, false}, Case{GridType::grid8_8, true, true},
                        Case{GridType::grid9_9, true, true}}) {
    std::vector<ZoneOffset> zone = CatchZone(c.grid);
    SCOPED_TRACE(std::string(GridTypeName(c.grid)));
    EXPECT_TRUE(ZoneHas(zone, 0, 0));
    EXPECT_TRUE(ZoneHas(zone, 1, 0));
    EXPECT_TRUE(ZoneHas(zone, -1, 0));
    EXPECT_FALSE(ZoneHas(zone, -2, 0));
    EXPECT_FALSE(ZoneHas(zone, 3, 0));
    EXPECT_EQ(ZoneHas(zone, 2, 0), c.twoAhead);
    EXPECT_EQ(ZoneHas(zone, 0, 1), c.sides);
    EXPECT_EQ(ZoneHas(zone, 0, -1), c.sides);
    EXPECT_FALSE(ZoneHas(zone, 0, 2));
  }
}

// The chaser stands between two blocks and can leave west or east. Its first request is made at the
// swipe, while the hero still stands on its start cell (south-west), so it steps west; the second is made
// on entering that cell and aims wherever the hero is by then: a slow hero is still at the start, a fast
// one already at the far (south-east) end of its slide, and the chaser turns back east.
constexpr const char* kFork =
    "E.....\n"
    "..#...\n"
    "..C...\n"
    "..#...\n"
    "......\n"
    "P.....\n";

TEST(LevelCheckModel, TheChaserAimsAtTheCellTheHeroStandsInWhenItAsks) {
  ParsedLevel level = ParseOrDie(Level("grid6_6", 6, 2, "forward", kFork));
  ModelSettings slow;
  slow.heroSpeedRatio = 0.01;
  ModelSettings fast;
  fast.heroSpeedRatio = 100;
  const LevelModel slowModel(level, slow), fastModel(level, fast);
  TurnResult s = slowModel.Swipe(slowModel.Start(), SwipeDirection::right);
  TurnResult f = fastModel.Swipe(fastModel.Start(), SwipeDirection::right);
  ASSERT_EQ(s.end, TurnEnd::rest);
  ASSERT_EQ(f.end, TurnEnd::rest);
  EXPECT_EQ(s.after.hero, GridIndex(5, 0));
  ASSERT_EQ(s.chaserPath.size(), 2u);
  ASSERT_EQ(f.chaserPath.size(), 2u);
  EXPECT_EQ(s.chaserPath[0], GridIndex(1, 3));
  EXPECT_EQ(f.chaserPath[0], GridIndex(1, 3));
  EXPECT_NE(s.chaserPath[1], GridIndex(2, 3));
  EXPECT_EQ(f.chaserPath[1], GridIndex(2, 3));
  EXPECT_EQ(f.after.chaserFacing, SwipeDirection::right);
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
// the hero (who, slow here, is still on its start cell).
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
  ModelSettings slow;
  slow.heroSpeedRatio = 0.01;
  LevelModel model(level, slow);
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
  EXPECT_NE(f.authoredFault.find("caught at (0, 3)"), std::string::npos) << f.authoredFault;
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

TEST(LevelCheckCommand, RejectsAnUnknownOption) {
  CliRun run = RunChecker("--frobnicate");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("unknown option '--frobnicate'"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace game::levelcheck
