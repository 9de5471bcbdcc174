// AdAvailableDelegate: an advert of a kind and size became available.
#pragma once

#include "ads/AdSizes.h"
#include "ads/AdTypes.h"
#include "ads/BoundCallback.h"

namespace game {

class AdAvailableDelegate : public detail::BoundCallback<AdAvailableDelegate, AdTypes, AdSizes> {
 public:
  static constexpr const char* kTypeName = "AdAvailableDelegate";
  using BoundCallback::BoundCallback;
};

}  // namespace game
