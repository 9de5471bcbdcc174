// KeyShortcuts: the gameplay keys a desktop player expects. R restarts the level, Z or Backspace undoes
// the last turn, H asks for a hint.
//
// Each key does exactly what its button does and only when a touch player could do the same: undo and
// hint press the HUD's own buttons, and only while those are showing and not covered by a panel; R
// restarts (UIManager::RestartLevel, as the pause screen's restart does) in play — while the undo button
// is reachable — and from the level-complete and level-failed screens, never while the level is
// already loading.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace game {

class UIManager;

class KeyShortcuts : public engine::Component {
 public:
  engine::Ref<UIManager> uiManager;
  engine::Ref<engine::GameObject> undoButton;
  engine::Ref<engine::GameObject> hintButton;

  void Update() override;

 private:
  bool RestartOnOffer() const;
};

}  // namespace game
