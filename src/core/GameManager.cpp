#include "core/GameManager.h"

#include "core/Constants.h"
#include "platform/Random.h"

namespace game {

void GameManager::GetRandmoizeLevel() {
  // With a single candidate level equal to the current one, drawing again could never end: keep it.
  if (Constants::TOTAL_LEVELS <= kFirstRandomLevel && Constants::CURRENT_LEVEL == kFirstRandomLevel) return;
  if (Constants::TOTAL_LEVELS < kFirstRandomLevel) return;
  int level = engine::Random::RangeInclusive(kFirstRandomLevel, Constants::TOTAL_LEVELS);
  while (level == Constants::CURRENT_LEVEL) level = engine::Random::RangeInclusive(kFirstRandomLevel, Constants::TOTAL_LEVELS);
  Constants::CURRENT_LEVEL = level;
}

}  // namespace game
