// AdSizes: advert sizes, a 32-bit enumeration. Its only use is as the second parameter of
// AdAvailableDelegate.
#pragma once

#include <cstdint>

namespace game {

enum class AdSizes : int32_t {
  Small = 0,
  Medium = 1,
  Large = 2,
};

}  // namespace game
