// The board: its cells and the path grid built from them, the player's current cell, the catch's clear
// line (core/TurnRules.h's), and the chase requests, answered in request order at the start of every fixed
// step whatever the path-finding mode.
#include "core/TileManager.h"

#include "core/TurnRules.h"

#include <cmath>

#include "core/Constants.h"
#include "core/Tile.h"
#include "platform/Log.h"

namespace game {

TileManager::TileManager() = default;

void TileManager::GenerateTiles() {
  // Building anew drops whatever the previous board had pending.
  grid_.Clear();
  answers_.clear();
  for (auto& column : tiles)
    for (auto& cell : column)
      if (cell) cell->gameObject()->Destroy();
  tiles.assign(static_cast<size_t>(std::max(gridX, 0)), std::vector<engine::Ref<Tile>>(static_cast<size_t>(std::max(gridY, 0))));
  if (!tilePrefab) {
    engine::Log::Error("TileManager: no cell template is set; the board has no cells");
    return;
  }
  for (int i = 0; i < gridX; ++i) {
    for (int j = 0; j < gridY; ++j) {
      engine::GameObject* cell = tilePrefab(gameObject());
      const int column = i - gridX / 2, row = j - gridY / 2;  // whole cells from the middle one
      cell->SetLocalPosition({nodeSpacing * static_cast<float>(column), 0, nodeSpacing * static_cast<float>(row)});
      cell->SetLocalEulerAngles({90, 0, 0});
      Tile* tile = cell->GetComponent<Tile>();
      if (!tile) {
        engine::Log::Error("TileManager: the cell template made an object without a Tile");
        return;
      }
      tile->index = engine::GridIndex(i, j);
      tiles[static_cast<size_t>(i)][static_cast<size_t>(j)] = tile;
      tile->onTileSelected.push_back([this](Tile& t, int button) { onTileSelected(t, button); });
      if (showPreviewPath) tile->onTileHover.push_back([this](Tile& t) { onTileHover(t); });
    }
  }
  if (Tile* centre = TileAt({3, 3})) centre->SetDiagonalMode(engine::NodeDiagonalMode::NoDiagonal);
  grid_.Build(gridX, gridY, [this](engine::GridIndex index) -> engine::IPathNode* { return TileAt(index); });
}

Tile* TileManager::TileAt(engine::GridIndex index) const {
  if (index.x < 0 || index.y < 0 || index.x >= static_cast<int>(tiles.size())) return nullptr;
  const auto& column = tiles[static_cast<size_t>(index.x)];
  if (index.y >= static_cast<int>(column.size())) return nullptr;
  return column[static_cast<size_t>(index.y)].Get();
}

std::optional<engine::GridIndex> TileManager::CellUnder(engine::Vec3 p) const {
  if (!(nodeSpacing > 0) || tiles.empty()) return std::nullopt;
  // Cell i lies at nodeSpacing × (i − gridX div 2) from the board's own position (the board is never
  // turned), and its square reaches half a spacing either way.
  const engine::Vec3 local = p - gameObject()->position();
  const auto axis = [this](float offset, int count) {
    return static_cast<long>(std::floor(offset / nodeSpacing + 0.5f)) + count / 2;
  };
  const long i = axis(local.x, gridX);
  const long j = axis(local.z, gridY);
  if (i < 0 || j < 0 || i >= gridX || j >= gridY) return std::nullopt;
  return engine::GridIndex(static_cast<int>(i), static_cast<int>(j));
}

bool TileManager::BlockBetween(engine::GridIndex a, engine::GridIndex b) const {
  return rules::BlockBetween(a, b, [this](engine::GridIndex c) {
    const Tile* tile = TileAt(c);
    return tile && tile->block;
  });
}

void TileManager::FindPath(engine::GridIndex start, PathAnswer callback) {
  auto answer = std::make_shared<Answer>();
  answer->callback = std::move(callback);
  answers_.push_back(answer);
  // The target is read now; the answer is kept until the next fixed step hands it out.
  grid_.FindPath(start, currentPlayerIndex, engine::DiagonalMode::NoDiagonal,
                 [answer](const engine::Path* path, engine::PathStatus status) {
                   answer->answered = true;
                   answer->status = status;
                   if (path) answer->path = *path;
                 });
}

void TileManager::AnswerRequests() {
  grid_.AnswerAll();
  // Requests made by these callbacks are answered at the next step.
  for (size_t n = answers_.size(); n > 0 && !answers_.empty(); --n) {
    std::shared_ptr<Answer> answer = std::move(answers_.front());
    answers_.pop_front();
    if (!answer->answered || !answer->callback) continue;  // cancelled with the board
    answer->callback(answer->path ? &*answer->path : nullptr, answer->status);
  }
}

void TileManager::onTileSelected(Tile& tile, int mouseButton) {
  // Button 0 would send the board's path-following agents to the cell; the game has none.
  if (mouseButton == 1) tile.toggleWalkable();
}

void TileManager::onTileHover(Tile&) {
  // A hover previews the path of the board's agent; with no agent there is nothing to preview.
}

void TileManager::FixedUpdate() { AnswerRequests(); }

void TileManager::OnDestroy() {
  grid_.CancelAll();
  answers_.clear();
}

}  // namespace game
