// The two characters of the gameplay scene: their objects, volumes, models, animation graphs and
// components.
#pragma once

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/render/Animator.h"

namespace game::authoring {

// The hero's slide speed and the chaser's walking speed, world units per second of simulation time.
inline constexpr float kPlayerSpeed = 4.0f;
inline constexpr float kChaserSpeed = 1.75f;
// Side of the chaser's trigger body: with the cells' small volumes it decides how close to a cell's
// centre the chaser counts that cell, and so where it comes to rest.
inline constexpr float kChaserBodySide = 0.1f;
// Width of the hero's cell sensor: wider than twice the largest distance at which a resting hero lies
// beside its row's centre line less a cell volume's half side (0.49 on 6×6), narrower than the gap to the
// next row's volumes (1.5 on 9×9).
inline constexpr float kCellSensorWidth = 0.6f;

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
