/*
 * Keeps one cell's path-finding state and reacts to colliders and the pointer. The setters return
 * early when nothing changes, so the grid is notified only of real changes; trigger entries go
 * through the same setter. Pointer selection passes a gate, canSend, which a selection shuts and
 * LateUpdate reopens.
 */
#include "core/Tile.h"

#include <algorithm>
#include <cmath>

#include "core/Constants.h"
#include "core/TileManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"

namespace game {

void Tile::SetIsWalkable(bool value) {
  if (walkable == value) return;
  walkable = value;
  PathNodeChanged();
}

void Tile::SetWeighting(float value) {
  // NaN is replaced first because clamp would let it through, and as NaN never equals itself the
  // check below would then notify the grid on every call. A value of 1.7 is stored as 1.
  const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  if (weighting == clamped) return;
  weighting = clamped;
  PathNodeChanged();
}

void Tile::SetDiagonalMode(engine::NodeDiagonalMode mode) {
  if (diagonalMode == mode) return;
  diagonalMode = mode;
  PathNodeChanged();
}

engine::Vec3 Tile::WorldPosition() const { return gameObject()->position(); }

void Tile::toggleWalkable() {
  SetIsWalkable(!walkable);
  // The setter does not touch the sprite, so the toggle recolours it here.
  UpdateTileColor();
}

void Tile::UpdateTileColor() {
  if (!sprite) return;
  if (!walkable) {
    sprite->color = engine::Color{1, 0, 0, 1};
  } else {
    // White at weighting 0 to yellow at weighting 1.
    sprite->color = engine::Color{1, 1, 1 - weighting, 1};
  }
}

bool Tile::isTouchingPath(const engine::Path& path) const {
  for (const auto& node : path.Nodes())
    if (node.index == index) return true;
  return false;
}

void Tile::UpdateTarget() {
  canSend = false;
  auto listeners = onTileSelected;  // a listener may subscribe others
  for (auto& fn : listeners) fn(*this, 0);
}

void Tile::OnPointerEnter() {
  // The loop runs over a copy because a listener that adds to onTileHover could reallocate the
  // vector under it. A listener added this way is first called on the next hover.
  auto listeners = onTileHover;
  for (auto& fn : listeners) fn(*this);
}

void Tile::OnPointerOver(bool primaryPressed, bool secondaryPressed) {
  if (!canSend) return;
  // The primary button wins when both are pressed; -1 means neither, and leaves the gate open.
  int button = primaryPressed ? 0 : (secondaryPressed ? 1 : -1);
  if (button < 0) return;
  canSend = false;
  auto listeners = onTileSelected;
  for (auto& fn : listeners) fn(*this, button);
}

void Tile::LateUpdate() {
  // The gate reopens on its own rhythm, not a fixed time after a press.
  float now = engine::Time::time();
  // If the gate last reopened at 1.0 and a press shuts it at 1.15, it opens on the first frame
  // after 1.2, not after 1.35.
  if (now > lastTime + kSelectionGateSeconds) {
    canSend = true;
    lastTime = now;
  }
}

void Tile::OnTriggerEnter(engine::BoxCollider& other) {
  engine::GameObject* entering = other.gameObject();
  if (!entering) return;
  if (entering->CompareTag(Constants::TAG::obstacle) || entering->CompareTag(Constants::TAG::trap)) SetIsWalkable(false);
  if (entering->CompareTag(Constants::TAG::obstacle)) block = true;
  if (entering->CompareTag(Constants::TAG::player)) {
    if (auto* board = engine::FindObjectOfType<TileManager>()) {
      if (board->currentPlayerIndex != index) board->currentPlayerIndex = index;
    }
  }
}

}  // namespace game
