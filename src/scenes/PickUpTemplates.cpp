/*
 * Registers two factories under the spawner's potion names, each building a fresh potion when it
 * is called. Both go through one function template, which differs only in the power-up component,
 * name and colour. The root object carries the tag, the trigger and the power-up, while its two
 * children only draw.
 */
#include "scenes/PickUpTemplates.h"

#include "core/Constants.h"
#include "core/Templates.h"
#include "core/TileManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/presentation/Material.h"
#include "platform/presentation/Renderer.h"
#include "powerups/FreezeEnemyPowerUp.h"
#include "powerups/PowerUpSpawner.h"
#include "powerups/SlowSpeedPowerUp.h"

namespace game::authoring {
namespace {

using engine::Color;
using engine::GameObject;

// The potion: a trigger volume on the floor and a bottle-like model, coloured by kind.
template <class Kind>
GameObject* Potion(const char* name, Color color) {
  // Looked up for every potion, so the board and its spacing must be set before one is created.
  // Without a board the spacing counts as 1; a spacing of 2 with a share of 0.9 gives a side of
  // 1.8.
  const TileManager* board = engine::FindObjectOfType<TileManager>();
  const float side = kPickUpShare * (board ? board->nodeSpacing : 1.0f);
  GameObject* potion = engine::CreateObject(name);
  potion->SetTag(Constants::TAG::powerUp);
  auto* volume = potion->AddComponent<engine::BoxCollider>();
  volume->SetTrigger(true);
  volume->SetSize({side, kPickUpHeight, side});
  // Raised by half its height, so the box's underside lies level with the potion's origin.
  volume->SetCenter({0, kPickUpHeight / 2, 0});
  potion->AddComponent<Kind>();

  // One material is passed to both parts, so bottle and neck have the same colour.
  auto material = engine::Material::Create(name, color);
  GameObject* bottle = engine::CreateObject(std::string(name) + " Bottle", potion);
  bottle->SetLocalPosition({0, 0.15f, 0});
  bottle->SetLocalScale({0.25f, 0.3f, 0.25f});
  bottle->AddComponent<engine::MeshRenderer>("sphere", material);
  GameObject* neck = engine::CreateObject(std::string(name) + " Neck", potion);
  neck->SetLocalPosition({0, 0.36f, 0});
  neck->SetLocalScale({0.08f, 0.14f, 0.08f});
  neck->AddComponent<engine::MeshRenderer>("cylinder", material);
  return potion;
}

}  // namespace

void RegisterPickUpTemplates() {
  Templates::Register(PowerUpSpawner::kFreezePotion, [] {
    return Potion<FreezeEnemyPowerUp>("Freeze Potion", Color{0.55f, 0.85f, 1, 1});
  });
  Templates::Register(PowerUpSpawner::kSlowSpeedPotion, [] {
    return Potion<SlowSpeedPowerUp>("Slow Speed Potion", Color{0.4f, 0.95f, 0.45f, 1});
  });
}

}  // namespace game::authoring
