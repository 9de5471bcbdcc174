/*
 * Keeps one table from names to builder functions and creates objects from it. Register adds or
 * overwrites an entry; Instantiate looks one up, runs it and places the root it returns. An
 * unknown name, an empty builder and a builder that returns null all end in a logged error and a
 * null result.
 */
#include "core/Templates.h"

#include <map>

#include "platform/Log.h"
#include "platform/Scene.h"

namespace game {
namespace {

// The static local is built on first use, so a Register call made during static initialisation
// still finds a constructed map. The transparent std::less<> lets find take a string_view
// directly.
std::map<std::string, Templates::Builder, std::less<>>& Registry() {
  static std::map<std::string, Templates::Builder, std::less<>> registry;
  return registry;
}

}  // namespace

void Templates::Register(const std::string& name, Builder builder) { Registry()[name] = std::move(builder); }

bool Templates::Exists(std::string_view name) { return Registry().find(name) != Registry().end(); }

// The names come out sorted, in the map's key order.
std::vector<std::string> Templates::Names() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : Registry()) names.push_back(name);
  return names;
}

engine::GameObject* Templates::Instantiate(std::string_view name, engine::Vec3 position, engine::Quat rotation) {
  auto it = Registry().find(name);
  if (it == Registry().end() || !it->second) {
    engine::Log::Error("no template named \"" + std::string(name) + "\" is registered; nothing was created");
    return nullptr;
  }
  engine::DeferredAwake hold;  // placed before anything on it wakes
  engine::GameObject* root = it->second();
  if (!root) {
    engine::Log::Error("the template \"" + std::string(name) + "\" built nothing");
    return nullptr;
  }
  root->SetPositionAndRotation(position, rotation);
  return root;
}

}  // namespace game
