// The main menu's backdrop: a small board of the game's own — chess floor, brick walls, crates, a trap
// and the green stairs — with the hero running for the stairs and Morvath on his heels, seen from above
// behind the menu's buttons. Pure scenery: nothing on it takes part in any rule.
#pragma once

#include "platform/Scene.h"

namespace game::authoring {

void AuthorMenuBackdrop(engine::Scene& scene);

}  // namespace game::authoring
