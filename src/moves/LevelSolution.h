// LevelSolution: the authored solution of the level being played, shared with the level record (the
// lists are the record's own, not copies), and its playback.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace game {

class LevelSolution : public engine::Component {
 public:
  // The level record's lists (owned by the LevelSpawner's level, which lives as long as the scene).
  std::vector<engine::Vec3>* position = nullptr;
  std::vector<engine::Quat>* rotation = nullptr;
};

}  // namespace game
