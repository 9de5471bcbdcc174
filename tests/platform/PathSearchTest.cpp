// Tests of the search and its snapshots against their slow twins. The four-way search must return
// exactly the routes of the search it replaced (ReferencePathSearch, kept word for word), because the
// level checker's model and the game share its tie-breaking; on random open boards, mazes with loops
// (many equally short routes), weighted boards and both diagonal modes. A snapshot kept up to date from
// change reports must equal one read afresh from every cell, must be shared while nothing changes, and
// must never change once handed out (worker threads read it without locks).
//
// [SECTION] boards
// [SECTION] the search against the reference
// [SECTION] snapshots kept from change reports
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Random.h"
#include "platform/ReferencePathSearch.h"
#include "platform/pathfinding/PathGrid.h"
#include "platform/pathfinding/PathSearch.h"

namespace engine {
namespace {

// [SECTION] boards

enum class BoardKind { Open, Maze, Weighted };

struct BoardCase {
  const char* name;
  BoardKind kind;
  float blocked;  // share of blocked cells (open and weighted boards); share of extra openings (mazes)
};

// A maze carved by a seeded depth-first walk between the cells at even coordinates, then `loops` of its
// walls knocked through, so that many pairs are joined by several equally short routes.
void CarveMaze(GridSnapshot& snapshot, RandomStream& random, float loops) {
  const int w = snapshot.width, h = snapshot.height;
  auto cell = [&](int x, int y) -> SnapshotCell& { return snapshot.cells[static_cast<size_t>(y * w + x)]; };
  for (SnapshotCell& c : snapshot.cells) c.walkable = false;
  std::vector<GridIndex> stack{GridIndex(0, 0)};
  cell(0, 0).walkable = true;
  while (!stack.empty()) {
    const GridIndex at = stack.back();
    std::vector<GridIndex> ways;
    for (auto [dx, dy] : {std::pair{2, 0}, std::pair{-2, 0}, std::pair{0, 2}, std::pair{0, -2}}) {
      const int x = at.x + dx, y = at.y + dy;
      if (x >= 0 && y >= 0 && x < w && y < h && !cell(x, y).walkable) ways.emplace_back(x, y);
    }
    if (ways.empty()) {
      stack.pop_back();
      continue;
    }
    const GridIndex to = ways[static_cast<size_t>(random.Range(0, static_cast<int>(ways.size())))];
    cell((at.x + to.x) / 2, (at.y + to.y) / 2).walkable = true;
    cell(to.x, to.y).walkable = true;
    stack.push_back(to);
  }
  for (SnapshotCell& c : snapshot.cells)
    if (!c.walkable && random.Value01() < loops) c.walkable = true;
}

GridSnapshot RandomSnapshot(RandomStream& random, const BoardCase& c, int width, int height) {
  GridSnapshot snapshot;
  snapshot.width = width;
  snapshot.height = height;
  snapshot.cells.resize(static_cast<size_t>(width * height));
  if (c.kind == BoardKind::Maze) {
    CarveMaze(snapshot, random, c.blocked);
  } else {
    for (SnapshotCell& cell : snapshot.cells) {
      cell.walkable = random.Value01() >= c.blocked;
      if (c.kind == BoardKind::Weighted) {
        cell.extraCost = random.Value01() < 0.3f ? random.Value01() * 2 : 0.0f;
        cell.diagonalsOut = random.Value01() >= 0.1f;
      }
    }
  }
  return snapshot;
}

// [SECTION] the search against the reference

TEST(PathSearchTest, ReturnsExactlyTheReferenceRoutesOnRandomBoards) {
  const std::vector<BoardCase> cases = {
      {"open", BoardKind::Open, 0.0f},
      {"a tenth blocked", BoardKind::Open, 0.1f},
      {"a quarter blocked", BoardKind::Open, 0.25f},
      {"dense", BoardKind::Open, 0.45f},
      {"perfect maze", BoardKind::Maze, 0.0f},
      {"maze with loops", BoardKind::Maze, 0.15f},
      {"weighted", BoardKind::Weighted, 0.2f},
  };
  RandomStream random(1707);
  ReferencePathSearch reference;
  PathSearch search;
  std::vector<GridIndex> expected, linkedRoute, unlinkedRoute;
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(c.name);
    int found = 0, noPath = 0;
    for (int board = 0; board < 120; ++board) {
      // Mostly the game's sizes, then strips and larger boards.
      const int width = board < 60 ? random.RangeInclusive(6, 9) : random.RangeInclusive(1, 33);
      const int height = board < 60 ? random.RangeInclusive(6, 9) : random.RangeInclusive(1, 33);
      GridSnapshot unlinked = RandomSnapshot(random, c, width, height);
      GridSnapshot linked = unlinked;
      linked.Link();
      ASSERT_TRUE(linked.linked());
      ASSERT_FALSE(unlinked.linked());
      for (int pair = 0; pair < 25; ++pair) {
        // Starts may be blocked (a chaser on a cell that has just been blocked); goals too (no path).
        const GridIndex start(random.Range(0, width), random.Range(0, height));
        const GridIndex goal(random.Range(0, width), random.Range(0, height));
        for (DiagonalMode mode : {DiagonalMode::NoDiagonal, DiagonalMode::Diagonal}) {
          SCOPED_TRACE(testing::Message() << "board " << board << " (" << width << " x " << height << ") from " << start
                                          << " to " << goal << (mode == DiagonalMode::Diagonal ? ", eight-way" : ", four-way"));
          const PathStatus want = reference.Search(unlinked, start, goal, mode, expected);
          ASSERT_EQ(search.Search(linked, start, goal, mode, linkedRoute), want);
          ASSERT_EQ(linkedRoute, expected);
          ASSERT_EQ(search.Search(unlinked, start, goal, mode, unlinkedRoute), want);
          ASSERT_EQ(unlinkedRoute, expected);
          found += want == PathStatus::Found;
          noPath += want == PathStatus::NoPath;
        }
      }
    }
    // Both outcomes must have been met often for the comparison to mean anything.
    EXPECT_GT(found, 1000);
    if (c.blocked > 0.05f || c.kind == BoardKind::Maze) {
      EXPECT_GT(noPath, 100);
    }
  }
}

TEST(PathSearchTest, OneSearchServesBoardsOfEverySizeInTurn) {
  // The per-cell records are kept between searches: a small board after a large one, and the other way
  // round, must not see what the last search left behind. On the large boards the goal is walled in, so
  // the search floods everything it can reach, leaving long costs in every record.
  RandomStream random(33);
  ReferencePathSearch reference;
  PathSearch search;
  std::vector<GridIndex> expected, route;
  for (int round = 0; round < 300; ++round) {
    const bool large = round % 3 == 0;
    const int side = large ? 40 : random.RangeInclusive(2, 9);
    GridSnapshot snapshot = RandomSnapshot(random, BoardCase{"", BoardKind::Open, large ? 0.1f : 0.3f}, side, side);
    const GridIndex start(random.Range(0, side), random.Range(0, side)), goal(random.Range(0, side), random.Range(0, side));
    if (large) {
      auto cell = [&](int x, int y) -> SnapshotCell& { return snapshot.cells[static_cast<size_t>(y * side + x)]; };
      cell(goal.x, goal.y).walkable = true;
      for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        if (snapshot.Contains(GridIndex(goal.x + dx, goal.y + dy)) && GridIndex(goal.x + dx, goal.y + dy) != start) {
          cell(goal.x + dx, goal.y + dy).walkable = false;
        }
      }
    }
    snapshot.Link();
    const PathStatus want = reference.Search(snapshot, start, goal, DiagonalMode::NoDiagonal, expected);
    ASSERT_EQ(search.Search(snapshot, start, goal, DiagonalMode::NoDiagonal, route), want) << "round " << round;
    ASSERT_EQ(route, expected) << "round " << round;
  }
}

// [SECTION] snapshots kept from change reports

// A cell read through the path-node interface that reports its changes, as the board's cells do.
class ReportingCell : public IPathNode {
 public:
  bool IsWalkable() const override { return walkable_; }
  float Weighting() const override { return weighting_; }
  Vec3 WorldPosition() const override { return {}; }
  NodeDiagonalMode DiagonalMode() const override { return mode_; }
  void Set(bool walkable, float weighting, NodeDiagonalMode mode) {
    walkable_ = walkable;
    weighting_ = weighting;
    mode_ = mode;
    PathNodeChanged();
  }

 private:
  bool walkable_ = true;
  float weighting_ = 0;
  NodeDiagonalMode mode_ = NodeDiagonalMode::UseGridSetting;
};

// The snapshot a grid would make if it read every cell now.
GridSnapshot ReadAfresh(const PathGrid& grid) {
  GridSnapshot snapshot;
  snapshot.width = grid.width();
  snapshot.height = grid.height();
  for (int y = 0; y < grid.height(); ++y) {
    for (int x = 0; x < grid.width(); ++x) {
      const GridIndex at(x, y);
      snapshot.cells.push_back(SnapshotCell{grid.Weighting(at) * grid.weightingInfluence(), grid.IsWalkable(at),
                                            grid.NodeMode(at) != NodeDiagonalMode::NoDiagonal});
    }
  }
  snapshot.Link();
  return snapshot;
}

TEST(PathSearchTest, SnapshotsFollowEveryReportedChangeAndNeverChangeOnceHandedOut) {
  constexpr int kWidth = 12, kHeight = 10;
  for (bool readsCells : {false, true}) {
    SCOPED_TRACE(readsCells ? "cells read through their nodes" : "cells kept by the grid");
    RandomStream random(readsCells ? 5 : 6);
    std::vector<ReportingCell> cells(kWidth * kHeight);
    PathGrid grid(PathGridSettings{.threading = PathThreading::Deterministic, .weightingInfluence = 1.5f});
    if (readsCells) {
      ASSERT_TRUE(grid.Build(kWidth, kHeight, [&](GridIndex at) -> IPathNode* { return &cells[static_cast<size_t>(at.y * kWidth + at.x)]; }));
    } else {
      ASSERT_TRUE(grid.SetSize(kWidth, kHeight));
    }
    std::shared_ptr<const GridSnapshot> previous = grid.Snapshot();
    for (int round = 0; round < 300; ++round) {
      SCOPED_TRACE(testing::Message() << "round " << round);
      const GridSnapshot handedOut = *previous;
      // Nothing, a few cells (some set to what they already are), or more than a quarter of the board.
      const int changes = round % 5 == 0 ? 0 : (round % 7 == 0 ? 40 : random.RangeInclusive(1, 4));
      for (int i = 0; i < changes; ++i) {
        const GridIndex at(random.Range(0, kWidth), random.Range(0, kHeight));
        const bool walkable = random.Value01() >= 0.3f;
        const float weighting = random.Value01() < 0.2f ? 0.5f : 0.0f;
        const NodeDiagonalMode mode = random.Value01() < 0.2f ? NodeDiagonalMode::NoDiagonal : NodeDiagonalMode::UseGridSetting;
        if (readsCells) {
          cells[static_cast<size_t>(at.y * kWidth + at.x)].Set(walkable, weighting, mode);
        } else {
          grid.SetWalkable(at, walkable);
          grid.SetWeighting(at, weighting);
          grid.SetNodeMode(at, mode);
        }
      }
      const int made = grid.snapshotsMade();
      const std::shared_ptr<const GridSnapshot> now = grid.Snapshot();
      EXPECT_EQ(*now, ReadAfresh(grid));
      EXPECT_EQ(*previous, handedOut) << "a snapshot already handed out changed";
      if (changes == 0) {
        EXPECT_EQ(now, previous) << "an unchanged grid shares its snapshot";
        EXPECT_EQ(grid.snapshotsMade(), made);
      }
      // Asking again without a change makes nothing new.
      EXPECT_EQ(grid.Snapshot(), now);
      previous = now;
    }
  }
}

TEST(PathSearchTest, NodesReportOnlyToTheGridThatBoundThemLast) {
  std::vector<ReportingCell> cells(4);
  PathGrid grid(PathGridSettings{.threading = PathThreading::Deterministic});
  // One node stands for two cells, (0, 0) and (1, 1): a change to it is a change to both.
  auto cellAt = [&](GridIndex at) -> IPathNode* { return &cells[at == GridIndex(1, 1) ? 0 : static_cast<size_t>(at.y * 2 + at.x)]; };
  ASSERT_TRUE(grid.Build(2, 2, cellAt));
  ASSERT_TRUE(grid.Snapshot()->At(GridIndex(1, 1)).walkable);
  cells[0].Set(false, 0, NodeDiagonalMode::UseGridSetting);
  EXPECT_FALSE(grid.Snapshot()->At(GridIndex(0, 0)).walkable);
  EXPECT_FALSE(grid.Snapshot()->At(GridIndex(1, 1)).walkable);

  // A copy of a bound node is a node of its own that nobody has bound.
  ReportingCell copy = cells[1];
  int made = grid.snapshotsMade();
  copy.Set(false, 0, NodeDiagonalMode::UseGridSetting);
  grid.Snapshot();
  EXPECT_EQ(grid.snapshotsMade(), made);

  // After a rebuild on other cells, the old ones report to nobody.
  std::vector<ReportingCell> others(4);
  ASSERT_TRUE(grid.Build(2, 2, [&](GridIndex at) -> IPathNode* { return &others[static_cast<size_t>(at.y * 2 + at.x)]; }));
  grid.Snapshot();
  made = grid.snapshotsMade();
  cells[2].Set(false, 0, NodeDiagonalMode::UseGridSetting);
  grid.Snapshot();
  EXPECT_EQ(grid.snapshotsMade(), made);
  others[2].Set(false, 0, NodeDiagonalMode::UseGridSetting);
  EXPECT_FALSE(grid.Snapshot()->At(GridIndex(0, 1)).walkable);

  // Nor does a node whose grid is gone.
  {
    PathGrid shortLived(PathGridSettings{.threading = PathThreading::Deterministic});
    ASSERT_TRUE(shortLived.Build(2, 2, [&](GridIndex at) -> IPathNode* { return &cells[static_cast<size_t>(at.y * 2 + at.x)]; }));
  }
  cells[3].Set(true, 0, NodeDiagonalMode::UseGridSetting);
}

// Requests made between changes, answered in every threading mode: each answer is the route on the
// cells as they stood when it was asked, although the main thread goes on changing cells (and making
// new snapshots) while the workers search the older ones.
class PathSearchThreadingTest : public ::testing::TestWithParam<PathThreading> {};

TEST_P(PathSearchThreadingTest, EveryAnswerIsTheRouteOnTheCellsAsTheyStoodWhenAsked) {
  constexpr int kSide = 24;
  RandomStream random(4242);
  std::vector<ReportingCell> cells(kSide * kSide);
  PathGrid grid(PathGridSettings{.threading = GetParam(), .workerCount = 3});
  ASSERT_TRUE(grid.Build(kSide, kSide, [&](GridIndex at) -> IPathNode* { return &cells[static_cast<size_t>(at.y * kSide + at.x)]; }));
  ReferencePathSearch reference;
  struct Expected {
    PathStatus status;
    std::vector<GridIndex> route;
  };
  std::vector<Expected> expected;
  std::vector<Expected> answered;
  for (int request = 0; request < 150; ++request) {
    const GridIndex start(random.Range(0, kSide), random.Range(0, kSide)), goal(random.Range(0, kSide), random.Range(0, kSide));
    Expected want;
    want.status = reference.Search(ReadAfresh(grid), start, goal, DiagonalMode::NoDiagonal, want.route);
    expected.push_back(want);
    grid.FindPath(start, goal, DiagonalMode::NoDiagonal, [&answered](const Path* path, PathStatus status) {
      Expected got{status, {}};
      if (path != nullptr)
        for (const PathNodeInfo& node : path->Nodes()) got.route.push_back(node.index);
      answered.push_back(got);
    });
    for (int i = random.Range(0, 6); i > 0; --i) {
      cells[static_cast<size_t>(random.Range(0, kSide * kSide))].Set(random.Value01() >= 0.35f, 0, NodeDiagonalMode::UseGridSetting);
    }
    if (request % 10 == 0) grid.Upkeep();
  }
  for (int frame = 0; frame < 20000 && grid.pendingCount() > 0; ++frame) {
    grid.Upkeep();
    if (grid.pendingCount() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_EQ(answered.size(), expected.size());
  int found = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(answered[i].status, expected[i].status) << "request " << i;
    EXPECT_EQ(answered[i].route, expected[i].route) << "request " << i;
    found += expected[i].status == PathStatus::Found;
  }
  EXPECT_GT(found, 40);
}

INSTANTIATE_TEST_SUITE_P(Modes, PathSearchThreadingTest,
                         ::testing::Values(PathThreading::Deterministic, PathThreading::Workers, PathThreading::Immediate),
                         [](const ::testing::TestParamInfo<PathThreading>& param) {
                           switch (param.param) {
                             case PathThreading::Workers: return std::string("Workers");
                             case PathThreading::Deterministic: return std::string("Deterministic");
                             case PathThreading::Immediate: return std::string("Immediate");
                           }
                           return std::string("Unknown");
                         });

}  // namespace
}  // namespace engine
