// The list of authored scenes. Each scene's builder lives in its own file of this folder; a scene joins
// the game by being added here.
#include "platform/Scene.h"
#include "core/Constants.h"
#include "scenes/Boot.h"
#include "scenes/GamePlayScene.h"

namespace game {

void RegisterGameScenes() {
  engine::SceneManager::Register(Constants::GAMEPLAY, BuildGamePlayScene);
}

}  // namespace game
