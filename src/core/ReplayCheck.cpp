#include "core/ReplayCheck.h"

#include <algorithm>
#include <cstdint>

#include "core/Constants.h"

namespace game {

int ExtraMovesFor(float levelMoves, int percentage) {
  const int raw = static_cast<int>(levelMoves * static_cast<float>(percentage));
  return raw >= 100 ? raw / 100 : 1;
}

namespace {

bool IsSwipe(ReplayEventKind kind) { return static_cast<int>(kind) <= static_cast<int>(ReplayEventKind::swipeRight); }

ReplayFault Refused(std::string why, size_t index) { return {std::move(why), index}; }

}  // namespace

std::optional<std::string> ReplayCheck::Refusal(const ParsedLevel& level, const Replay& replay) {
  const std::optional<ReplayFault> fault = FirstFault(level, replay);
  if (!fault) return std::nullopt;
  return "This replay cannot be watched: " + fault->why + " (event " + std::to_string(fault->event + 1) +
         "), which cannot happen in play. The code may have been changed.";
}

std::optional<ReplayFault> ReplayCheck::FirstFault(const ParsedLevel& level, const Replay& replay) {
  // The recorded attempt's budget: what the HUD shows (PLAYER_MOVES) and what the extra moves are worked
  // out from (LEVEL_MOVES).
  long long movesLeft = level.data.levelMoves;
  float budget = static_cast<float>(level.data.levelMoves);
  bool swipeSinceRevive = false;
  // The freeze and slow buttons: hidden from a press until a freeze runs out.
  bool buttonsHidden = false;
  uint32_t hiddenSince = 0;
  constexpr uint32_t kNoFreeze = UINT32_MAX;
  uint32_t freezeEnds = kNoFreeze;  // the step the soonest freeze bought runs out at
  const bool potions = level.ElementsOf(CellKind::powerUpPoint).size() >= 2;

  for (size_t i = 0; i < replay.events.size(); ++i) {
    const ReplayEvent& e = replay.events[i];
    if (freezeEnds != kNoFreeze && e.step >= freezeEnds) {
      buttonsHidden = false;
      freezeEnds = kNoFreeze;
    }
    if (IsSwipe(e.kind)) {
      if (movesLeft <= 0) return Refused("it swipes with no moves left", i);
      --movesLeft;
      swipeSinceRevive = true;
      continue;
    }
    switch (e.kind) {
      case ReplayEventKind::extraMoves: {
        if (movesLeft > 0)
          return Refused(
              "it adds extra moves while " + std::to_string(movesLeft) + (movesLeft == 1 ? " is" : " are") + " left", i);
        const int amount = ExtraMovesFor(budget, Constants::STAMINA_PERCENTAGE_TO_INCREASE);
        budget += static_cast<float>(amount);
        movesLeft += amount;
        break;
      }
      case ReplayEventKind::revive:
        if (!swipeSinceRevive) return Refused("it revives the hero with no trap or catch before", i);
        swipeSinceRevive = false;
        budget += kReviveMoves;
        movesLeft += kReviveMoves;
        break;
      case ReplayEventKind::freeze:
      case ReplayEventKind::slow: {
        // A potion's freeze may have brought the buttons back since they were hidden (only where
        // potions are laid, and not before the first could have run out).
        const bool mayBeBack = potions && e.step >= std::max(hiddenSince, kFirstPotionFreezeEndStep);
        if (buttonsHidden && !mayBeBack)
          return Refused(std::string("it uses ") + (e.kind == ReplayEventKind::freeze ? "a freeze" : "a slow") +
                             " while the FREEZE and SLOW buttons were hidden",
                         i);
        buttonsHidden = true;
        hiddenSince = e.step;
        // The buttons come back when this freeze ends; a slow has no end of its own (a later freeze
        // brings them back at its end).
        if (e.kind == ReplayEventKind::freeze) freezeEnds = std::min(freezeEnds, e.step + kFreezeSteps);
        break;
      }
      default: break;
    }
  }
  return std::nullopt;
}

}  // namespace game
