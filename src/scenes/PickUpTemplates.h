// The pick-up templates the power-up spawner creates by name: "PowerUps/FreezePotion" (a
// FreezeEnemyPowerUp) and "PowerUps/SlowSpeedPotion" (a SlowSpeedPowerUp), each a small potion on the
// floor with a trigger volume tagged "powerUp".
//
// The volume stands on the floor and is kept under half a unit high: the hero's box reaches it, but its
// cell sensor (a band from 0.6 up, also tagged "player") passes over it, so a pick-up acts once per
// entry. It is 0.9 of the board's cell spacing wide and deep (read from the board when the pick-up is
// made), so a hero sliding along the cell's row or column off the centre line still runs into it, while
// it stays clear of the neighbouring cells.
#pragma once

#include "core/TurnSizes.h"

namespace game::authoring {

// The rules model simulates pick-ups with the same sizes.
inline constexpr float kPickUpHeight = turn::kPickUpHeight;
inline constexpr float kPickUpShare = turn::kPickUpShare;

// Registers both templates (again: the latest registration wins).
void RegisterPickUpTemplates();

}  // namespace game::authoring
