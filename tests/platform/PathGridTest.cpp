// Tests of the grid path-finder: routes on hand-drawn boards, the answer statuses, snapshot semantics,
// delivery in each threading mode, stable tie-breaking, and A* checked against plain BFS and Dijkstra
// oracles on seeded random boards.
//
// [SECTION] board maps and route checks
// [SECTION] routes on hand-drawn boards
// [SECTION] statuses and bad input
// [SECTION] snapshots and delivery
// [SECTION] oracles on random boards
#include "platform/pathfinding/PathGrid.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <queue>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/Random.h"

namespace engine {
namespace {

// [SECTION] board maps and route checks

// A board drawn as text, row y = 0 first. '.' open, '#' blocked, 'S' start, 'G' goal, 'n' open but no
// diagonal steps may leave it, '1'..'9' open with that weighting, 'x' a blocked start cell.
struct Board {
  int width = 0, height = 0;
  // These keep their default value when the map has no matching letter. Tests that draw such a map
  // pass their own indices.
  GridIndex start, goal;
  PathGrid grid;

  // Needs at least one row, and rows at least as long as the first, since the first row sets the
  // width for all. The size is set before any cell, because a grid without a size has no cells to
  // change. The column in the text is x and the row is y.
  explicit Board(const std::vector<std::string>& rows, PathGridSettings settings = {}) : grid(WithDefaults(settings)) {
    height = static_cast<int>(rows.size());
    width = static_cast<int>(rows.front().size());
    grid.SetSize(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
        const GridIndex at(x, y);
        if (c == 'S' || c == 'x') start = at;
        if (c == 'G') goal = at;
        // 'x' is handled here and in the start test above, so such a cell is both the start and
        // blocked.
        if (c == '#' || c == 'x') grid.SetWalkable(at, false);
        if (c == 'n') grid.SetNodeMode(at, NodeDiagonalMode::NoDiagonal);
        if (c >= '1' && c <= '9') grid.SetWeighting(at, static_cast<float>(c - '0'));
      }
    }
  }
  // Fills in a threading mode only when the caller left it unset, so plain boards answer at a
  // known Upkeep rather than whenever a worker finishes. It is static because it runs in the
  // initializer list, before the grid exists.
  static PathGridSettings WithDefaults(PathGridSettings settings) {
    if (!settings.threading) settings.threading = PathThreading::Deterministic;
    return settings;
  }
};

std::vector<GridIndex> Indices(const Path& path) {
  std::vector<GridIndex> out;
  for (const PathNodeInfo& node : path.Nodes()) out.push_back(node.index);
  return out;
}

// Empty when `route` is a legal route of `grid` from start to goal in `mode`, else what is wrong.
std::string RouteProblem(const PathGrid& grid, const std::vector<GridIndex>& route, GridIndex start, GridIndex goal,
                         DiagonalMode mode) {
  // Must come first, since front and back are undefined on an empty vector.
  if (route.empty()) return "empty route";
  if (route.front() != start) return "does not begin at the start";
  if (route.back() != goal) return "does not end at the goal";
  // Each step is judged by the cell it enters, so the walkability of the start cell is not
  // checked; a blocked start may be left.
  for (size_t i = 1; i < route.size(); ++i) {
    const GridIndex a = route[i - 1], b = route[i];
    const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    // Contains is tested first because reading a cell outside the grid logs a message.
    if (!grid.Contains(b) || !grid.IsWalkable(b)) return "enters a blocked cell at step " + std::to_string(i);
    if (dx + dy == 1) continue;
    // After the straight steps are accepted, only one cell on both axes at once is left as legal.
    // A repeated cell, with both differences 0, is therefore reported as a jump too.
    if (dx != 1 || dy != 1) return "jumps at step " + std::to_string(i);
    if (mode == DiagonalMode::NoDiagonal) return "diagonal step in a four-way route";
    // The restriction belongs to the cell being left. Stepping diagonally into such a cell is
    // allowed.
    if (grid.NodeMode(a) == NodeDiagonalMode::NoDiagonal) return "diagonal step out of a four-way cell";
    // Both cells beside the diagonal must be open: going from (0, 0) to (1, 1) needs (1, 0) and
    // (0, 1).
    if (!grid.IsWalkable(GridIndex(b.x, a.y)) || !grid.IsWalkable(GridIndex(a.x, b.y))) return "cuts a corner";
  }
  return "";
}

// A step costs 1 or the square root of 2, plus the scaled weighting of the cell it enters; the
// start's own weighting is never paid. With influence 1, the straight route through "S3G" costs (1
// + 3) + 1 = 5. CheapestCosts uses the same formula, and the two must stay in step for their
// results to be comparable.
double RouteCost(const PathGrid& grid, const std::vector<GridIndex>& route) {
  double cost = 0;
  for (size_t i = 1; i < route.size(); ++i) {
    const bool diagonal = route[i].x != route[i - 1].x && route[i].y != route[i - 1].y;
    cost += (diagonal ? std::numbers::sqrt2 : 1.0) + grid.Weighting(route[i]) * grid.weightingInfluence();
  }
  return cost;
}

// Pumps upkeep until `done` holds; worker answers arrive within milliseconds, the bound only stops a hang.
template <typename Done>
void UpkeepUntil(PathGrid& grid, Done done) {
  // The condition is tested before the first Upkeep, so nothing is pumped if the answer is already
  // there. It can run twice per frame, which matters for conditions with side effects. The bound
  // allows at least 10 seconds of sleeping and ends without an error, so callers must check the
  // outcome themselves.
  for (int frame = 0; frame < 20000 && !done(); ++frame) {
    grid.Upkeep();
    if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

// A copy of what one callback received. route and walkable run in parallel, and both are empty
// when there was no path.
struct Answer {
  PathStatus status;
  std::vector<GridIndex> route;
  std::vector<bool> walkable;
};

// The callback holds a reference to the vector, which must outlive any request still waiting in a
// grid. Node data is copied during the call, so nothing depends on how long the Path stays valid.
PathCallback Record(std::vector<Answer>& answers) {
  return [&answers](const Path* path, PathStatus status) {
    Answer answer{status, {}, {}};
    if (path != nullptr) {
      answer.route = Indices(*path);
      for (const PathNodeInfo& node : path->Nodes()) answer.walkable.push_back(node.walkable);
    }
    answers.push_back(answer);
  };
}

// [SECTION] routes on hand-drawn boards

struct RouteCase {
  const char* name;
  std::vector<std::string> map;
  DiagonalMode mode;
  int nodes;  // expected node count of the shortest route
};

TEST(PathGridTest, FindsShortestRoutesOnHandDrawnBoards) {
  // The counts can be followed by hand. "around a wall" goes two down, two right and two up: 6
  // steps, 7 nodes. The spiral passes 7 + 1 + 7 + 1 + 7 = 23 cells. For the weightings, the
  // straight route costs 2 plus the weighting and the detour costs 4, so 1 is worth paying and 3
  // is not.
  const std::vector<RouteCase> cases = {
      {"corridor", {"S...G"}, DiagonalMode::NoDiagonal, 5},
      {"around a wall", {"S#G", ".#.", "..."}, DiagonalMode::NoDiagonal, 7},
      {"through the gap", {"S.#..", "..#..", ".....", "..#.G"}, DiagonalMode::NoDiagonal, 8},
      {"spiral",
       {"S......",
        "######.",
        ".......",
        ".######",
        "......G"},
       DiagonalMode::NoDiagonal, 23},
      {"blocked start may be left", {"x..G"}, DiagonalMode::NoDiagonal, 4},
      {"open board, eight-way", {"S....", ".....", "....G"}, DiagonalMode::Diagonal, 5},
      {"no corner cutting", {"S#", ".G"}, DiagonalMode::Diagonal, 3},
      {"no squeezing between two blocks", {"S#.", "#G."}, DiagonalMode::Diagonal, 0},
      {"four-way cell narrows an eight-way search", {"S..", ".n.", "..G"}, DiagonalMode::Diagonal, 4},
      {"four-way cell changes nothing in a four-way search", {"S..", ".n.", "..G"}, DiagonalMode::NoDiagonal, 5},
      {"weighting 1 is not worth a detour of two", {"S1G", "..."}, DiagonalMode::NoDiagonal, 3},
      {"weighting 3 is", {"S3G", "..."}, DiagonalMode::NoDiagonal, 5},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Board board(c.map);
    const PathResult result = board.grid.FindPathSync(board.start, board.goal, c.mode);
    // Leaves the case early, because the checks below read a path that does not exist here.
    if (c.nodes == 0) {
      EXPECT_EQ(result.status, PathStatus::NoPath);
      EXPECT_FALSE(result.path.has_value());
      continue;
    }
    ASSERT_EQ(result.status, PathStatus::Found);
    ASSERT_TRUE(result.path.has_value());
    const std::vector<GridIndex> route = Indices(*result.path);
    // Several shortest routes may exist, so any legal one is accepted and only its length is
    // fixed.
    EXPECT_EQ(RouteProblem(board.grid, route, board.start, board.goal, c.mode), "");
    EXPECT_EQ(result.path->NodeCount(), c.nodes);
  }
}

TEST(PathGridTest, WeightingInfluenceScalesTheExtraCost) {
  // Weighting 1 in the middle: worth a two-step detour only when its influence is above 2.
  for (const auto& [influence, nodes] : std::vector<std::pair<float, int>>{{1, 3}, {2.5f, 5}}) {
    // The straight route costs 2 plus the influence, the detour 4. Influence 1 gives 3 and goes
    // straight through 3 nodes; influence 2.5 gives 4.5 and takes the detour with 5 nodes.
    Board board({"S1G", "..."}, PathGridSettings{.weightingInfluence = influence});
    const PathResult result = board.grid.FindPathSync(board.start, board.goal, DiagonalMode::NoDiagonal);
    ASSERT_EQ(result.status, PathStatus::Found);
    EXPECT_EQ(result.path->NodeCount(), nodes) << "influence " << influence;
  }
}

TEST(PathGridTest, TiesAreBrokenTheSameWayEveryTime) {
  // Among equally short four-way routes the search runs along +x first (tried first, and with equal
  // estimates the cell with more cost behind it wins), then turns down +y.
  Board board({"S..", "...", "..G"});
  // Six four-step routes lead from corner to corner here, and exactly this one must be returned. A
  // change to neighbour order or to the tie rule in the search shows up as a failure.
  const std::vector<GridIndex> expected = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}};
  // The same grid is searched again each time, so state left over from an earlier search would
  // show as a different route.
  for (int run = 0; run < 3; ++run) {
    EXPECT_EQ(Indices(*board.grid.FindPathSync(board.start, board.goal, DiagonalMode::NoDiagonal).path), expected);
  }
}

TEST(PathGridTest, PathNodesCarryIndexWorldPositionAndWalkability) {
  Board board({"x.G"});
  // Only the middle cell gets its own position, so the checks below see both a position that was
  // set and the default.
  board.grid.SetWorldPosition(GridIndex(1, 0), Vec3(5, 0.5f, -2));
  const PathResult result = board.grid.FindPathSync(board.start, board.goal, DiagonalMode::NoDiagonal);
  ASSERT_EQ(result.status, PathStatus::Found);
  const Path& path = *result.path;
  ASSERT_EQ(path.NodeCount(), 3);
  EXPECT_EQ(path.Index(1), GridIndex(1, 0));
  EXPECT_EQ(path.WorldPosition(1), Vec3(5, 0.5f, -2));
  EXPECT_EQ(path.WorldPosition(2), Vec3(2, 0, 0));  // default: (x, 0, y)
  EXPECT_FALSE(path.IsWalkable(0));                 // the blocked start cell
  EXPECT_TRUE(path.IsWalkable(1));
}

// [SECTION] statuses and bad input

TEST(PathGridTest, AnswersEachFailureWithItsStatusAndNoPath) {
  struct Case {
    const char* name;
    GridIndex start, goal;
    PathStatus status;
    // Pins the numeric value of each status, so reordering or inserting enumerators fails the test
    // even where the names still match.
    int number;  // the value game code and logs see
  };
  // 4 x 3 board; (3, 2) is walled in, (3, 0) is blocked.
  Board board({"...#", "..##", "..#."});
  const std::vector<Case> cases = {
      {"start left of the board", {-1, 0}, {1, 1}, PathStatus::InvalidIndex, 0},
      {"goal below the board", {0, 0}, {1, 3}, PathStatus::InvalidIndex, 0},
      {"goal far outside", {0, 0}, {30000, -30000}, PathStatus::InvalidIndex, 0},
      {"start is goal", {1, 1}, {1, 1}, PathStatus::StartIsGoal, 1},
      {"goal walled in", {0, 0}, {3, 2}, PathStatus::NoPath, 3},
      {"goal blocked", {0, 0}, {3, 0}, PathStatus::NoPath, 3},
      {"found", {0, 0}, {1, 2}, PathStatus::Found, 4},
  };
  std::vector<Answer> answers;
  // All requests are queued before the single Upkeep below answers them. Answers arrive in request
  // order, which is what lets answers[i] be compared with cases[i].
  for (const Case& c : cases) board.grid.FindPath(c.start, c.goal, DiagonalMode::NoDiagonal, Record(answers));
  board.grid.Upkeep();
  ASSERT_EQ(answers.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(answers[i].status, cases[i].status);
    EXPECT_EQ(static_cast<int>(answers[i].status), cases[i].number);
    EXPECT_EQ(answers[i].route.empty(), cases[i].status != PathStatus::Found);
  }
}

TEST(PathGridTest, GridNotReadyIsAnsweredAtOnceWithAWarning) {
  for (PathThreading threading : {PathThreading::Deterministic, PathThreading::Workers, PathThreading::Immediate}) {
    // No size is set, so there is no board to search yet.
    PathGrid grid(PathGridSettings{.threading = threading});
    LogCapture log;
    std::vector<Answer> answers;
    grid.FindPath(GridIndex(0, 0), GridIndex(1, 1), Record(answers));
    // No Upkeep has run, so the answer must have come from inside FindPath, even in the modes that
    // otherwise defer it.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, PathStatus::GridNotReady);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not ready"));
    // A failed build leaves the grid not ready as well.
    EXPECT_FALSE(grid.SetSize(0, 4));
    grid.FindPath(GridIndex(0, 0), GridIndex(1, 1), Record(answers));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].status, PathStatus::GridNotReady);
  }
}

TEST(PathGridTest, BadInputIsReportedByName) {
  struct Case {
    const char* name;
    // The call under test, given a fresh 4 x 4 grid each time. The message is matched as a part of
    // a logged line.
    std::function<void(PathGrid&)> act;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"size too small", [](PathGrid& g) { g.SetSize(3, 0); }, "size 3 x 0"},
      {"size too large", [](PathGrid& g) { g.SetSize(40000, 2); }, "size 40000 x 2"},
      {"set outside", [](PathGrid& g) { g.SetWalkable(GridIndex(4, 1), false); }, "index (4, 1) is outside the 4 x 4 grid"},
      {"read outside", [](PathGrid& g) { (void)g.IsWalkable(GridIndex(-1, 0)); }, "index (-1, 0) is outside"},
      {"weighting NaN", [](PathGrid& g) { g.SetWeighting(GridIndex(1, 1), std::nanf("")); }, "not a finite number"},
      {"weighting negative", [](PathGrid& g) { g.SetWeighting(GridIndex(1, 1), -0.2f); }, "is negative; using 0"},
      {"no callback", [](PathGrid& g) { g.FindPath(GridIndex(0, 0), GridIndex(1, 1), PathCallback{}); }, "has no callback"},
      {"request outside", [](PathGrid& g) { g.FindPath(GridIndex(0, 9), GridIndex(1, 1), [](const Path*, PathStatus) {}); },
       "start (0, 9) is outside the 4 x 4 grid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathGrid grid(PathGridSettings{.threading = PathThreading::Deterministic});
    grid.SetSize(4, 4);
    // Starts after SetSize, so only lines caused by the action are searched.
    LogCapture log;
    c.act(grid);
    // Checked before Upkeep: a bad request must be reported when it is made, not when it is
    // answered.
    EXPECT_TRUE(log.Contains(c.message)) << (log.Lines().empty() ? "(nothing logged)" : log.Lines().back());
    grid.Upkeep();
  }
  PathGrid grid(PathGridSettings{.threading = PathThreading::Deterministic});
  grid.SetSize(4, 4);
  LogCapture log;
  // The table only looks at the message. This also confirms that the value was really stored as 0.
  grid.SetWeighting(GridIndex(1, 1), -0.2f);
  EXPECT_EQ(grid.Weighting(GridIndex(1, 1)), 0.0f);
}

// A game cell as the board builds it: the grid reads it through the path-node interface, and the cell
// reports its changes.
class TestCell : public IPathNode {
 public:
  Vec3 position;
  bool IsWalkable() const override { return walkable_; }
  float Weighting() const override { return weighting_; }
  Vec3 WorldPosition() const override { return position; }
  NodeDiagonalMode DiagonalMode() const override { return NodeDiagonalMode::UseGridSetting; }
  void SetWalkable(bool walkable) {
    walkable_ = walkable;
    PathNodeChanged();
  }
  void SetWeighting(float weighting) {
    weighting_ = weighting;
    PathNodeChanged();
  }

 private:
  bool walkable_ = true;
  float weighting_ = 0;
};

TEST(PathGridTest, GridBuiltFromCellsReadsThemWhenAskedAndRefusesSetters) {
  // The grid is given pointers into this vector, so it gets its full size here and must not grow
  // later. Cell (i, j) sits at i * 2 + j; (2, 1) is element 5.
  std::vector<TestCell> cells(3 * 2);  // 3 x 2, column-major like the board's [column, row] array
  for (int i = 0; i < 3; ++i) {
    // Cells are placed two units apart so their positions differ from the grid's default of (x, 0,
    // y).
    for (int j = 0; j < 2; ++j) cells[static_cast<size_t>(i * 2 + j)].position = Vec3(static_cast<float>(i) * 2, 0, static_cast<float>(j) * 2);
  }
  auto cell = [&](int i, int j) -> TestCell& { return cells[static_cast<size_t>(i * 2 + j)]; };
  PathGrid grid(PathGridSettings{.threading = PathThreading::Deterministic});
  ASSERT_TRUE(grid.Build(3, 2, [&](GridIndex at) -> IPathNode* { return &cell(at.x, at.y); }));
  EXPECT_TRUE(grid.readsCells());

  // The grid itself is not told; the change reaches it only through the cell.
  cell(1, 0).SetWalkable(false);  // a block lands on the direct route before the request
  std::vector<Answer> answers;
  grid.FindPath(GridIndex(0, 0), GridIndex(2, 0), DiagonalMode::NoDiagonal, Record(answers));
  grid.Upkeep();
  ASSERT_EQ(answers.size(), 1u);
  // With (1, 0) blocked, the only way along is the second row, so the exact route can be expected.
  EXPECT_EQ(answers[0].route, (std::vector<GridIndex>{{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}}));

  const PathResult result = grid.FindPathSync(GridIndex(0, 0), GridIndex(2, 1), DiagonalMode::NoDiagonal);
  // The route is (0, 0), (0, 1), (1, 1), (2, 1). Its third node is cell (1, 1), whose own position
  // is (2, 0, 2) where the default would be (1, 0, 1).
  EXPECT_EQ(result.path->WorldPosition(2), Vec3(2, 0, 2));

  LogCapture log;
  grid.SetWalkable(GridIndex(0, 1), false);
  EXPECT_TRUE(log.Contains("change the cell at (0, 1) itself"));
  // The refused setter must not have changed anything, so the cell still reads as open.
  EXPECT_TRUE(grid.IsWalkable(GridIndex(0, 1)));

  EXPECT_FALSE(grid.Build(2, 2, [](GridIndex) -> IPathNode* { return nullptr; }));
  EXPECT_TRUE(log.Contains("there is no cell at (0, 0)"));
  // A failed Build does not fall back to the earlier 3 x 2 board, which was ready until then.
  EXPECT_FALSE(grid.ready());
}

// [SECTION] snapshots and delivery

class PathGridThreadingTest : public ::testing::TestWithParam<PathThreading> {};

TEST_P(PathGridThreadingTest, AnswerUsesTheCellsAsTheyWereWhenAsked) {
  // Only one route: along the top row. Block it after asking; open a second board's wall after asking.
  Board open({"S..G", "####"}, PathGridSettings{.threading = GetParam()});
  Board walled({"S#.G"}, PathGridSettings{.threading = GetParam()});
  std::vector<Answer> openAnswers, walledAnswers;
  open.grid.FindPath(open.start, open.goal, DiagonalMode::NoDiagonal, Record(openAnswers));
  walled.grid.FindPath(walled.start, walled.goal, DiagonalMode::NoDiagonal, Record(walledAnswers));
  // Both edits would reverse the outcome if the search read live cells: the first closes the only
  // route, the second opens one.
  open.grid.SetWalkable(GridIndex(1, 0), false);
  walled.grid.SetWalkable(GridIndex(1, 0), true);
  UpkeepUntil(open.grid, [&] { return !openAnswers.empty(); });
  UpkeepUntil(walled.grid, [&] { return !walledAnswers.empty(); });

  ASSERT_EQ(openAnswers.size(), 1u);
  EXPECT_EQ(openAnswers[0].status, PathStatus::Found);
  EXPECT_EQ(openAnswers[0].route.size(), 4u);
  // The route's walkability is read when it is delivered, so a chaser answered later sees the block.
  if (GetParam() == PathThreading::Immediate) {
    EXPECT_EQ(openAnswers[0].walkable, (std::vector<bool>{true, true, true, true}));
  } else {
    // The second entry is cell (1, 0), blocked after the request. The route still passes through
    // it because the search used the earlier state.
    EXPECT_EQ(openAnswers[0].walkable, (std::vector<bool>{true, false, true, true}));
  }
  ASSERT_EQ(walledAnswers.size(), 1u);
  EXPECT_EQ(walledAnswers[0].status, PathStatus::NoPath);
}

TEST_P(PathGridThreadingTest, CallbacksRunOnTheMainThreadInRequestOrder) {
  Board board({"S......", ".#####.", ".#...#.", ".#.#.#.", "...#..G"}, PathGridSettings{.threading = GetParam()});
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<int> order;
  bool offThread = false;
  // Mixes long and short searches with a goal off the board, (9, 9), and one equal to the start,
  // (0, 0). Quick answers must not overtake slow ones, whichever worker finishes first.
  const std::vector<GridIndex> goals = {{6, 4}, {9, 9}, {4, 3}, {0, 0}, {2, 2}, {6, 0}, {0, 4}, {4, 2}};
  for (int i = 0; i < static_cast<int>(goals.size()); ++i) {
    // The number is captured by value because each callback needs its own; the rest is shared by
    // reference.
    board.grid.FindPath(board.start, goals[static_cast<size_t>(i)], DiagonalMode::NoDiagonal, [&, i](const Path*, PathStatus) {
      order.push_back(i);
      offThread |= std::this_thread::get_id() != mainThread;
    });
  }
  // Even the invalid and the start-is-goal requests have to wait for an Upkeep in these modes.
  if (GetParam() != PathThreading::Immediate) {
    EXPECT_TRUE(order.empty());
  }
  UpkeepUntil(board.grid, [&] { return order.size() == goals.size(); });
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(offThread);
  EXPECT_EQ(board.grid.pendingCount(), 0);
}

TEST_P(PathGridThreadingTest, CancelledRequestsNeverAnswer) {
  Board board({"S...", "....", "...G"}, PathGridSettings{.threading = GetParam()});
  std::vector<int> answered;
  // Makes a callback that records its own number, so the result shows which requests answered and
  // in what order.
  auto note = [&answered](int i) { return [&answered, i](const Path*, PathStatus) { answered.push_back(i); }; };
  board.grid.FindPath(board.start, board.goal, note(0));
  const PathRequestId second = board.grid.FindPath(board.start, GridIndex(3, 0), note(1));
  board.grid.FindPath(board.start, GridIndex(0, 2), note(2));
  board.grid.Cancel(second);
  board.grid.Cancel(9999);  // unknown: ignored
  // Waits on the pending count rather than on answers, since the cancelled request never produces
  // one. The count must reach 0 all the same.
  UpkeepUntil(board.grid, [&] { return board.grid.pendingCount() == 0; });
  if (GetParam() == PathThreading::Immediate) {
    EXPECT_EQ(answered, (std::vector<int>{0, 1, 2}));  // answered before Cancel could reach them
  } else {
    EXPECT_EQ(answered, (std::vector<int>{0, 2}));
  }
}

TEST_P(PathGridThreadingTest, ModesAgreeOnEveryRoute) {
  RandomStream random(7);
  for (int trial = 0; trial < 40; ++trial) {
    // Immediate mode serves as the reference because its answer is complete when FindPath returns,
    // with no threads or Upkeep involved.
    PathGrid reference(PathGridSettings{.threading = PathThreading::Immediate});
    PathGrid grid(PathGridSettings{.threading = GetParam()});
    reference.SetSize(12, 12);
    grid.SetSize(12, 12);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        // Each value is drawn once and given to both grids. Drawing separately for each would
        // build two different boards.
        const bool blocked = random.Value01() < 0.25f;
        const float weighting = random.Value01() < 0.2f ? 1.0f : 0.0f;
        for (PathGrid* g : {&reference, &grid}) {
          g->SetWalkable(GridIndex(x, y), !blocked);
          g->SetWeighting(GridIndex(x, y), weighting);
        }
      }
    }
    // Start and goal may be blocked, cut off or equal, so the modes are compared on failures too.
    const GridIndex start(random.Range(0, 12), random.Range(0, 12)), goal(random.Range(0, 12), random.Range(0, 12));
    const DiagonalMode mode = trial % 2 ? DiagonalMode::Diagonal : DiagonalMode::NoDiagonal;
    std::vector<Answer> expected, actual;
    reference.FindPath(start, goal, mode, Record(expected));
    grid.FindPath(start, goal, mode, Record(actual));
    UpkeepUntil(grid, [&] { return !actual.empty(); });
    ASSERT_EQ(actual.size(), 1u);
    EXPECT_EQ(actual[0].status, expected[0].status) << "trial " << trial;
    // Compares the routes cell by cell, not just their length, so ties must be broken alike in all
    // modes.
    EXPECT_EQ(actual[0].route, expected[0].route) << "trial " << trial;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PathGridThreadingTest,
                         ::testing::Values(PathThreading::Deterministic, PathThreading::Workers, PathThreading::Immediate),
                         [](const ::testing::TestParamInfo<PathThreading>& param) {
                           // Turns each mode into a readable test name; the name must be unique in
                           // the suite and made of letters and digits.
                           switch (param.param) {
                             case PathThreading::Workers: return std::string("Workers");
                             case PathThreading::Deterministic: return std::string("Deterministic");
                             case PathThreading::Immediate: return std::string("Immediate");
                           }
                           return std::string("Unknown");
                         });

TEST(PathGridTest, DeterministicModeAnswersAtTheNextUpkeepOnly) {
  Board board({"S...", "....", "...G"});
  std::vector<std::string> events;
  board.grid.FindPath(board.start, board.goal, [&](const Path*, PathStatus) {
    events.push_back("first");
    // Asked from inside a callback: waits for the following upkeep.
    board.grid.FindPath(board.start, GridIndex(1, 0), [&](const Path*, PathStatus) { events.push_back("from callback"); });
  });
  // (7, 7) lies outside the 4 x 3 board. Its failure still waits for Upkeep and keeps its place
  // between the two valid requests.
  board.grid.FindPath(board.start, GridIndex(7, 7), [&](const Path*, PathStatus) { events.push_back("invalid"); });
  board.grid.FindPath(board.start, GridIndex(3, 0), [&](const Path*, PathStatus) { events.push_back("third"); });
  EXPECT_TRUE(events.empty());
  board.grid.Upkeep();
  // The request made inside the first callback is missing here: an Upkeep answers only what was
  // queued before it began, so callbacks that ask again cannot keep it running.
  EXPECT_EQ(events, (std::vector<std::string>{"first", "invalid", "third"}));
  board.grid.Upkeep();
  EXPECT_EQ(events.back(), "from callback");
  // A further Upkeep must not answer anything twice: three first answers plus one from the
  // callback make four.
  board.grid.Upkeep();
  EXPECT_EQ(events.size(), 4u);
}

TEST(PathGridTest, WorkerModeDeliversAtMostOneAnswerPerWorkerPerUpkeep) {
  Board board({"S.......", "........", ".......G"}, PathGridSettings{.threading = PathThreading::Workers, .workerCount = 2});
  int answered = 0;
  for (int i = 0; i < 5; ++i) board.grid.FindPath(board.start, board.goal, [&](const Path*, PathStatus) { ++answered; });
  std::vector<int> perUpkeep;
  UpkeepUntil(board.grid, [&] {
    // UpkeepUntil runs this before and after each Upkeep, so neighbouring entries are the totals
    // around a single Upkeep. A run might record 0, 2, 4, 5. Unchanged totals are skipped.
    if (perUpkeep.empty() || perUpkeep.back() != answered) perUpkeep.push_back(answered);
    return answered == 5;
  });
  ASSERT_EQ(answered, 5);
  // The limit of 2 is the workerCount above.
  for (size_t i = 1; i < perUpkeep.size(); ++i) EXPECT_LE(perUpkeep[i] - perUpkeep[i - 1], 2);
}

TEST(PathGridTest, DestroyingOrRebuildingWithPendingRequestsNeverAnswersThem) {
  int answered = 0;
  for (PathThreading threading : {PathThreading::Workers, PathThreading::Deterministic}) {
    {
      // A large open board keeps the workers busy while the grid goes away.
      PathGrid grid(PathGridSettings{.threading = threading, .workerCount = 3});
      grid.SetSize(300, 300);
      for (int i = 0; i < 40; ++i) {
        // Upkeep is never called for this grid. It is destroyed at the end of the scope with
        // requests outstanding, and the destructor must not call any of them back.
        grid.FindPath(GridIndex(0, 0), GridIndex(299, 299 - i), [&](const Path*, PathStatus) { ++answered; });
      }
    }
    PathGrid grid(PathGridSettings{.threading = threading});
    grid.SetSize(5, 5);
    grid.FindPath(GridIndex(0, 0), GridIndex(4, 4), [&](const Path*, PathStatus) { ++answered; });
    grid.SetSize(6, 6);  // a new board: the old board's requests are dropped
    EXPECT_EQ(grid.pendingCount(), 0);
    // Gives a stale answer from the dropped board several chances to be delivered before the count
    // is checked.
    for (int frame = 0; frame < 5; ++frame) grid.Upkeep();
  }
  EXPECT_EQ(answered, 0);
}

// [SECTION] oracles on random boards

// Steps from `start` to every cell, four-way through walkable cells (the start itself may be blocked).
std::vector<int> BreadthFirstSteps(const PathGrid& grid, GridIndex start) {
  const int w = grid.width(), h = grid.height();
  // -1 means not reached and also serves as the unvisited mark. Blocked cells keep it, so a
  // blocked goal reads as unreachable.
  std::vector<int> steps(static_cast<size_t>(w * h), -1);
  std::queue<GridIndex> queue;
  steps[static_cast<size_t>(start.y * w + start.x)] = 0;
  queue.push(start);
  while (!queue.empty()) {
    const GridIndex at = queue.front();
    queue.pop();
    const int d = steps[static_cast<size_t>(at.y * w + at.x)];
    for (GridIndex next : {GridIndex(at.x + 1, at.y), GridIndex(at.x - 1, at.y), GridIndex(at.x, at.y + 1), GridIndex(at.x, at.y - 1)}) {
      // Bounds are tested before the index is formed; otherwise x = -1 would land on the last cell
      // of the row above.
      if (next.x < 0 || next.y < 0 || next.x >= w || next.y >= h) continue;
      int& s = steps[static_cast<size_t>(next.y * w + next.x)];
      if (s != -1 || !grid.IsWalkable(next)) continue;
      // The queue hands out cells in order of distance, so the first value written is the shortest
      // and is never revised.
      s = d + 1;
      queue.push(next);
    }
  }
  return steps;
}

// Cheapest cost from `start` to every cell in `mode` (Dijkstra without a heap: the boards are small).
std::vector<double> CheapestCosts(const PathGrid& grid, GridIndex start, DiagonalMode mode) {
  const int w = grid.width(), h = grid.height();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> cost(static_cast<size_t>(w * h), inf);
  std::vector<bool> done(cost.size(), false);
  cost[static_cast<size_t>(start.y * w + start.x)] = 0;
  while (true) {
    int best = -1;
    for (int i = 0; i < w * h; ++i) {
      // Picks the cheapest reached cell that is not finished. The scan repeats for each cell,
      // which is affordable with at most 14 x 14 = 196 cells in the test that uses it.
      if (!done[static_cast<size_t>(i)] && cost[static_cast<size_t>(i)] < inf && (best < 0 || cost[static_cast<size_t>(i)] < cost[static_cast<size_t>(best)])) best = i;
    }
    // Nothing reachable is left, so cells still at infinity cannot be reached.
    if (best < 0) return cost;
    done[static_cast<size_t>(best)] = true;
    // Undoes the y * w + x numbering: on a board 9 wide, 23 is cell (5, 2).
    const GridIndex at(best % w, best / w);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const GridIndex next(at.x + dx, at.y + dy);
        if (!grid.Contains(next) || !grid.IsWalkable(next)) continue;
        const bool diagonal = dx != 0 && dy != 0;
        // These are the same diagonal rules as in RouteProblem, written out independently of the
        // path-finder so that a mistake there is not repeated here.
        if (diagonal && (mode == DiagonalMode::NoDiagonal || grid.NodeMode(at) == NodeDiagonalMode::NoDiagonal ||
                         !grid.IsWalkable(GridIndex(next.x, at.y)) || !grid.IsWalkable(GridIndex(at.x, next.y)))) {
          continue;
        }
        const double step = (diagonal ? std::numbers::sqrt2 : 1.0) + grid.Weighting(next) * grid.weightingInfluence();
        double& c = cost[static_cast<size_t>(next.y * w + next.x)];
        // Finished cells are not skipped, but with weightings and influence not below zero each
        // step adds at least 1, so their cost can no longer drop.
        c = std::min(c, cost[static_cast<size_t>(best)] + step);
      }
    }
  }
}

// Boards depend on the seed and on the exact order of draws. Adding, removing or moving a draw
// changes every later cell, board, start and goal taken from the same stream.
void RandomBoard(PathGrid& grid, RandomStream& random, int side, float blocked, bool weighted) {
  grid.SetSize(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const GridIndex at(x, y);
      grid.SetWalkable(at, random.Value01() >= blocked);
      // About three cells in ten get a weighting between 0 and 2. The second draw happens only for
      // those, and unweighted boards make no draw here at all.
      if (weighted) grid.SetWeighting(at, random.Value01() < 0.3f ? random.Value01() * 2 : 0.0f);
      if (weighted && random.Value01() < 0.1f) grid.SetNodeMode(at, NodeDiagonalMode::NoDiagonal);
    }
  }
}

TEST(PathGridTest, FourWayRoutesAreAsShortAsBreadthFirstSearchOnRandomBoards) {
  RandomStream random(20240611);
  int found = 0, unreachable = 0;
  for (int board = 0; board < 200; ++board) {
    const int side = board % 2 ? 20 : 9;
    PathGrid grid(PathGridSettings{.threading = PathThreading::Deterministic});
    RandomBoard(grid, random, side, 0.3f, false);
    const GridIndex start(random.Range(0, side), random.Range(0, side));
    // One search from the start covers every goal, so it is done once per board and reused for all
    // five pairs.
    const std::vector<int> steps = BreadthFirstSteps(grid, start);
    for (int pair = 0; pair < 5; ++pair) {
      const GridIndex goal(random.Range(0, side), random.Range(0, side));
      // Equal ends are answered with StartIsGoal, which neither branch below expects.
      if (goal == start) continue;
      SCOPED_TRACE(testing::Message() << "board " << board << " from " << start << " to " << goal);
      const PathResult result = grid.FindPathSync(start, goal, DiagonalMode::NoDiagonal);
      const int expected = steps[static_cast<size_t>(goal.y * side + goal.x)];
      if (expected < 0) {
        ++unreachable;
        EXPECT_EQ(result.status, PathStatus::NoPath);
        continue;
      }
      ++found;
      ASSERT_EQ(result.status, PathStatus::Found);
      EXPECT_EQ(RouteProblem(grid, Indices(*result.path), start, goal, DiagonalMode::NoDiagonal), "");
      // The oracle counts steps while a path counts cells with the start included, hence the extra
      // one.
      EXPECT_EQ(result.path->NodeCount(), expected + 1);
    }
  }
  // Both outcomes must have been exercised for the comparison to mean anything.
  EXPECT_GT(found, 200);
  EXPECT_GT(unreachable, 50);
}

TEST(PathGridTest, WeightedEightWayRoutesAreAsCheapAsDijkstraOnRandomBoards) {
  RandomStream random(99);
  int found = 0;
  for (int board = 0; board < 100; ++board) {
    const int side = board % 2 ? 14 : 9;
    PathGrid grid(PathGridSettings{.threading = PathThreading::Deterministic});
    RandomBoard(grid, random, side, 0.25f, true);
    const GridIndex start(random.Range(0, side), random.Range(0, side));
    // Both modes run on the same board and start, but each needs its own costs because diagonal
    // steps change them.
    for (DiagonalMode mode : {DiagonalMode::Diagonal, DiagonalMode::NoDiagonal}) {
      const std::vector<double> costs = CheapestCosts(grid, start, mode);
      for (int pair = 0; pair < 3; ++pair) {
        const GridIndex goal(random.Range(0, side), random.Range(0, side));
        if (goal == start) continue;
        SCOPED_TRACE(testing::Message() << "board " << board << " from " << start << " to " << goal);
        const PathResult result = grid.FindPathSync(start, goal, mode);
        const double expected = costs[static_cast<size_t>(goal.y * side + goal.x)];
        // Infinity covers both a blocked goal and one that is cut off; either must be answered
        // with NoPath.
        if (std::isinf(expected)) {
          EXPECT_EQ(result.status, PathStatus::NoPath);
          continue;
        }
        ++found;
        ASSERT_EQ(result.status, PathStatus::Found);
        const std::vector<GridIndex> route = Indices(*result.path);
        EXPECT_EQ(RouteProblem(grid, route, start, goal, mode), "");
        // Costs are compared rather than routes or node counts, since different routes can be
        // equally cheap. The tolerance absorbs rounding from adding up the same steps in different
        // ways.
        EXPECT_NEAR(RouteCost(grid, route), expected, 1e-3);
      }
    }
  }
  // Guards against boards so blocked that hardly any route is compared; at most 100 x 2 x 3 = 600
  // pairs are tried.
  EXPECT_GT(found, 200);
}

}  // namespace
}  // namespace engine
