#include "ui/PauseShortcut.h"

#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Widget.h"
#include "ui/UIManager.h"

namespace game {

bool PauseShortcut::PauseButtonReachable() const {
  if (!pauseButton || !pauseButton->activeInHierarchy()) return false;
  auto* widget = pauseButton->GetComponent<engine::Widget>();
  auto* button = pauseButton->GetComponent<engine::Button>();
  if (!widget || !button || !button->pressable()) return false;
  // Only when a touch on it would reach it: not while a panel or overlay covers it.
  engine::Rect r = widget->ScreenRect();
  return engine::UiHitTest({r.x + r.width / 2, r.y + r.height / 2}) == button;
}

void PauseShortcut::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape) || !uiManager) return;
  if (uiManager->pauseScreen && uiManager->pauseScreen->activeInHierarchy()) {
    uiManager->OnResumeBtnPressed();
  } else if (uiManager->levelDescriptionBG && uiManager->levelDescriptionBG->activeInHierarchy()) {
    // The introduction closes as its OK does (Escape does not also pause behind it).
    uiManager->OnLevelDescriptionOkBtn();
  } else if (PauseButtonReachable()) {
    uiManager->OnPauseBtnPressed();
  }
}

void PauseShortcut::OnApplicationPause(bool paused) {
  if (!paused || !uiManager || !pauseButton || !pauseButton->activeInHierarchy()) return;
  if (engine::Time::timeScale() == 0) return;  // already paused, or an advert is showing
  if (uiManager->pauseScreen && uiManager->pauseScreen->activeInHierarchy()) return;
  uiManager->OnPauseBtnPressed();
}

}  // namespace game
