// Grid path-finding: our A* against a plain breadth-first search on the same boards, in the same run.
//
// Boards are seeded random grids (a quarter of the cells blocked) of 9 x 9 (the largest game board),
// 64 x 64 and 256 x 256, and mazes of about the same sides, each with a fixed list of start/goal pairs
// that are joined by some route. Both searches read
// the same GridSnapshot and both reuse their work arrays between searches, so the comparison is of the
// algorithms, not of allocation. BFS is the natural baseline: on the game's four-way boards with uniform
// weighting it finds equally short routes, and it is about the cheapest search there is.
//
//   PathSearch_AStar/<side>   one iteration = every pair of the board searched by A*
//   PathSearch_Bfs/<side>     the same pairs searched by BFS
//   PathSearch_Ratio/<side>   both in interleaved pairs (PairedRatio.h); counter astar_over_bfs is the median
//                             over the pairs of A* time over BFS time; astar_ns and bfs_ns per search
//   PathSearch_RatioMaze/<side>  the same on a maze (corridors one cell wide)
//   PathGrid_Requests9        one deterministic FindPath + Upkeep round trip per pair on the 9 x 9 board
//   PathGrid_SnapshotUnchanged/<side>  what a request pays for its snapshot when no cell has changed, on
//                             a grid that reads its cells through the path-node interface (as the board)
//   PathGrid_CellRequests/<side>  FindPath + AnswerAll per pair on such a grid, unchanged between requests
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "PairedRatio.h"
#include "platform/Random.h"
#include "platform/pathfinding/PathGrid.h"
#include "platform/pathfinding/PathSearch.h"

namespace engine {
namespace {

struct BenchBoard {
  GridSnapshot snapshot;
  std::vector<std::pair<GridIndex, GridIndex>> pairs;
};

// Four-way breadth-first search with stamped visit marks; route from start to goal into `route`.
class BreadthFirst {
 public:
  bool Search(const GridSnapshot& grid, GridIndex start, GridIndex goal, std::vector<GridIndex>& route) {
    route.clear();
    const size_t n = grid.cells.size();
    if (seen_.size() < n) {
      seen_.resize(n, 0);
      parent_.resize(n);
      queue_.resize(n);
    }
    ++stamp_;
    const int w = grid.width, h = grid.height;
    const int from = grid.CellNumber(start), to = grid.CellNumber(goal);
    int head = 0, tail = 0;
    queue_[static_cast<size_t>(tail++)] = from;
    seen_[static_cast<size_t>(from)] = stamp_;
    parent_[static_cast<size_t>(from)] = -1;
    while (head < tail) {
      const int cell = queue_[static_cast<size_t>(head++)];
      if (cell == to) {
        for (int c = to; c != -1; c = parent_[static_cast<size_t>(c)]) route.emplace_back(c % w, c / w);
        return true;
      }
      const int x = cell % w, y = cell / w;
      const int next[4] = {x + 1 < w ? cell + 1 : -1, x > 0 ? cell - 1 : -1, y + 1 < h ? cell + w : -1, y > 0 ? cell - w : -1};
      for (int nb : next) {
        if (nb < 0 || seen_[static_cast<size_t>(nb)] == stamp_ || !grid.cells[static_cast<size_t>(nb)].walkable) continue;
        seen_[static_cast<size_t>(nb)] = stamp_;
        parent_[static_cast<size_t>(nb)] = cell;
        queue_[static_cast<size_t>(tail++)] = nb;
      }
    }
    return false;
  }

 private:
  std::vector<uint32_t> seen_;
  std::vector<int> parent_;
  std::vector<int> queue_;
  uint32_t stamp_ = 0;
};

// 32 start/goal pairs joined by some route. The draws are made one by one (the order of a call's
// arguments is up to the compiler), so every compiler gets the same boards.
void AddPairs(BenchBoard& board, RandomStream& random) {
  const int side = board.snapshot.width;
  BreadthFirst bfs;
  std::vector<GridIndex> route;
  while (board.pairs.size() < 32) {
    const int startY = random.Range(0, side), startX = random.Range(0, side);
    const int goalY = random.Range(0, side), goalX = random.Range(0, side);
    const GridIndex start(startX, startY), goal(goalX, goalY);
    if (start == goal || !board.snapshot.At(start).walkable || !bfs.Search(board.snapshot, start, goal, route)) continue;
    board.pairs.emplace_back(start, goal);
  }
}

const BenchBoard& Board(int side) {
  static std::map<int, BenchBoard> boards;
  BenchBoard& board = boards[side];
  if (!board.pairs.empty()) return board;
  RandomStream random(static_cast<uint32_t>(side));
  board.snapshot.width = board.snapshot.height = side;
  board.snapshot.cells.resize(static_cast<size_t>(side * side));
  for (SnapshotCell& cell : board.snapshot.cells) cell.walkable = random.Value01() >= 0.25f;
  board.snapshot.Link();  // as PathGrid links every snapshot it makes
  AddPairs(board, random);
  return board;
}

// A maze of the same side: corridors carved by a seeded depth-first walk between the cells at odd
// coordinates, so routes wind and both searches visit most of the board.
const BenchBoard& Maze(int side) {
  static std::map<int, BenchBoard> mazes;
  BenchBoard& board = mazes[side];
  if (!board.pairs.empty()) return board;
  RandomStream random(side == 9 ? 90u : side == 63 ? 640u : static_cast<uint32_t>(side * 10));
  board.snapshot.width = board.snapshot.height = side;
  board.snapshot.cells.assign(static_cast<size_t>(side * side), SnapshotCell{0, false, true});
  auto open = [&](int x, int y) { board.snapshot.cells[static_cast<size_t>(y * side + x)].walkable = true; };
  std::vector<GridIndex> stack{GridIndex(1, 1)};
  open(1, 1);
  while (!stack.empty()) {
    const GridIndex at = stack.back();
    std::vector<GridIndex> ways;
    for (auto [dx, dy] : {std::pair{2, 0}, std::pair{-2, 0}, std::pair{0, 2}, std::pair{0, -2}}) {
      const GridIndex to(at.x + dx, at.y + dy);
      if (to.x > 0 && to.y > 0 && to.x < side - 1 && to.y < side - 1 && !board.snapshot.At(to).walkable) ways.push_back(to);
    }
    if (ways.empty()) {
      stack.pop_back();
      continue;
    }
    const GridIndex to = ways[static_cast<size_t>(random.Range(0, static_cast<int>(ways.size())))];
    open((at.x + to.x) / 2, (at.y + to.y) / 2);
    open(to.x, to.y);
    stack.push_back(to);
  }
  board.snapshot.Link();
  AddPairs(board, random);
  return board;
}

void PathSearch_AStar(benchmark::State& state) {
  const BenchBoard& board = Board(static_cast<int>(state.range(0)));
  PathSearch search;
  std::vector<GridIndex> route;
  for (auto _ : state) {
    for (const auto& [start, goal] : board.pairs) {
      benchmark::DoNotOptimize(search.Search(board.snapshot, start, goal, DiagonalMode::NoDiagonal, route));
      benchmark::DoNotOptimize(route.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(board.pairs.size()));
}
BENCHMARK(PathSearch_AStar)->Arg(9)->Arg(64);

void PathSearch_Bfs(benchmark::State& state) {
  const BenchBoard& board = Board(static_cast<int>(state.range(0)));
  BreadthFirst bfs;
  std::vector<GridIndex> route;
  for (auto _ : state) {
    for (const auto& [start, goal] : board.pairs) {
      benchmark::DoNotOptimize(bfs.Search(board.snapshot, start, goal, route));
      benchmark::DoNotOptimize(route.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(board.pairs.size()));
}
BENCHMARK(PathSearch_Bfs)->Arg(9)->Arg(64);

void RatioOn(benchmark::State& state, const BenchBoard& board) {
  PathSearch search;
  BreadthFirst bfs;
  std::vector<GridIndex> route;
  // One unit: every pair of the board searched once.
  const bench::Side astar = bench::Timed([&] {
    for (const auto& [start, goal] : board.pairs) {
      benchmark::DoNotOptimize(search.Search(board.snapshot, start, goal, DiagonalMode::NoDiagonal, route));
      benchmark::DoNotOptimize(route.data());
    }
  });
  const bench::Side breadthFirst = bench::Timed([&] {
    for (const auto& [start, goal] : board.pairs) {
      benchmark::DoNotOptimize(bfs.Search(board.snapshot, start, goal, route));
      benchmark::DoNotOptimize(route.data());
    }
  });
  const bench::PairedFigures f = bench::MeasurePairs(state, "astar_over_bfs", astar, breadthFirst);
  const double searches = static_cast<double>(board.pairs.size());
  state.counters["astar_ns"] = 1e9 * f.oursPerUnit / searches;
  state.counters["bfs_ns"] = 1e9 * f.baselinePerUnit / searches;
}
void PathSearch_Ratio(benchmark::State& state) { RatioOn(state, Board(static_cast<int>(state.range(0)))); }
BENCHMARK(PathSearch_Ratio)->Arg(9)->Arg(64)->Arg(256);
void PathSearch_RatioMaze(benchmark::State& state) { RatioOn(state, Maze(static_cast<int>(state.range(0)))); }
BENCHMARK(PathSearch_RatioMaze)->Arg(9)->Arg(33)->Arg(63)->Arg(255);

void PathGrid_Requests9(benchmark::State& state) {
  const BenchBoard& board = Board(9);
  PathGrid grid(PathGridSettings{.threading = PathThreading::Deterministic});
  grid.SetSize(9, 9);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) grid.SetWalkable(GridIndex(x, y), board.snapshot.At(GridIndex(x, y)).walkable);
  }
  int answered = 0;
  for (auto _ : state) {
    for (const auto& [start, goal] : board.pairs) {
      grid.FindPath(start, goal, DiagonalMode::NoDiagonal, [&answered](const Path* path, PathStatus) { answered += path != nullptr; });
    }
    grid.Upkeep();
  }
  benchmark::DoNotOptimize(answered);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(board.pairs.size()));
}
BENCHMARK(PathGrid_Requests9);

// A cell read through the path-node interface, as the game's board cells are.
class BenchCell : public IPathNode {
 public:
  bool walkable = true;
  Vec3 position;
  bool IsWalkable() const override { return walkable; }
  float Weighting() const override { return 0; }
  Vec3 WorldPosition() const override { return position; }
  NodeDiagonalMode DiagonalMode() const override { return NodeDiagonalMode::UseGridSetting; }
};

struct CellGrid {
  std::vector<BenchCell> cells;
  PathGrid grid{PathGridSettings{.threading = PathThreading::Deterministic}};
  explicit CellGrid(const BenchBoard& board) : cells(board.snapshot.cells.size()) {
    const int w = board.snapshot.width;
    for (size_t i = 0; i < cells.size(); ++i) {
      cells[i].walkable = board.snapshot.cells[i].walkable;
      cells[i].position = Vec3(static_cast<float>(static_cast<int>(i) % w), 0, static_cast<float>(static_cast<int>(i) / w));
    }
    grid.Build(w, board.snapshot.height, [this, w](GridIndex at) -> IPathNode* { return &cells[static_cast<size_t>(at.y * w + at.x)]; });
  }
};

void PathGrid_SnapshotUnchanged(benchmark::State& state) {
  CellGrid cells(Board(static_cast<int>(state.range(0))));
  benchmark::DoNotOptimize(cells.grid.Snapshot());
  for (auto _ : state) benchmark::DoNotOptimize(cells.grid.Snapshot());
}
BENCHMARK(PathGrid_SnapshotUnchanged)->Arg(9)->Arg(256);

void PathGrid_CellRequests(benchmark::State& state) {
  const BenchBoard& board = Board(static_cast<int>(state.range(0)));
  CellGrid cells(board);
  int answered = 0;
  for (auto _ : state) {
    for (const auto& [start, goal] : board.pairs) {
      cells.grid.FindPath(start, goal, DiagonalMode::NoDiagonal, [&answered](const Path* path, PathStatus) { answered += path != nullptr; });
      cells.grid.AnswerAll();
    }
  }
  benchmark::DoNotOptimize(answered);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(board.pairs.size()));
}
BENCHMARK(PathGrid_CellRequests)->Arg(9)->Arg(256);

}  // namespace
}  // namespace engine
