/*
 * Polls the keyboard once per frame and turns fresh key presses into a level restart or a press of
 * the undo or hint button.
 */
#include "ui/KeyShortcuts.h"

#include "platform/Input.h"
#include "platform/widgets/Button.h"
#include "ui/FocusNavigator.h"
#include "ui/UIManager.h"

namespace game {

namespace {

bool Shown(const engine::Ref<engine::GameObject>& obj) { return obj && obj->activeInHierarchy(); }

void PressIfReachable(const engine::Ref<engine::GameObject>& obj) {
  if (engine::Button* b = ReachableButton(obj.Get())) b->Press();
}

}  // namespace

bool KeyShortcuts::RestartOnOffer() const {
  if (!uiManager || Shown(uiManager->loadingScreen)) return false;
  // Undo must pass the hit test, but an end screen need only be active, so a popup over it does
  // not block R.
  return ReachableButton(undoButton.Get()) || Shown(uiManager->levelCompleteScreen) || Shown(uiManager->levelFailedScreen);
}

void KeyShortcuts::Update() {
  using engine::Input;
  using engine::Key;
  if (Input::GetKeyDown(Key::R) && RestartOnOffer()) {
    uiManager->RestartLevel();
    // Z or H going down in the same frame is dropped.
    return;
  }
  if (Input::GetKeyDown(Key::Z) || Input::GetKeyDown(Key::Backspace)) PressIfReachable(undoButton);
  if (Input::GetKeyDown(Key::H)) PressIfReachable(hintButton);
}

}  // namespace game
