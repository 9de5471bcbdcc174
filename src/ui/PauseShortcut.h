// PauseShortcut: the keyboard's way to the pause screen. Esc pauses the game when a touch could press the
// HUD's pause button (shown and not covered by a panel), and resumes it while the pause screen is up — the
// same operations the two buttons run, so a keyboard player gets exactly the touch player's pause. While
// the level-1 introduction is up, Esc closes it as its OK button does.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace game {

class UIManager;

class PauseShortcut : public engine::Component {
 public:
  engine::Ref<UIManager> uiManager;
  // The HUD's pause button: Esc pauses only while it is showing.
  engine::Ref<engine::GameObject> pauseButton;

  void Update() override;

 private:
  bool PauseButtonReachable() const;
};

}  // namespace game
