// AdTypes: the advert kinds the game asks the ad wrapper for. Stored and compared as their 32-bit values.
// The two promotion kinds exist for the mediation service's cross-promotion; nothing in the game acts on them.
#pragma once

#include <cstdint>

namespace game {

enum class AdTypes : int32_t {
  CPOverAll = 0,
  CPCategory = 1,
  Video = 2,
  Interstitial = 3,
  Rewarded = 4,
};

}  // namespace game
