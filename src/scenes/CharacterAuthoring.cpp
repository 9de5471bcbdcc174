// The characters as authored: sizes, speeds and volumes chosen so that the play reads well on every
// board (the reasons are written down in docs/levels.md).
#include "scenes/CharacterAuthoring.h"

#include "chaser/DetectPlayerAndAttack.h"
#include "core/Constants.h"
#include "player/PlayerController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace game::authoring {

Characters AuthorCharacters(engine::Scene& scene) {
  Characters c;

  // --- the hero: a solid box (sized per board at level start) moved by the slide on the fixed step
  c.player = scene.CreateObject("Player");
  c.player->SetTag(Constants::TAG::player);
  c.player->AddComponent<engine::Rigidbody>();
  auto* playerBox = c.player->AddComponent<engine::BoxCollider>();
  auto* player = c.player->AddComponent<PlayerController>();
  player->playerCollider = playerBox;
  engine::GameObject* hero = scene.CreateObject("Hero Model", c.player);
  hero->AddComponent<engine::SkinnedMeshRenderer>("hero", engine::Material::Create("hero", {0.25f, 0.55f, 0.95f, 1}));
  hero->AddComponent<engine::Animator>();

  // --- the chaser: a small trigger body that enters the cells' volumes, and the detection volume
  c.enemy = scene.CreateObject("Enemy");
  c.enemy->SetTag(Constants::TAG::enemy);
  auto* body = c.enemy->AddComponent<engine::BoxCollider>();
  body->SetSize({0.1f, 0.5f, 0.1f});
  body->SetCenter({0, 0.25f, 0});
  body->SetTrigger(true);
  c.enemyBody = scene.CreateObject("Morvath Body", c.enemy);
  c.enemyBody->AddComponent<engine::SkinnedMeshRenderer>("morvath", engine::Material::Create("morvathBody", {0.45f, 0.1f, 0.5f, 1}));
  c.enemyBody->AddComponent<engine::Animator>();
  c.enemyFace = scene.CreateObject("Morvath Face", c.enemy);
  c.enemyFace->AddComponent<engine::SkinnedMeshRenderer>("morvathFace", engine::Material::Create("morvathFace", {0.9f, 0.8f, 0.7f, 1}));
  c.enemyApron = scene.CreateObject("Morvath Apron", c.enemy);
  c.enemyApron->AddComponent<engine::SkinnedMeshRenderer>("morvathApron", engine::Material::Create("morvathApron", {0.8f, 0.8f, 0.75f, 1}));

  c.detectionVolume = scene.CreateObject("Detection Volume", c.enemy);
  auto* detectionBox = c.detectionVolume->AddComponent<engine::BoxCollider>();
  detectionBox->SetTrigger(true);
  auto* detect = c.detectionVolume->AddComponent<DetectPlayerAndAttack>();
  detect->enemyDetectionCollider = detectionBox;
  return c;
}

}  // namespace game::authoring
