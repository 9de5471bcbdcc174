// The gameplay scene's builder.
#pragma once

#include "platform/Scene.h"

namespace game {

void BuildGamePlayScene(engine::Scene& scene);

}  // namespace game
