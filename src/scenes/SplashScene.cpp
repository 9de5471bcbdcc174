// The splash scene "Splash", authored in code: the title card, shown for a moment before the main menu
// replaces it, and the services object that stays for the whole run (marked to survive scene changes by
// its components when they start, which happens in the splash's first frame).
#include "scenes/SplashScene.h"

#include <string>

#include "menu/Splash.h"
#include "platform/Scene.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"
#include "scenes/GameServices.h"
#include "scenes/InterfaceStyle.h"
#include "scenes/SceneAuthoring.h"

namespace game {

namespace a = authoring;

void BuildSplashScene(engine::Scene& scene) {
  engine::GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Widget>()->Stretch();
  engine::GameObject* card = a::FullScreenPanel(canvas, "Splash Card", engine::Color{0.06f, 0.06f, 0.13f, 1});
  // A soft light behind the title.
  engine::GameObject* glow =
      a::Panel(card, "Splash Glow", {0.5f, 0.5f}, {1500, 1100}, {0, 60}, engine::Color{0.2f, 0.25f, 0.55f, 0.55f});
  glow->GetComponent<engine::Image>()->sprite = "particle";
  glow->GetComponent<engine::Image>()->pointerTarget = false;
  // A trail of footprints running up to the title, the game's own sign.
  for (int k = 0; k < 5; ++k) {
    const float x = -260.0f + 130.0f * static_cast<float>(k), y = -260.0f + (k % 2 == 0 ? 0.0f : 34.0f);
    a::IconImage(card, "Splash Step " + std::to_string(k + 1), "footprint", {0.5f, 0.5f}, {44, 66}, {x, y},
                 engine::Color{0.45f, 0.85f, 1.0f, 0.35f + 0.13f * static_cast<float>(k)});
  }
  engine::Text* title = a::Label(card, "Splash Title", "MORVATH'S MAZE", {0.5f, 0.5f}, {1040, 200}, 96, {0, 80});
  title->color = a::kTitleColor;
  a::Label(card, "Splash Subtitle", "Swipe. Slide. Escape.", {0.5f, 0.5f}, {1000, 80}, 48, {0, -50})->color = a::kSoftText;
  // The title settles in: it starts a little large and eases to its size.
  title->gameObject()->SetLocalScale({1.12f, 1.12f, 1});
  engine::Tween::Scale(title->gameObject(), {1, 1, 1}, 0.6f).SetEase(engine::Ease::OutBack).SetIgnoreTimeScale(true);

  scene.CreateObject("Splash")->AddComponent<Splash>();

  // One set per run: a splash shown again (the driver can load it) finds them in place.
  if (!GameServicesExist()) AuthorGameServices(scene);
}

}  // namespace game
