// TapdaqReadyDelegate: called once the advert service reports its configuration loaded.
#pragma once

#include "ads/BoundCallback.h"

namespace game {

class TapdaqReadyDelegate : public detail::BoundCallback<TapdaqReadyDelegate> {
 public:
  static constexpr const char* kTypeName = "TapdaqReadyDelegate";
  using BoundCallback::BoundCallback;
};

}  // namespace game
