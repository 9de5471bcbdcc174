/*
 * Leaves the splash scene by loading kMenuScene straight from Start.
 */
#include "menu/Splash.h"

#include "platform/Scene.h"

namespace game {

void Splash::Start() { engine::SceneManager::LoadScene(kMenuScene); }

}  // namespace game
