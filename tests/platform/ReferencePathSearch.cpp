// The earlier path search, kept as the reference the fast one is compared with (see the header).
#include "platform/ReferencePathSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

namespace engine {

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

PathStatus ReferencePathSearch::Search(const GridSnapshot& grid, GridIndex start, GridIndex goal, DiagonalMode mode,
                              std::vector<GridIndex>& route) {
  route.clear();
  if (!grid.Contains(start) || !grid.Contains(goal)) return PathStatus::InvalidIndex;
  if (start == goal) return PathStatus::StartIsGoal;
  if (!grid.At(goal).walkable) return PathStatus::NoPath;
  if (mode == DiagonalMode::NoDiagonal) {
    if (std::optional<PathStatus> status = SearchUnitFourWay(grid, start, goal, route)) return *status;
    route.clear();
    }
  return SearchGeneral(grid, start, goal, mode, route);
}

void ReferencePathSearch::NewStamp(size_t cellCount) {
  if (cells_.size() < cellCount) cells_.resize(cellCount);
  if (++stamp_ == 0) {
    // The stamp wrapped: old stamps could be mistaken for this search's, so forget them all once.
    std::fill(cells_.begin(), cells_.end(), CellState{});
    stamp_ = 1;
  }
}

// Four-way steps that each cost exactly 1 (no cell met has an extra cost): every estimate is a whole
// number and a step changes it by 0 or 2, so the open list is two buckets, the estimate being taken now
// and the one two above it. Within the bucket being taken, the entry with the larger cost goes first and
// among equal costs the one opened first, as in the general search; an entry opened from the one just
// taken has a cost one higher than everything left in the bucket, so it goes first. The bucket is kept
// with its next entry at the back. Gives up (nullopt) at the first cell with an extra cost.
std::optional<PathStatus> ReferencePathSearch::SearchUnitFourWay(const GridSnapshot& grid, GridIndex start, GridIndex goal,
                                                        std::vector<GridIndex>& route) {
  const int width = grid.width, height = grid.height;
  NewStamp(grid.cells.size());
  const SnapshotCell* snap = grid.cells.data();
  CellState* state = cells_.data();
  const int goalX = goal.x, goalY = goal.y;
  const int startCell = grid.CellNumber(start), goalCell = grid.CellNumber(goal);
  auto heuristic = [&](int x, int y) { return std::abs(x - goalX) + std::abs(y - goalY); };

  using Open = UnitOpen;
  std::vector<Open>& now = unitNow_;
  std::vector<Open>& next = unitNext_;
  now.clear();
  next.clear();
  int estimate = heuristic(start.x, start.y);
  uint32_t order = 0;
  state[startCell] = CellState{0, -1, stamp_, 0};
  now.push_back({0, order++, startCell});
  Open opened[4];
  while (true) {
    if (now.empty()) {
      if (next.empty()) return PathStatus::NoPath;
      std::swap(now, next);
      estimate += 2;
      // Next taken at the back: larger cost first, then the one opened first. The bucket is usually a
      // few entries, so an insertion sort unless it is large.
      auto takenLater = [](const Open& a, const Open& b) { return a.cost != b.cost ? a.cost < b.cost : a.order > b.order; };
      if (now.size() > 24) std::sort(now.begin(), now.end(), takenLater);
      for (size_t i = 1; i < now.size(); ++i) {
        const Open moving = now[i];
        size_t j = i;
        for (; j > 0 && (now[j - 1].cost != moving.cost ? now[j - 1].cost > moving.cost : now[j - 1].order < moving.order); --j)
          now[j] = now[j - 1];
        now[j] = moving;
      }
    }
    const Open top = now.back();
    now.pop_back();
    CellState& current = state[top.cell];
    if (current.closedIn == stamp_) continue;  // a stale entry for a cell already settled
    current.closedIn = stamp_;
    if (top.cell == goalCell) break;
    const int x = top.cell % width, y = top.cell / width;
    const int cost = top.cost + 1;
    int openedHere = 0;
    for (int s = 0; s < 4; ++s) {
      const int nx = x + kSteps[s].dx, ny = y + kSteps[s].dy;
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      const int nextCell = ny * width + nx;
      const SnapshotCell& cell = snap[nextCell];
      if (!cell.walkable) continue;
      CellState& ns = state[nextCell];
      if (ns.closedIn == stamp_ || (ns.openedIn == stamp_ && ns.cost <= static_cast<float>(cost))) continue;
      if (cell.extraCost != 0) return std::nullopt;
      ns.cost = static_cast<float>(cost);
      ns.parent = top.cell;
      ns.openedIn = stamp_;
      const Open entry{cost, order++, nextCell};
      if (cost + heuristic(nx, ny) == estimate) {
        opened[openedHere++] = entry;
      } else {
        next.push_back(entry);
      }
    }
    // Those opened in this bucket go to the back, the first opened last, so that it is taken first.
    for (int i = openedHere - 1; i >= 0; --i) now.push_back(opened[i]);
  }
  for (int cell = goalCell; cell != -1; cell = state[cell].parent) route.emplace_back(cell % width, cell / width);
  std::reverse(route.begin(), route.end());
  return PathStatus::Found;
}

PathStatus ReferencePathSearch::SearchGeneral(const GridSnapshot& grid, GridIndex start, GridIndex goal, DiagonalMode mode,
                                     std::vector<GridIndex>& route) {
  const int width = grid.width;
  NewStamp(grid.cells.size());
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
