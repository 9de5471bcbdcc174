// RewardUserDelegate: receives the service's reward record when a rewarded video earns its reward.
#pragma once

#include "ads/BoundCallback.h"
#include "platform/services/AdService.h"

namespace game {

class RewardUserDelegate : public detail::BoundCallback<RewardUserDelegate, const engine::AdReward&> {
 public:
  static constexpr const char* kTypeName = "RewardUserDelegate";
  using BoundCallback::BoundCallback;
};

}  // namespace game
