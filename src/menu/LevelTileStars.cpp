/*
 * Polls the stored stars every frame and uses each tile's text as the change marker: the sprites
 * are updated only when the new line differs from the shown one.
 */
#include "menu/LevelTileStars.h"

#include <algorithm>

#include "core/PreferenceManager.h"
#include "platform/GameObject.h"

namespace game {

std::string LevelTileStars::StarLine(int stars) {
  if (stars <= 0) return "";
  std::string line;
  // With stars = 2, k = 0 and 1 add the filled star and k = 2 the hollow one.
  for (int k = 0; k < 3; ++k) line += k < std::min(stars, 3) ? "\xE2\x98\x85" : "\xE2\x98\x86";
  return line;
}

void LevelTileStars::Update() {
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (!tiles[i]) continue;
    const int earned = PreferenceManager::GetLevelStars(static_cast<int>(i) + 1);
    std::string line = StarLine(earned);
    // Text only re-lays itself out after a change, so an unchanged line costs nothing.
    if (tiles[i]->text() == line) continue;
    tiles[i]->SetText(std::move(line));
    if (i >= stars.size()) continue;
    for (size_t k = 0; k < 3; ++k) {
      engine::Image* star = stars[i][k].Get();
      if (!star) continue;
      star->gameObject()->SetActive(earned > 0);
      star->sprite = static_cast<int>(k) < earned ? kFilled : kHollow;
    }
  }
}

}  // namespace game
