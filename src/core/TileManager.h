// TileManager: the board of cells and the chase requests made on it. It owns the path-finding grid built
// from its Tile cells and runs the grid's upkeep every frame, which is when answers to path requests
// reach their callbacks (on the main thread). `currentPlayerIndex` is the cell the player entered last
// and the target of every chase request.
//
// The board tools of the path-finding component (agents that follow paths, weight painting) are not part
// of this game: a secondary-button selection toggles a cell's walkability, and the agent handlers have
// nothing to act on.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/pathfinding/GridIndex.h"
#include "platform/pathfinding/Path.h"
#include "platform/pathfinding/PathGrid.h"

namespace game {

class Tile;

class TileManager : public engine::Component {
 public:
  using PathAnswer = std::function<void(const engine::Path* path, engine::PathStatus status)>;
  // Creates one cell object (tagged "tile", carrying a Tile and its trigger volume) under `parent`.
  using TileTemplate = std::function<engine::GameObject*(engine::GameObject* parent)>;

  std::vector<std::vector<engine::Ref<Tile>>> tiles;  // [column][row]
  int gridX = 16;
  int gridY = 16;
  TileTemplate tilePrefab;
  engine::GridIndex currentPlayerIndex{0, 0};
  std::optional<engine::Path> currentPath;
  bool showPreviewPath = false;
  float nodeSpacing = 1;

  TileManager();

  void GenerateTiles();
  // Asks for a four-way path from `start` to the cell the player entered last (read now).
  void FindPath(engine::GridIndex start, PathAnswer callback);

  void onTileSelected(Tile& tile, int mouseButton);
  void onTileHover(Tile& tile);

  Tile* TileAt(engine::GridIndex index) const;
  // The cell whose square (one spacing across, centred on the cell) holds the world point `p`, by its
  // x and z; a point on the edge between two cells belongs to the one with the higher index. Empty off
  // the board.
  std::optional<engine::GridIndex> CellUnder(engine::Vec3 p) const;
  // True when `a` and `b` share a row or a column and a cell strictly between them holds a block.
  // Traps and the exit do not count; cells in neither the same row nor the same column never do.
  bool BlockBetween(engine::GridIndex a, engine::GridIndex b) const;
  engine::PathGrid& grid() { return grid_; }
  const engine::PathGrid& grid() const { return grid_; }

  void Update() override;
  void OnDestroy() override;

 private:
  engine::PathGrid grid_;
};

}  // namespace game
