// Authoring of the main menu's offer to continue an attempt kept for a reload (menu/ContinueOffer.h): a
// panel over the whole menu with the offer's words and its two answers.
#pragma once

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace game {
class MainMenu;
}

namespace game::authoring {

// Under `canvas`, after the menu's own screens (so it lies over them), below the loading screen.
void AuthorContinueOffer(engine::Scene& scene, engine::GameObject* canvas, MainMenu* menu);

}  // namespace game::authoring
