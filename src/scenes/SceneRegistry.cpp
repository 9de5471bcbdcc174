// The list of authored scenes. Each scene's builder lives in its own file of this folder; a scene joins
// the game by being added here.
#include "platform/Scene.h"
#include "scenes/Boot.h"

namespace game {

void RegisterGameScenes() {
  // Scenes are added here as they are authored (Splash, MainMenu, GamePlay).
}

}  // namespace game
