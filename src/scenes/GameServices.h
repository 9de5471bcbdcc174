// The objects that stay for the whole run: analytics, reminders, and the advert start-up component with
// the ad wrapper. The splash scene authors them; a run that starts anywhere else (the headless driver's
// `level N`, a desktop start straight into a level) gets the same set through EnsureGameServices().
#pragma once

#include "platform/Scene.h"

namespace game {

// Creates the surviving service objects in `scene` (their components mark them to survive).
void AuthorGameServices(engine::Scene& scene);
// Whether the surviving service objects exist already (one set per run).
bool GameServicesExist();
// Creates them in the surviving scene unless they exist already.
void EnsureGameServices();

}  // namespace game
