// A* over a grid snapshot; see PathSearch.h for the costs, the heuristic and the tie-breaking rules.
#include "platform/pathfinding/PathSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace engine {

std::string_view PathStatusName(PathStatus status) {
  switch (status) {
    case PathStatus::InvalidIndex: return "InvalidIndex";
    case PathStatus::StartIsGoal: return "StartIsGoal";
    case PathStatus::GridNotReady: return "GridNotReady";
    case PathStatus::NoPath: return "NoPath";
    case PathStatus::Found: return "Found";
  }
  return "Unknown";
}

std::ostream& operator<<(std::ostream& out, PathStatus status) {
  return out << PathStatusName(status) << " (" << static_cast<int>(status) << ')';
}

namespace {

constexpr float kDiagonalStep = std::numbers::sqrt2_v<float>;

struct Step {
  int dx, dy;
};
// Edge neighbours first, then corners; the order is part of the tie-breaking contract.
constexpr Step kSteps[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// True when `a` should leave the open list after `b` (std heap algorithms keep the "largest" on top).
struct LaterThan {
  template <typename Entry>
  bool operator()(const Entry& a, const Entry& b) const {
    if (a.estimate != b.estimate) return a.estimate > b.estimate;
    if (a.cost != b.cost) return a.cost < b.cost;
    return a.order > b.order;
  }
};

}  // namespace

PathStatus PathSearch::Search(const GridSnapshot& grid, GridIndex start, GridIndex goal, DiagonalMode mode,
                              std::vector<GridIndex>& route) {
  route.clear();
  expanded_ = 0;
  if (!grid.Contains(start) || !grid.Contains(goal)) return PathStatus::InvalidIndex;
  if (start == goal) return PathStatus::StartIsGoal;
  if (!grid.At(goal).walkable) return PathStatus::NoPath;

  const int width = grid.width;
  const size_t cellCount = grid.cells.size();
  if (cells_.size() < cellCount) cells_.resize(cellCount);
  if (++stamp_ == 0) {
    // The stamp wrapped: old stamps could be mistaken for this search's, so forget them all once.
    std::fill(cells_.begin(), cells_.end(), CellState{});
    stamp_ = 1;
  }
  open_.clear();

  const bool diagonal = mode == DiagonalMode::Diagonal;
  const int stepCount = diagonal ? 8 : 4;
  const int goalX = goal.x, goalY = goal.y;
  auto heuristic = [&](int x, int y) {
    const int dx = std::abs(x - goalX), dy = std::abs(y - goalY);
    if (!diagonal) return static_cast<float>(dx + dy);
    const int lo = std::min(dx, dy), hi = std::max(dx, dy);
    return static_cast<float>(hi - lo) + kDiagonalStep * static_cast<float>(lo);
  };

  const int startCell = grid.CellNumber(start);
  const int goalCell = grid.CellNumber(goal);
  uint32_t order = 0;
  cells_[static_cast<size_t>(startCell)] = CellState{0, -1, stamp_, 0};
  open_.push_back({heuristic(start.x, start.y), 0, order++, startCell});

  const SnapshotCell* snap = grid.cells.data();
  CellState* state = cells_.data();
  bool reached = false;
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), LaterThan{});
    const OpenEntry top = open_.back();
    open_.pop_back();
    CellState& current = state[top.cell];
    if (current.closedIn == stamp_) continue;  // a stale entry for a cell already settled
    current.closedIn = stamp_;
    ++expanded_;
    if (top.cell == goalCell) {
      reached = true;
      break;
    }
    const int x = top.cell % width, y = top.cell / width;
    const int steps = snap[top.cell].diagonalsOut ? stepCount : 4;
    for (int s = 0; s < steps; ++s) {
      const int nx = x + kSteps[s].dx, ny = y + kSteps[s].dy;
      if (nx < 0 || ny < 0 || nx >= width || ny >= grid.height) continue;
      const int next = ny * width + nx;
      const SnapshotCell& cell = snap[next];
      if (!cell.walkable || state[next].closedIn == stamp_) continue;
      float stepCost = 1.0f;
      if (s >= 4) {
        // No corner cutting: both edge cells the step squeezes between must be walkable.
        if (!snap[y * width + nx].walkable || !snap[ny * width + x].walkable) continue;
        stepCost = kDiagonalStep;
      }
      const float cost = current.cost + stepCost + cell.extraCost;
      CellState& ns = state[next];
      if (ns.openedIn == stamp_ && ns.cost <= cost) continue;
      ns.cost = cost;
      ns.parent = top.cell;
      ns.openedIn = stamp_;
      open_.push_back({cost + heuristic(nx, ny), cost, order++, next});
      std::push_heap(open_.begin(), open_.end(), LaterThan{});
    }
  }
  if (!reached) return PathStatus::NoPath;

  for (int cell = goalCell; cell != -1; cell = state[cell].parent) route.emplace_back(cell % width, cell / width);
  std::reverse(route.begin(), route.end());
  return PathStatus::Found;
}

}  // namespace engine
