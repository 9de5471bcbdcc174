// Splash: the only component of the splash scene. As soon as it starts it replaces the splash scene with
// the main menu; the splash is not shown again during the run.
#pragma once

#include "platform/Component.h"

namespace game {

class Splash : public engine::Component {
 public:
  static constexpr const char* kMenuScene = "MainMenu";
  void Start() override;
};

}  // namespace game
