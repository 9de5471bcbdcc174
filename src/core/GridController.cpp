/*
 * Turns a board size into a generated, positioned and skinned board. SetGrid picks one row of
 * settings, hands the cell counts and spacing to the tile manager, then moves the board and scales
 * the floor; the two texture setters work independently of it. A missing reference skips only the
 * step that needs it.
 */
#include "core/GridController.h"

#include "core/TileManager.h"

namespace game {

void GridController::SetGrid(GridType type) {
  struct Row {
    int columns, rows;
    float spacing;
    engine::GameObject* mark;
    engine::Vec2 tiling;
    engine::Vec3 floorScale;
  };
  const float h = kFloorHeightScale;
  Row row{};
  switch (type) {
    // Tiling is the cell count divided by 6, cut to two decimals, so a texture keeps its scale per
    // cell: 7 columns give 7 / 6 = 1.16, 9 give 1.5.
    case GridType::grid6_6: row = {6, 6, grid6_6Space, grid6_6Pos.Get(), {1, 1}, {7, h, 7}}; break;
    case GridType::grid7_6: row = {7, 6, grid7_6Space, grid7_6Pos.Get(), {1.16f, 1}, {7, h, 6}}; break;
    case GridType::grid7_7: row = {7, 7, grid7_7Space, grid7_7Pos.Get(), {1.16f, 1.16f}, {7, h, 7}}; break;
    case GridType::grid8_7: row = {8, 7, grid8_7Space, grid8_7Pos.Get(), {1.33f, 1.16f}, {7, h, 6.5f}}; break;
    case GridType::grid8_8: row = {8, 8, grid8_8Space, grid8_8Pos.Get(), {1.33f, 1.33f}, {7, h, 7}}; break;
    case GridType::grid9_9: row = {9, 9, grid9_9, grid9_9Pos.Get(), {1.5f, 1.5f}, {7, h, 7}}; break;
    default: return;  // a size outside the table does nothing at all
  }
  // The three values must be set before GenerateTiles(), which takes no arguments.
  if (tileManager) {
    tileManager->gridX = row.columns;
    tileManager->gridY = row.rows;
    tileManager->nodeSpacing = row.spacing;
    tileManager->GenerateTiles();
  }
  // A size without a mark leaves the board where it was.
  if (row.mark) SetGridPos(row.mark->position());
  SetEnvironmentTexture(row.tiling, row.floorScale);
}

void GridController::SetGridPos(engine::Vec3 point) {
  if (tileManager) tileManager->gameObject()->SetLocalPosition(point);
}

void GridController::SetEnvironmentTexture(engine::Vec2 tile, engine::Vec3 scale) {
  if (envMaterial) envMaterial->mainTextureScale = tile;
  if (envObj) envObj->SetLocalScale(scale);
}

void GridController::SetGridFloorTexture(GridTexture texture) {
  if (!envMaterial) return;
  // With no default case, a value outside the enum keeps the current texture.
  switch (texture) {
    case GridTexture::chess: envMaterial->mainTexture = chess; break;
    case GridTexture::wooden: envMaterial->mainTexture = wooden; break;
    case GridTexture::blue: envMaterial->mainTexture = blue; break;
  }
}

void GridController::SetGridWallsTexture(GridWallTexture texture) {
  if (!wallMaterial) return;
  switch (texture) {
    case GridWallTexture::orange: wallMaterial->mainTexture = orangeWall; break;
    case GridWallTexture::yellow: wallMaterial->mainTexture = yellowWall; break;
    case GridWallTexture::brown: wallMaterial->mainTexture = brownWall; break;
  }
}

}  // namespace game
