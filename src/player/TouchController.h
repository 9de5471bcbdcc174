// TouchController: a diagnostic component that writes one log line per completed touch ("Touch >> left
// swipe", ...) from the first touch's travel, and affects nothing else.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace game {

class TouchController : public engine::Component {
 public:
  engine::Vec2 fp;
  engine::Vec2 lp;

  void Update() override;
};

}  // namespace game
