// RateUs: the rate-the-game popup that the level-complete screen opens. Rating opens the store page and
// sets the rated flag, so the popup does not come back; declining only hides the popup (it comes back on a
// later level complete). The component sits on the popup's own object.
#pragma once

#include "platform/Component.h"

namespace game {

class RateUs : public engine::Component {
 public:
  RateUs();
  void RateUsConfirmed();
  void RateUsDecline();
};

}  // namespace game
