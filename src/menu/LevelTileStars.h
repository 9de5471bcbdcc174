// LevelTileStars: the stars of each level's best result on its tile in the main menu ("★★☆"; nothing
// before the level has been won). Read from the preferences when the menu starts, and again whenever
// a stored result changes while it is shown.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"

namespace game {

class LevelTileStars : public engine::Component {
 public:
  // Element i shows level i + 1.
  std::vector<engine::Ref<engine::Text>> tiles;

  void Update() override;

  // The line a tile shows for `stars` (0 to 3).
  static std::string StarLine(int stars);
};

}  // namespace game
