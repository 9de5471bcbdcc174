// The speeds and volume sizes that decide how a turn plays out: the characters' speeds, the hero's box
// and the chaser's detection box per board size, the chaser's body, the hero's cell sensor and the
// cells' trigger volumes. The scenes author the characters and the board with these values and the
// rules model (core/LevelModel.h) simulates a turn with the same ones, so the two can never drift apart.
// Why each value was chosen is written down in docs/levels.md ("Characters").
#pragma once

#include "core/LevelData.h"
#include "platform/Math.h"

namespace game::turn {

// The hero's slide speed and the chaser's walking speed, world units per second of simulation time.
inline constexpr float kPlayerSpeed = 4.0f;
inline constexpr float kChaserSpeed = 1.75f;
// Side of the chaser's trigger body (0.5 high, base on the floor).
inline constexpr float kChaserBodySide = 0.1f;
inline constexpr float kChaserBodyHeight = 0.5f;
// The hero's cell sensor: a band across the hero, tagged "player".
inline constexpr float kCellSensorWidth = 0.6f;
inline constexpr engine::Vec3 kCellSensorSize{kCellSensorWidth, 0.35f, 0.1f};
inline constexpr engine::Vec3 kCellSensorCenter{0, 0.775f, 0};
// Side of a cell's trigger volume as a share of the spacing (2 units high, centred on the floor).
inline constexpr float kCellVolumeShare = 0.12f;
// A pick-up's trigger volume: this share of the spacing wide and deep, this high, standing on the floor
// (below the cell sensor, so only the hero's box meets it).
inline constexpr float kPickUpShare = 0.9f;
inline constexpr float kPickUpHeight = 0.5f;

// The hero's box and the chaser's detection box for one board size, in each character's own space.
struct CharacterBoxes {
  engine::Vec3 playerSize, playerCenter, detectionSize, detectionCenter;
};

// False (and `out` untouched) for a size outside the table.
inline bool CharacterBoxesOf(GridType type, CharacterBoxes& out) {
  switch (type) {
    case GridType::grid6_6: out = {{0.2f, 1.15f, 0.4f}, {0, 0.6f, 0.07f}, {1, 1, 2.4f}, {0, 0, 0.34f}}; return true;
    case GridType::grid7_6: out = {{0.15f, 1.15f, 0.3f}, {0, 0.6f, 0.09f}, {1, 1, 2.5f}, {0, 0, 0.5f}}; return true;
    case GridType::grid7_7: out = {{0.15f, 1.15f, 0.25f}, {0, 0.6f, 0.12f}, {1, 1, 2.2f}, {0, 0, 0.45f}}; return true;
    case GridType::grid8_7: out = {{0.15f, 1.15f, 0.25f}, {0, 0.6f, 0.1f}, {1, 1, 2.2f}, {0, 0, 0.3f}}; return true;
    case GridType::grid8_8: out = {{0.15f, 1.15f, 0.28f}, {0, 0.6f, 0.06f}, {1, 1, 2}, {0, 0, 0.3f}}; return true;
    case GridType::grid9_9: out = {{0.15f, 1.15f, 0.2f}, {0, 0.6f, 0.1f}, {1, 1, 1.6f}, {0, 0, 0.3f}}; return true;
  }
  return false;
}

}  // namespace game::turn
