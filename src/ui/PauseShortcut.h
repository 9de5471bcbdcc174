// PauseShortcut: the keyboard's way to the pause screen. Esc pauses the game when a touch could press the
// HUD's pause button (shown and not covered by a panel), and resumes it while the pause screen is up — the
// same operations the two buttons run, so a keyboard player gets exactly the touch player's pause. While
// the level-1 introduction is up, Esc closes it as its OK button does.
//
// It is also the application's way there: when the game goes to the background (the browser tab hidden,
// the window minimised) while a level is in play (the HUD's pause button shown, the game not already
// stopped by the pause screen or an advert), it presses pause, so the countdown and everything else on
// simulation time stand still and the pause screen is waiting when the player comes back.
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
  void OnApplicationPause(bool paused) override;

 private:
  bool PauseButtonReachable() const;
};

}  // namespace game
