// Tile: one cell of the board. A cell is at the same time a node of the path-finding grid (walkability,
// weighting, world position, per-node diagonal mode) and a trigger volume that learns from what enters
// it: a block or trap makes it unwalkable for the rest of the attempt, and the player's arrival makes it
// the player's current cell. A block (not a trap) also marks the cell as holding a block, which stops
// the chaser's catch across it (see TileManager::BlockBetween). It also carries the pointer selection
// gate used by the board editor tools.
//
// Walkability, weighting and diagonal mode change only through their setters, which tell the board's
// path-finding grid (IPathNode::PathNodeChanged): the grid re-reads a cell only when it has changed, so a
// chase request on an unchanged board reads no cell at all.
#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/pathfinding/GridIndex.h"
#include "platform/pathfinding/Path.h"
#include "platform/pathfinding/PathNode.h"
#include "platform/presentation/Renderer.h"

namespace game {

class Tile : public engine::Component, public engine::IPathNode {
 public:
  engine::GridIndex index{0, 0};
  // A block ("obstacle") overlaps the cell; set with `walkable` and, like it, kept for the attempt.
  bool block = false;
  bool canSend = true;
  float lastTime = 0;
  std::vector<std::function<void(Tile&, int)>> onTileSelected;
  std::vector<std::function<void(Tile&)>> onTileHover;
  // The cell's flat sprite, coloured by UpdateTileColor (authored on the cell template).
  engine::Ref<engine::SpriteRenderer> sprite;

  // --- path-node interface
  bool IsWalkable() const override { return walkable; }
  void SetIsWalkable(bool value);
  float Weighting() const override { return weighting; }
  void SetWeighting(float value);  // clamped to 0..1
  engine::Vec3 WorldPosition() const override;
  engine::NodeDiagonalMode DiagonalMode() const override { return diagonalMode; }
  void SetDiagonalMode(engine::NodeDiagonalMode mode);

  void toggleWalkable();
  void UpdateTileColor();
  bool isTouchingPath(const engine::Path& path) const;
  void UpdateTarget();

  // Pointer events from the front end: entering the cell, and each frame the pointer is over it with the
  // buttons pressed this frame.
  void OnPointerEnter();
  void OnPointerOver(bool primaryPressed, bool secondaryPressed);

  void LateUpdate() override;
  void OnTriggerEnter(engine::BoxCollider& other) override;

  // How long the selection gate stays shut, in simulation seconds.
  static constexpr float kSelectionGateSeconds = 0.2f;

 private:
  bool walkable = true;
  float weighting = 0;
  engine::NodeDiagonalMode diagonalMode = engine::NodeDiagonalMode::UseGridSetting;
};

}  // namespace game
