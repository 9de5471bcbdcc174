// The splash scene "Splash", authored in code: a title card that gives way to the main menu at once, and
// the services object that stays for the whole run (marked to survive scene changes by its components
// when they start, which happens in the splash's first frame, before the menu replaces it).
#include "scenes/SplashScene.h"

#include "menu/Splash.h"
#include "platform/Scene.h"
#include "scenes/GameServices.h"
#include "scenes/SceneAuthoring.h"

namespace game {

namespace a = authoring;

void BuildSplashScene(engine::Scene& scene) {
  engine::GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Widget>()->Stretch();
  engine::GameObject* card = a::FullScreenPanel(canvas, "Splash Card", engine::Color{0.08f, 0.06f, 0.12f, 1});
  a::Label(card, "Splash Title", "MORVATH'S MAZE", {0.5f, 0.55f}, {1000, 200}, 96);

  scene.CreateObject("Splash")->AddComponent<Splash>();

  // One set per run: a splash shown again (the driver can load it) finds them in place.
  if (!GameServicesExist()) AuthorGameServices(scene);
}

}  // namespace game
