// Splash: the only component of the splash scene. It shows the title card for kTitleSeconds of real time,
// then replaces the splash scene with the main menu; the splash is not shown again during the run.
#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"

namespace game {

class Splash : public engine::Component {
 public:
  static constexpr const char* kMenuScene = "MainMenu";
  static constexpr float kTitleSeconds = 1.5f;
  void Start() override;

 private:
  engine::Routine ShowTitle();
};

}  // namespace game
