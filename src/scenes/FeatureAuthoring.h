// Authoring of the play aids that sit beside the HUD and the menu: keyboard and gamepad navigation with
// its focus frame, the gameplay key shortcuts, and the chaser's freeze and slow cues that do not rest on
// colour.
#pragma once

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace game {
class UIManager;
}

namespace game::authoring {

struct GamePlayAids {
  engine::GameObject* canvas = nullptr;
  engine::GameObject* playArea = nullptr;
  engine::GameObject* hero = nullptr;
  engine::GameObject* chaser = nullptr;
  engine::GameObject* spawner = nullptr;  // carries the LevelSpawner
  engine::GameObject* powerUps = nullptr;  // carries the scene's FreezeEnemyPowerUp
  UIManager* ui = nullptr;
  // An object created before the hero, for the focus navigator (it must update before him).
  engine::GameObject* navigation = nullptr;
};

// Called once the HUD and the screens exist (their buttons are found by name).
void AuthorGamePlayAids(engine::Scene& scene, const GamePlayAids& aids);
// The main menu's navigation; Escape closes the settings screen and the exit confirmation.
void AuthorMenuAids(engine::Scene& scene, engine::GameObject* canvas);

}  // namespace game::authoring
