// UIManager: the gameplay HUD and the level flow around it — the moves display, the introduction panel
// and the moves hint shown at level start, and (as the level flow grows) pause, restart, level changes,
// end screens and rescue offers.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace game {

class UIManager : public engine::Component {
 public:
  // Introduction panel (level 1) and its text.
  engine::Ref<engine::GameObject> levelDescriptionBG;
  engine::Ref<engine::Text> levelDescriptionText;
  // The one-time moves hint (level 2).
  engine::Ref<engine::GameObject> movesParent;
  // The moves display.
  engine::Ref<engine::Text> moves;

  // Shows `playerMove` in green in the moves display. Never fails: on any problem the display keeps
  // its previous text.
  void UpdateMoves(const std::string& playerMove);
};

}  // namespace game
