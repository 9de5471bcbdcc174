// The path search as it stood before the four-way search was rewritten for speed, kept word for word as
// the slow, obviously-right twin of engine::PathSearch: the level checker's model and the game share the
// search's tie-breaking, so the fast one must return exactly these routes. It reads only a snapshot's
// size and cells, never the neighbour links a snapshot may carry.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/pathfinding/PathSearch.h"

namespace engine {

class ReferencePathSearch {
 public:
  PathStatus Search(const GridSnapshot& grid, GridIndex start, GridIndex goal, DiagonalMode mode,
                    std::vector<GridIndex>& route);

 private:
  struct CellState {
    float cost = 0;
    int32_t parent = -1;
    uint32_t openedIn = 0;
    uint32_t closedIn = 0;
  };
  struct OpenEntry {
    float estimate;
    float cost;
    uint32_t order;
    int32_t cell;
  };
  struct UnitOpen {
    int32_t cost;
    uint32_t order;
    int32_t cell;
  };
  void NewStamp(size_t cellCount);
  std::optional<PathStatus> SearchUnitFourWay(const GridSnapshot& grid, GridIndex start, GridIndex goal,
                                              std::vector<GridIndex>& route);
  PathStatus SearchGeneral(const GridSnapshot& grid, GridIndex start, GridIndex goal, DiagonalMode mode,
                           std::vector<GridIndex>& route);

  std::vector<CellState> cells_;
  std::vector<OpenEntry> open_;
  std::vector<UnitOpen> unitNow_, unitNext_;
  uint32_t stamp_ = 0;
};

}  // namespace engine
