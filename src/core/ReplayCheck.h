// ReplayCheck: whether a replay's events could have happened in play, decided from the events alone —
// their kinds, order and fixed steps — before the level is loaded to watch it.
//
// A replay code comes from outside and may be forged. Three kinds of event can happen only in certain
// states, and the recorded attempt's own arithmetic says whether they were in them:
// - extra moves are offered only once the moves are spent. Every swipe event is a counted swipe (the
//   recorder keeps no other), so the moves left before an event are exactly the budget, plus what the
//   revives (2 each) and the extra moves (ExtraMovesFor) added, minus the swipes: extra moves with moves
//   left, or a swipe with none, cannot happen.
// - a revive is offered only after a trap or a catch, which needs a swipe since the level started or
//   since the last revive (the chaser only walks and the hero only slides after one).
// - FREEZE and SLOW hide both buttons when pressed, until a freeze runs out (kFreezeSteps after a
//   freeze) — or a freeze potion's does, which cannot be before kFirstPotionFreezeEndStep and only on a
//   level whose spawner lays potions (two power-up points or more). A freeze or slow while they were
//   hidden for certain cannot happen.
// Whatever the events alone cannot decide (a catch that a potion prevented, say) is left to the game
// itself: the replay player checks each event against the scene as it is performed (ui/ReplayPlayer.h).
// The check plays no model turns and costs at most one pass over the 255 events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/LevelAsset.h"
#include "core/ReplayCode.h"

namespace game {

// The extra moves the offer gives for a budget of `levelMoves` (LEVEL_MOVES), with the game's percentage
// (STAMINA_PERCENTAGE_TO_INCREASE, 30): the budget times the percentage, truncated, divided by 100 when
// that is at least 100, else 1 (a budget of 10 gives 3, 3 gives 1).
int ExtraMovesFor(float levelMoves, int percentage);

// The first event that could not have happened: why, in a player's words ("it swipes with no moves
// left"), and its place (from 0).
struct ReplayFault {
  std::string why;
  size_t event = 0;
};

class ReplayCheck {
 public:
  // Moves a revive gives back.
  static constexpr int kReviveMoves = 2;
  // A freeze's length (30 s of simulation time) in fixed steps.
  static constexpr uint32_t kFreezeSteps = 1500;
  // The spawner lays its first potion 5 s after the level starts; a freeze potion picked up at once ends
  // 30 s later: no potion's freeze can end before this step.
  static constexpr uint32_t kFirstPotionFreezeEndStep = 1750;

  // Nothing when every event could have happened, else a message for the player naming the first that
  // could not ("This replay cannot be watched: it adds moves while 3 are left (event 2).").
  static std::optional<std::string> Refusal(const ParsedLevel& level, const Replay& replay);
  // The same decision, as the fault alone.
  static std::optional<ReplayFault> FirstFault(const ParsedLevel& level, const Replay& replay);
};

}  // namespace game
