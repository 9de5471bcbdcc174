// FocusNavigator: walking the buttons of a screen with the keyboard or a gamepad, with a visible focus.
//
// The buttons it walks are the ones a touch could press right now: active, interactable, and not covered
// by a panel (a press at the button's centre reaches it). Full-screen tap-to-close backings are left out.
// The arrow keys (and the pad's D-pad or stick, which arrive as arrow keys, see platform/input/Gamepad.h)
// move the focus to the nearest button in that direction; Tab moves it on in reading order (top row
// first, each row from the left); Enter (the pad's A) presses the focused button, or — with nothing
// focused — the first reachable "main" button named in `mainButtons` (the choice a panel leads to, so a
// one-button panel takes one press). Escape (the pad's B) presses the first reachable "back" button
// named in `backButtons` (the gameplay scene leaves pause and resume to its pause shortcut).
//
// In the gameplay scene the arrow keys are swipes while the play area is uncovered (a press at the
// screen's centre reaches it): then only Tab moves the focus, and the hero reads the arrows. As soon as a
// panel covers the play area (pause, an offer, an end screen) the arrows walk that panel's buttons and
// the hero reads no keys, so no swipe is spent behind a panel. The scene creates the navigator before the
// hero, so that it updates first and decides in the very frame a key goes down or up; in frames with no
// key news it looks at nothing (hit-testing the interface every frame would cost the simulation).
//
// The focus frame (a rounded ring round the focused button, above every panel) is shown once a
// navigation key has been used in this scene, so a touch or mouse player never sees it. When the focused
// button goes away (its panel closed, another opened) the focus moves to the main button of what is now
// on screen, else to its first button.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/widgets/Button.h"

namespace game {

class PlayerController;

// The button on `obj`, when a touch at its centre would press it now; else null.
engine::Button* ReachableButton(const engine::GameObject* obj);

class FocusNavigator : public engine::Component {
 public:
  // The canvas the focus frame is drawn on (set by the scene).
  engine::Ref<engine::GameObject> canvas;
  // Gameplay only: the play area and the hero whose keyboard swipes it gates.
  engine::Ref<engine::GameObject> playArea;
  engine::Ref<PlayerController> hero;
  // Names of buttons Escape presses, first reachable one wins.
  std::vector<std::string> backButtons;
  // Names of the screens' main buttons, first reachable one wins.
  std::vector<std::string> mainButtons;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // The focused button, or null.
  engine::Button* focused() const;
  // Whether the focus frame is showing.
  bool frameShown() const;
  // Whether the play area is uncovered (the arrows are swipes). Always false without a play area.
  bool PlayAreaReachable() const;
  // The buttons the focus may rest on now, in reading order.
  std::vector<engine::Button*> Candidates() const;
  // The first reachable button of `mainButtons`, or null.
  engine::Button* MainButton() const;

 private:
  void Move(int dx, int dy);
  void Next();

  engine::Ref<engine::Button> focus_;
  engine::Ref<engine::GameObject> frame_;
  bool used_ = false;  // a navigation key has been pressed in this scene
};

}  // namespace game
