// The rules model's state read from the gameplay scene: where the hero and the chaser stand and face, the
// chaser's counted cell and unspent cells, the player's cell, the side of the last stop and the moves
// left, the chaser's step per swipe and his freeze (and when it ends), and the potions on the board — so
// that the game can ask the model about the position the player is in (par, hints, the aiming
// preview).
#pragma once

#include <optional>
#include <vector>

#include "core/LevelModel.h"

namespace game {

// The scene's state, or nothing while a turn is under way (the hero sliding, the chaser walking, a path
// answer pending) or once the attempt is over (the hero held, the chaser attacking or crying).
std::optional<PlayState> CurrentPlayState(const LevelModel& model);

// The freeze and slow potions lying on the board, in the order they were made.
std::vector<PickUp> PickUpsOnBoard();

// How the attempt stands, read from the hero's pose and the chaser: the hint, the rescue offers and the
// replay player's checks of a replay's events ask it.
enum class AttemptStanding {
  inPlay,      // at rest or on the move, moves left
  outOfMoves,  // come to rest with the budget spent (the extra-moves offer follows)
  trapped,     // ran into a trap (the revive offer or the failed screen follows)
  caught,      // the chaser's catch (likewise)
  escaped,     // through the exit
  none,        // no hero in the scene
};
AttemptStanding StandingNow();

}  // namespace game
