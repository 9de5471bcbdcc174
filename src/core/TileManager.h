// TileManager: the board of cells and the chase requests made on it. It owns the path-finding grid built
// from its Tile cells. `currentPlayerIndex` is the cell the player entered last and the target of every
// chase request.
//
// Answers keep the fixed step's rhythm: at the start of every fixed physics step (this object comes
// before the characters in the scene, so its FixedUpdate runs first) every chase request made before
// that step is answered, in request order, whatever the path-finding mode — Workers (unfinished
// searches are finished on the main thread), Deterministic, or Immediate (whose answer, given inside the
// request, is held until then). The chaser's walk and the catch act on the fixed step too, so the same
// swipes give the same game at any frame rate and in every mode.
//
// The board tools of the path-finding component (agents that follow paths, weight painting) are not part
// of this game: a secondary-button selection toggles a cell's walkability, and the agent handlers have
// nothing to act on.
#pragma once

#include <deque>
#include <functional>
#include <memory>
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
  // Chase requests made and not yet handed to their callbacks.
  int pendingAnswers() const { return static_cast<int>(answers_.size()); }

  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  // One chase request, in request order: its callback and, once the grid has answered, the answer.
  struct Answer {
    PathAnswer callback;
    bool answered = false;
    engine::PathStatus status = engine::PathStatus::NoPath;
    std::optional<engine::Path> path;
  };
  // Hands every request made before this step its answer (see above).
  void AnswerRequests();

  engine::PathGrid grid_;
  std::deque<std::shared_ptr<Answer>> answers_;
};

}  // namespace game
