// The two characters of the gameplay scene: their objects, volumes, models and components.
#pragma once

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace game::authoring {

struct Characters {
  engine::GameObject* player = nullptr;
  engine::GameObject* enemy = nullptr;
  engine::GameObject* enemyBody = nullptr;      // the chaser's skinned body (its materials are swapped)
  engine::GameObject* enemyFace = nullptr;
  engine::GameObject* enemyApron = nullptr;
  engine::GameObject* detectionVolume = nullptr;
};

// Creates both characters in `scene` (tagged "player" and "enemy").
Characters AuthorCharacters(engine::Scene& scene);

}  // namespace game::authoring
