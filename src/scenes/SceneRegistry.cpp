// The list of authored scenes. Each scene's builder lives in its own file of this folder; a scene joins
// the game by being added here.
#include "platform/Scene.h"
#include "core/AssetPaths.h"
#include "core/Constants.h"
#include "platform/Application.h"
#include "scenes/Boot.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SplashScene.h"

namespace game {

void RegisterGameScenes() {
  engine::SceneManager::Register(kSplashScene, BuildSplashScene);
  engine::SceneManager::Register(kMainMenuScene, BuildMainMenuScene);
  engine::SceneManager::Register(Constants::GAMEPLAY, BuildGamePlayScene);
  // The menus open the game's own pages (the privacy policy) from the folder they ship in.
  engine::Application::SetDocumentsDirectory(AssetPaths::DocsDirectory());
}

}  // namespace game
