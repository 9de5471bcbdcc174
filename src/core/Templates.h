// Templates: named object templates that game code loads by name and creates at a place, such as the
// pick-ups the power-up spawner scatters on the board ("PowerUps/FreezePotion").
//
// A template is a builder function registered under its name by whoever authors it (the scenes do it
// for theirs); game code never needs to know how the object is made. Instantiate runs the builder inside
// a DeferredAwake scope, so the new object is wired and placed before any of its components wakes, and
// answers the new root object. An unknown name is logged and answers null: a missing asset never stops
// the game.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace game {

class Templates {
 public:
  // Builds the template's object tree in the active scene and answers its root (never null).
  using Builder = std::function<engine::GameObject*()>;

  // Registers (or replaces) the template called `name`.
  static void Register(const std::string& name, Builder builder);
  static bool Exists(std::string_view name);
  static std::vector<std::string> Names();
  // Creates the template `name` at world `position` facing `rotation`; null (logged) for an unknown name.
  static engine::GameObject* Instantiate(std::string_view name, engine::Vec3 position, engine::Quat rotation = {});
};

}  // namespace game
