// The rules model's state read from the gameplay scene: where the hero and the chaser stand and face, the
// chaser's counted cell and unspent cells, the player's cell, the side of the last stop and the moves
// left — so that the game can ask the model about the position the player is in (par, hints, the aiming
// preview).
#pragma once

#include <optional>

#include "core/LevelModel.h"

namespace game {

// The scene's state, or nothing while a turn is under way (the hero sliding, the chaser walking, a path
// answer pending) or once the attempt is over (the hero held, the chaser attacking or crying).
std::optional<PlayState> CurrentPlayState(const LevelModel& model);

}  // namespace game
