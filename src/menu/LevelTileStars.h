// LevelTileStars: the stars of each level's best result on its tile in the main menu: three star
// sprites, filled for each star earned and hollow for the rest, and the same as a line of text ("★★☆";
// nothing before the level has been won), which the scene keeps unseen for the record. Read from the
// preferences when the menu starts, and again whenever a stored result changes while it is shown.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace game {

class LevelTileStars : public engine::Component {
 public:
  // Element i shows level i + 1.
  std::vector<engine::Ref<engine::Text>> tiles;
  // Element i: level i + 1's three stars (hidden before the level is won).
  std::vector<std::array<engine::Ref<engine::Image>, 3>> stars;

  static constexpr const char* kFilled = "starFull";
  static constexpr const char* kHollow = "starEmpty";

  void Start() override { Update(); }
  void Update() override;

  // The line a tile shows for `stars` (0 to 3).
  static std::string StarLine(int stars);
};

}  // namespace game
