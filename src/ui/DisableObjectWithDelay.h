// DisableObjectWithDelay: an object that hides itself `Delay` seconds of game time after each time it is
// shown (a toast, a short-lived hint). Showing it again before then starts the count again, so an earlier
// showing never cuts a later one short. A negative delay is reported and hides at the next scheduled pass.
#pragma once

#include "platform/Component.h"

namespace game {

class DisableObjectWithDelay : public engine::Component {
 public:
  int Delay = 0;  // whole seconds

  DisableObjectWithDelay();
  void OnEnable() override;

 private:
  void HideObject();
};

}  // namespace game
