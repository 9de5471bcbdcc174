// The search itself: A* over a frozen copy of a grid's cells, knowing nothing of threads or callbacks.
//
// GridSnapshot is what a request freezes at the moment it is made: per cell, whether it can be walked,
// the extra cost of entering it (weighting times the grid's weighting influence) and whether diagonal
// steps may leave it. Snapshots are plain values, so a worker thread can search one while the main
// thread goes on changing the grid.
//
// PathSearch runs A* on a snapshot. Steps cost 1 along an edge and sqrt(2) across a corner, plus the
// destination cell's extra cost. The heuristic is the Manhattan distance for four-way searches and the
// octile distance for eight-way ones; both never overestimate (extra costs are >= 0) and are consistent,
// so the first time a cell leaves the open list its cost is final and the route found is a cheapest one.
// Which of several equally cheap routes comes back is fixed: neighbours are tried in the order +x, -x,
// +y, -y, then the diagonals (+x+y, -x+y, +x-y, -x-y); among open cells of equal estimated total the one
// with the larger cost so far is taken first (it is nearer the goal), then the one opened earlier.
// The start cell may itself be unwalkable (a chaser standing on a cell that has just been blocked can
// still leave it); every other cell of a route, the goal included, is walkable.
//
// Four-way searches on a linked snapshot with no extra cost anywhere (every board of the game) run on a
// two-bucket open list instead of a heap: the same entries taken in the same order, so the same route,
// with none of the heap's work. They follow the snapshot's neighbour links (no bounds or walkability
// tests per step), carry each open cell's coordinates (no division per step) and tell from the step's
// direction alone whether a neighbour stays in the bucket being taken. The entry taken next is usually
// one the last expansion has just opened towards the goal; it goes straight on in registers instead of
// through the list, and each cell names the cell it was reached from, so that the route is walked back
// with one read a cell. Any other search runs on the heap.
//
// A PathSearch keeps its per-cell work arrays and open lists between searches (stamped per search rather
// than cleared), so one instance per thread searches without allocating once it has seen the largest
// grid and the longest open list.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "platform/pathfinding/GridIndex.h"
#include "platform/pathfinding/PathNode.h"

namespace engine {

// The answer to a path request. The numbers are part of the contract: game code and logs may use them.
enum class PathStatus : int {
  InvalidIndex = 0,  // start or end lies outside the grid; no path
  StartIsGoal = 1,   // start and end are the same cell; no path
  GridNotReady = 2,  // the grid has not been built; no path (answered at once, with a warning)
  NoPath = 3,        // no route joins the two cells; no path
  Found = 4,         // a path comes with the answer
};

// "InvalidIndex", "StartIsGoal", ... ("Unknown" for a value outside the enumeration).
std::string_view PathStatusName(PathStatus status);
std::ostream& operator<<(std::ostream& out, PathStatus status);

struct SnapshotCell {
  float extraCost = 0;       // added to every step that enters the cell
  bool walkable = true;
  bool diagonalsOut = true;  // diagonal steps may leave the cell (when the request allows them)
  bool operator==(const SnapshotCell&) const = default;
};

// A frozen board. `cells` is the board itself; `ways` and `costlyCells` are derived from it by Link()
// (whoever fills `cells` by hand calls it before searching) and kept in step by SetCell(). A snapshot
// that is not linked is still searched correctly, on the heap. A snapshot handed to a search is never
// changed again: a changed board gets a new snapshot.
struct GridSnapshot {
  // Bit s of a cell's `ways`: the edge step s (+x, -x, +y, -y) stays on the board and enters a walkable
  // cell.
  static constexpr uint8_t kWayPlusX = 1, kWayMinusX = 2, kWayPlusY = 4, kWayMinusY = 8;

  int width = 0;
  int height = 0;
  std::vector<SnapshotCell> cells;  // row by row: cell (x, y) is cells[y * width + x]
  std::vector<uint8_t> ways;        // per cell, as `cells`; empty until linked
  int costlyCells = 0;              // cells with an extra cost above 0

  bool Contains(GridIndex index) const { return index.x >= 0 && index.y >= 0 && index.x < width && index.y < height; }
  int CellNumber(GridIndex index) const { return index.y * width + index.x; }
  const SnapshotCell& At(GridIndex index) const { return cells[static_cast<size_t>(CellNumber(index))]; }
  bool linked() const { return !cells.empty() && ways.size() == cells.size(); }
  // Derives `ways` and `costlyCells` from `cells`.
  void Link();
  // Replaces one cell (by cell number) of a linked snapshot and mends what derives from it.
  void SetCell(int cellNumber, const SnapshotCell& cell);
  bool operator==(const GridSnapshot&) const = default;
};

class PathSearch {
 public:
  // Searches from `start` to `goal`. On Found, `route` holds the cells from start (first) to goal (last);
  // otherwise it is left empty. Answers InvalidIndex, StartIsGoal, NoPath or Found.
  PathStatus Search(const GridSnapshot& grid, GridIndex start, GridIndex goal, DiagonalMode mode,
                    std::vector<GridIndex>& route);

  // Cells taken off the open list by the last search (for benchmarks and tests of the heuristic).
  int expandedCount() const { return expanded_; }

 private:
  struct CellState {
    float cost = 0;        // cheapest cost from start found so far
    int32_t parent = -1;   // cell number we came from
    uint32_t openedIn = 0; // search stamp when cost/parent were last written
    uint32_t closedIn = 0; // search stamp when the cell's cost became final
  };
  struct OpenEntry {
    float estimate;  // cost + heuristic
    float cost;
    uint32_t order;  // insertion order within this search
    int32_t cell;
  };

  // The four-way unit-cost search's own per-cell record (see SearchUnitFourWay) and open entry.
  struct UnitState {
    uint32_t reached = 0;  // the search's base plus the cheapest cost found so far
    int32_t from = -1;     // the cell that reached it that cheaply, by number
    GridIndex fromAt;      // and by coordinates
  };
  struct UnitOpen {
    int32_t cell;
    int32_t cost;
    uint32_t order;  // insertion order within this search
    int16_t x, y;
  };
  void NewStamp(size_t cellCount);
  PathStatus SearchUnitFourWay(const GridSnapshot& grid, GridIndex start, GridIndex goal, std::vector<GridIndex>& route);
  PathStatus SearchGeneral(const GridSnapshot& grid, GridIndex start, GridIndex goal, DiagonalMode mode,
                           std::vector<GridIndex>& route);

  std::vector<CellState> cells_;
  std::vector<OpenEntry> open_;
  std::vector<UnitState> unitCells_;
  std::vector<UnitOpen> unitNow_, unitNext_;  // the two buckets of the four-way unit-cost search
  uint32_t stamp_ = 0;
  uint32_t unitBase_ = 0;
  int expanded_ = 0;
};

}  // namespace engine
