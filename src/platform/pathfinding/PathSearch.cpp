// A* over a grid snapshot; see PathSearch.h for the costs, the heuristic and the tie-breaking rules.
#include "platform/pathfinding/PathSearch.h"

#include <algorithm>
#include <cassert>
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

void GridSnapshot::Link() {
  ways.assign(cells.size(), 0);
  costlyCells = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      uint8_t way = 0;
      if (x + 1 < width && cells[i + 1].walkable) way |= kWayPlusX;
      if (x > 0 && cells[i - 1].walkable) way |= kWayMinusX;
      if (y + 1 < height && cells[i + static_cast<size_t>(width)].walkable) way |= kWayPlusY;
      if (y > 0 && cells[i - static_cast<size_t>(width)].walkable) way |= kWayMinusY;
      ways[i] = way;
      // Not-a-number counts as a cost too, as the heap search would meet it.
      if (cells[i].extraCost != 0) ++costlyCells;
    }
  }
}

void GridSnapshot::SetCell(int cellNumber, const SnapshotCell& cell) {
  assert(linked() && cellNumber >= 0 && cellNumber < width * height);
  SnapshotCell& at = cells[static_cast<size_t>(cellNumber)];
  costlyCells += (cell.extraCost != 0 ? 1 : 0) - (at.extraCost != 0 ? 1 : 0);
  const bool walkableChanged = at.walkable != cell.walkable;
  at = cell;
  if (!walkableChanged) return;
  // The links that lead into this cell belong to its four neighbours.
  const int x = cellNumber % width, y = cellNumber / width;
  auto mend = [&](int neighbour, uint8_t way) {
    uint8_t& links = ways[static_cast<size_t>(neighbour)];
    links = cell.walkable ? static_cast<uint8_t>(links | way) : static_cast<uint8_t>(links & ~way);
  };
  if (x > 0) mend(cellNumber - 1, kWayPlusX);
  if (x + 1 < width) mend(cellNumber + 1, kWayMinusX);
  if (y > 0) mend(cellNumber - width, kWayPlusY);
  if (y + 1 < height) mend(cellNumber + width, kWayMinusY);
}

PathStatus PathSearch::Search(const GridSnapshot& grid, GridIndex start, GridIndex goal, DiagonalMode mode,
                              std::vector<GridIndex>& route) {
  route.clear();
  expanded_ = 0;
  if (!grid.Contains(start) || !grid.Contains(goal)) return PathStatus::InvalidIndex;
  if (start == goal) return PathStatus::StartIsGoal;
  if (!grid.At(goal).walkable) return PathStatus::NoPath;
  if (mode == DiagonalMode::NoDiagonal && grid.linked() && grid.costlyCells == 0) {
    return SearchUnitFourWay(grid, start, goal, route);
  }
  return SearchGeneral(grid, start, goal, mode, route);
}

void PathSearch::NewStamp(size_t cellCount) {
  if (cells_.size() < cellCount) cells_.resize(cellCount);
  if (++stamp_ == 0) {
    // The stamp wrapped: old stamps could be mistaken for this search's, so forget them all once.
    std::fill(cells_.begin(), cells_.end(), CellState{});
    stamp_ = 1;
  }
}

// Four-way steps that each cost exactly 1: every estimate is a whole number and a step changes it by 0
// (towards the goal along that axis) or 2 (away), so the open list is two buckets, the estimate being
// taken now and the one two above it. Within the bucket being taken, the entry with the larger cost goes
// first and among equal costs the one opened first, as in the heap search; an entry opened from the one
// just taken has a cost one higher than everything left in the bucket, so it goes first. The bucket is
// kept with its next entry at the back. The other bucket only ever grows at its end, so it holds its
// entries in the order they were opened, which is what the insertion sort below relies on.
//
// Per cell the search keeps one word, `reached`: the search's base plus the cheapest cost found so far,
// so that `reached - base` is that cost for cells this search has reached and a huge number for the
// others. The heuristic is consistent, so a settled cell's cost is final and no later step can offer it
// less: "skip a neighbour unless the step is cheaper" needs no separate settled mark, and an entry taken
// off the open list is stale exactly when its cost is above the cell's. Each cell also keeps the step
// that reached it, from which the route is walked back without a division.
PathStatus PathSearch::SearchUnitFourWay(const GridSnapshot& grid, GridIndex start, GridIndex goal,
                                         std::vector<GridIndex>& route) {
  const int width = grid.width;
  const size_t count = grid.cells.size();
  if (unitCells_.size() < count) unitCells_.resize(count);
  // No cost on a board exceeds its number of cells, which is at most unitCells_.size(): so this base
  // lies above every value any earlier search wrote, whatever the size of its board.
  const auto span = static_cast<uint32_t>(unitCells_.size()) + 1;
  if (unitBase_ > UINT32_MAX - 2 * span) {
    std::fill(unitCells_.begin(), unitCells_.end(), UnitState{});
    unitBase_ = 0;
  }
  const uint32_t base = unitBase_ + span;
  unitBase_ = base;
  UnitState* const state = unitCells_.data();
  const uint8_t* const ways = grid.ways.data();
  const int goalX = goal.x, goalY = goal.y;
  const int startCell = grid.CellNumber(start), goalCell = grid.CellNumber(goal);

  // The two buckets are the kept arrays used as stacks, their sizes held here rather than in the vectors,
  // so that the loop keeps them in registers; an expansion adds at most four entries, and room for them
  // is made before it.
  constexpr size_t kLeastRoom = 64;
  if (unitNow_.size() < kLeastRoom) unitNow_.resize(kLeastRoom);
  if (unitNext_.size() < kLeastRoom) unitNext_.resize(kLeastRoom);
  std::vector<UnitOpen>* nowStore = &unitNow_;
  std::vector<UnitOpen>* nextStore = &unitNext_;
  UnitOpen* now = nowStore->data();
  UnitOpen* next = nextStore->data();
  size_t nowSize = 0, nextSize = 0;
  size_t nowRoom = nowStore->size(), nextRoom = nextStore->size();
  auto grow = [](std::vector<UnitOpen>& store, UnitOpen*& at, size_t& room) {
    store.resize(store.size() * 2);
    at = store.data();
    room = store.size();
  };

  uint32_t order = 0;
  int expanded = 0;
  state[startCell] = UnitState{base, -1, start};
  // The entry to take next, in scalars: after an expansion that kept one or two entries in this bucket,
  // the first of them opened is taken next (it goes first), so it never goes through the array.
  int32_t topCell = startCell, topCost = 0;
  int topX = start.x, topY = start.y;
  bool haveTop = true;
  while (true) {
    if (!haveTop) {
      if (nowSize == 0) {
        if (nextSize == 0) {
          expanded_ = expanded;
          return PathStatus::NoPath;
        }
        std::swap(now, next);
        std::swap(nowStore, nextStore);
        std::swap(nowRoom, nextRoom);
        nowSize = nextSize;
        nextSize = 0;
        // Next taken at the back: larger cost first, then the one opened first. The bucket is usually a
        // few entries, so an insertion sort unless it is large; as the bucket is in opening order, an
        // entry moves left past every entry of its own cost or more.
        if (nowSize > 24) {
          std::sort(now, now + nowSize, [](const UnitOpen& a, const UnitOpen& b) {
            return a.cost != b.cost ? a.cost < b.cost : a.order > b.order;
          });
        } else {
          for (size_t i = 1; i < nowSize; ++i) {
            const UnitOpen moving = now[i];
            size_t j = i;
            for (; j > 0 && now[j - 1].cost >= moving.cost; --j) now[j] = now[j - 1];
            now[j] = moving;
          }
        }
      }
      const UnitOpen& taken = now[--nowSize];
      if (state[taken.cell].reached - base != static_cast<uint32_t>(taken.cost)) continue;  // stale: reached cheaper since
      topCell = taken.cell;
      topCost = taken.cost;
      topX = taken.x;
      topY = taken.y;
    }
    haveTop = false;
    ++expanded;
    if (topCell == goalCell) break;
    if (nowSize + 4 > nowRoom) [[unlikely]]
      grow(*nowStore, now, nowRoom);
    if (nextSize + 4 > nextRoom) [[unlikely]]
      grow(*nextStore, next, nextRoom);
    const int32_t cost = topCost + 1;
    const uint32_t reached = base + static_cast<uint32_t>(cost);
    const int x = topX, y = topY;
    const int32_t from = topCell;
    const GridIndex fromAt(x, y);
    const uint8_t way = ways[from];
    // The entries kept in this bucket (one along each axis at most), as scalars.
    int kept = 0;
    int32_t firstCell = 0, secondCell = 0;
    int firstX = 0, firstY = 0, secondX = 0, secondY = 0;
    uint32_t secondOrder = 0;
    // One step: open the neighbour unless it was reached at least as cheaply; `towards` says whether
    // the step brings it nearer the goal, keeping the estimate being taken.
    auto step = [&](int nextCell, int nx, int ny, bool towards) __attribute__((always_inline)) {
      UnitState& ns = state[nextCell];
      if (ns.reached - base <= static_cast<uint32_t>(cost)) return;
      ns = UnitState{reached, from, fromAt};
      if (!towards) {
        next[nextSize++] = {nextCell, cost, order++, static_cast<int16_t>(nx), static_cast<int16_t>(ny)};
      } else if (kept++ == 0) {
        firstCell = nextCell;
        firstX = nx;
        firstY = ny;
        ++order;
      } else {
        secondCell = nextCell;
        secondX = nx;
        secondY = ny;
        secondOrder = order++;
      }
    };
    // In the order +x, -x, +y, -y, as the heap search tries them.
    if (way & GridSnapshot::kWayPlusX) step(from + 1, x + 1, y, x < goalX);
    if (way & GridSnapshot::kWayMinusX) step(from - 1, x - 1, y, x > goalX);
    if (way & GridSnapshot::kWayPlusY) step(from + width, x, y + 1, y < goalY);
    if (way & GridSnapshot::kWayMinusY) step(from - width, x, y - 1, y > goalY);
    // Those kept in this bucket have a cost above everything in it, so the first of them opened is taken
    // next and the other right after.
    if (kept > 0) {
      if (kept == 2)
        now[nowSize++] = {secondCell, cost, secondOrder, static_cast<int16_t>(secondX), static_cast<int16_t>(secondY)};
      topCell = firstCell;
      topCost = cost;
      topX = firstX;
      topY = firstY;
      haveTop = true;
    }
  }
  expanded_ = expanded;
  // The goal's cost is its number of steps; the route is walked back from the goal, each cell naming the
  // one it was reached from (by number, to go on, and by coordinates, to write down).
  route.resize(static_cast<size_t>(state[goalCell].reached - base) + 1);
  route.back() = goal;
  int32_t cell = goalCell;
  for (size_t i = route.size() - 1; i > 0; --i) {
    const UnitState& at = state[cell];
    route[i - 1] = at.fromAt;
    cell = at.from;
  }
  return PathStatus::Found;
}

PathStatus PathSearch::SearchGeneral(const GridSnapshot& grid, GridIndex start, GridIndex goal, DiagonalMode mode,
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
