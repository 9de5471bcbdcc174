#include "scenes/MenuBackdrop.h"

#include "platform/GameObject.h"
#include "scenes/BoardCamera.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/Light.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/Renderer.h"
#include "platform/tween/Tween.h"

namespace game::authoring {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

constexpr int kSide = 7;        // cells along each side
constexpr float kCell = 1.0f;   // spacing
constexpr float kRun = 6.0f;    // seconds of one run across (scaled time)

Vec3 Cell(int x, int z) { return {(static_cast<float>(x) - (kSide - 1) / 2.0f) * kCell, 0, (static_cast<float>(z) - (kSide - 1) / 2.0f) * kCell}; }

void Box(engine::Scene& scene, const char* name, const char* mesh, Vec3 centre, Vec3 size, engine::MaterialPtr material) {
  GameObject* obj = scene.CreateObject(name);
  obj->SetPosition(centre);
  obj->SetLocalScale(size);
  obj->AddComponent<engine::MeshRenderer>(mesh, std::move(material));
}

// A character running (looping its run state) from `from` to `to`, over and over.
GameObject* Runner(engine::Scene& scene, const char* name, const char* mesh, Color color, const char* state, Vec3 from, Vec3 to,
                   float delay) {
  GameObject* obj = scene.CreateObject(name);
  obj->SetPosition(from);
  obj->SetEulerAngles({0, 90, 0});  // facing east, along the run
  obj->AddComponent<engine::SkinnedMeshRenderer>(mesh, engine::Material::Create(name, color));
  auto* animator = obj->AddComponent<engine::Animator>();
  engine::AnimatorState run;
  run.name = state;
  run.parameter = "anim";
  run.value = 1;
  run.length = 0.45f;
  run.loop = true;
  animator->AddState(run);
  animator->SetInteger("anim", 1);
  engine::Tween::Move(obj, to, kRun).SetDelay(delay).SetLoop(engine::LoopType::Loop);
  return obj;
}

}  // namespace

void AuthorMenuBackdrop(engine::Scene& scene) {
  GameObject* cam = scene.CreateObject("Menu Camera");
  cam->SetTag("MainCamera");
  cam->SetPosition({0, 10.5f, -6.5f});
  cam->SetEulerAngles({58, 0, 0});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = 45;
  camera->clearColor = Color{0.09f, 0.11f, 0.2f, 1};
  // Framed as a level's board is, between the title and the buttons, in any window shape.
  auto* framing = cam->AddComponent<game::BoardCamera>();
  framing->camera = camera;
  framing->pitch = 55;
  framing->fieldOfView = 40;
  framing->topBarHeight = 250;      // the title
  framing->bottomBarHeight = 1300;  // the level tiles and the buttons
  const float half = kSide * kCell / 2 + kCell;
  framing->fixedExtent = std::pair{Vec3{-half, 0, -half}, Vec3{half, 0, half}};
  GameObject* light = scene.CreateObject("Menu Light");
  // From high behind the board, over its far left corner: the tops are lit, the faces towards the camera are in shade
  // and every block's and wall's shadow falls towards the player's eye, where it can be seen.
  light->SetEulerAngles({55, 125, 0});
  light->AddComponent<engine::Light>(engine::LightType::Directional)->color = Color{1, 0.95f, 0.85f, 1};

  const float span = kSide * kCell;
  Box(scene, "Menu Floor", "floor", {0, -0.05f, 0}, {span, 0.1f, span},
      engine::Material::Create("menuFloor", Color::White(), "chess"));
  // The floor's texture repeats once per cell.
  auto walls = engine::Material::Create("menuWalls", Color::White(), "orangeWall");
  const float h = 0.55f, t = kCell;
  Box(scene, "Menu North Wall", "wall", {0, h / 2, span / 2 + t / 2}, {span + 2 * t, h, t}, walls);
  Box(scene, "Menu South Wall", "wall", {0, h / 2, -span / 2 - t / 2}, {span + 2 * t, h, t}, walls);
  Box(scene, "Menu East Wall", "wall", {span / 2 + t / 2, h / 2, 0}, {t, h, span}, walls);
  Box(scene, "Menu West Wall", "wall", {-span / 2 - t / 2, h / 2, 0}, {t, h, span}, walls);
  auto crate = engine::Material::Create("menuCrate", Color{0.55f, 0.42f, 0.3f, 1}, "crate");
  for (auto [x, z] : {std::pair{1, 5}, std::pair{2, 1}, std::pair{4, 4}, std::pair{5, 1}, std::pair{3, 6}, std::pair{0, 2}})
    Box(scene, "Menu Crate", "block", Cell(x, z) + Vec3{0, 0.3f, 0}, {kCell, 0.6f, kCell}, crate);
  auto spikes = engine::Material::Create("menuTrap", Color{0.75f, 0.1f, 0.1f, 1}, "spikes");
  Box(scene, "Menu Trap", "trap", Cell(5, 5) + Vec3{0, 0.02f, 0}, {0.8f, 0.05f, 0.8f}, spikes);
  auto exit = engine::Material::Create("menuExit", Color{0.25f, 0.9f, 0.45f, 1});
  exit->emission = Color{0.12f, 0.45f, 0.2f, 1};
  Box(scene, "Menu Stairs", "stairs", Cell(6, 3), {0.9f, 0.3f, 0.9f}, exit);

  // The chase along the middle row, towards the stairs.
  Runner(scene, "Menu Hero", "hero", Color{0.25f, 0.55f, 0.95f, 1}, "fastRun", Cell(1, 3), Cell(6, 3), 0);
  Runner(scene, "Menu Morvath", "morvath", Color{0.45f, 0.1f, 0.5f, 1}, "Run", Cell(-1, 3), Cell(4, 3), 0);
}

}  // namespace game::authoring
