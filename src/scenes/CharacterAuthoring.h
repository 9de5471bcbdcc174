// The two characters of the gameplay scene: their objects, volumes, models, animation graphs and
// components.
#pragma once

#include "core/TurnSizes.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/presentation/Animator.h"

namespace game::authoring {

// The hero's slide speed, the chaser's walking speed, the chaser's body and the hero's cell sensor: the
// values of core/TurnSizes.h, which the rules model simulates a turn with.
inline constexpr float kPlayerSpeed = turn::kPlayerSpeed;
inline constexpr float kChaserSpeed = turn::kChaserSpeed;
inline constexpr float kChaserBodySide = turn::kChaserBodySide;
inline constexpr float kCellSensorWidth = turn::kCellSensorWidth;

struct Characters {
  engine::GameObject* player = nullptr;
  engine::GameObject* enemy = nullptr;
  engine::GameObject* enemyBody = nullptr;      // the chaser's skinned body (its materials are swapped)
  engine::GameObject* enemyFace = nullptr;
  engine::GameObject* enemyApron = nullptr;
  engine::GameObject* detectionVolume = nullptr;
};

// The animation graphs behind the "anim" parameter of the hero and of the chaser.
void AuthorHeroGraph(engine::Animator& animator);
void AuthorChaserGraph(engine::Animator& animator);

// Creates both characters in `scene` (tagged "player" and "enemy").
Characters AuthorCharacters(engine::Scene& scene);

}  // namespace game::authoring
