#include "ui/UIManager.h"

namespace game {

void UIManager::UpdateMoves(const std::string& playerMove) {
  if (!moves) return;
  moves->SetText("<color=green>" + playerMove + "</color>");
}

}  // namespace game
