// HudScript: plain button forwarders onto the HUD controller's screens, for scenes that bind buttons here
// rather than to the controller's own handlers. The pause and resume forwarders change only the time
// scale and the pause panel (no click, no volume); restart, next and home all show the loading screen and
// restart the current level through the controller.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

class UIManager;

class HudScript : public engine::Component {
 public:
  static constexpr float kResumeTimeScale = 3.0f;

  // Looked up once when the component starts.
  engine::Ref<UIManager> UiManager;

  HudScript();

  void Start() override;

  void ShowLevelComplete();
  void ShowLevelFailed();
  void OnPauseBtnPressed();
  void OnResumeBtnPressed();
  void OnRestartBtnPressed();
  void OnNextPressed();
  void OnHomeBtnPressed();

 private:
  void LoadingThenRestart();
};

}  // namespace game
