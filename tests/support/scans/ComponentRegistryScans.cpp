// The old scans' twin of ComponentRegistry (src/platform/ComponentRegistry.cpp): no registries at all.
// Every question — a look-up by type, the component list each of the frame's passes walks — scans the
// loaded scenes' objects and tests every component of each, as the engine did before it kept registries;
// nothing is kept from one question to the next, so joining, leaving and moving cost nothing here.
//
// Part of the twin of the engine's old full scans (README.md in this folder), linked in place of the
// engine's file by the programs that compare the two.
#include <cstdio>
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace engine {

namespace {

// Said once at start, on standard error, so that a program (or a test reading its errors) can tell it
// runs on the twin and not on the engine.
const bool kAnnounced =
    std::fputs("this program runs on the twin of the engine's old full scans (tests/support/scans)\n", stderr) >= 0;

std::vector<ComponentRegistry*>& List() {
  static auto* list = new std::vector<ComponentRegistry*>;
  return *list;
}

}  // namespace

ComponentRegistry& ComponentRegistry::Create(Match match) {
  auto* registry = new ComponentRegistry(match, static_cast<int>(List().size()));
  List().push_back(registry);
  return *registry;
}

ComponentRegistry& ComponentRegistry::All() {
  static ComponentRegistry& registry = Create([](Component* c) -> void* { return c; });
  return registry;
}

void ComponentRegistry::Build() {
  entries_.clear();
  for (Scene* scene : LoadedScenes())
    for (const auto& object : scene->objects())
      for (const auto& component : object->components()) {
        Component* c = component.get();
        if (void* typed = match_(c)) entries_.push_back({RegistryKey{}, c, typed});
      }
  ++version_;
}

const std::vector<ComponentRegistry::Entry>& ComponentRegistry::entries() {
  Build();
  return entries_;
}

// As FindObjectOfType scanned: objects in order, inactive ones passed over unless asked for, the first
// component of the type on the first object that has one.
void* ComponentRegistry::First(bool includeInactive) {
  for (Scene* scene : LoadedScenes())
    for (const auto& object : scene->objects()) {
      if (!includeInactive && !object->activeInHierarchy()) continue;
      for (const auto& component : object->components())
        if (void* typed = match_(component.get())) return typed;
    }
  return nullptr;
}

// As FindObjectsOfType scanned: every component of the type of every object taken.
void ComponentRegistry::Members(bool includeInactive, const std::function<void(void*)>& take) {
  for (Scene* scene : LoadedScenes())
    for (const auto& object : scene->objects()) {
      if (!includeInactive && !object->activeInHierarchy()) continue;
      for (const auto& component : object->components())
        if (void* typed = match_(component.get())) take(typed);
    }
}

void ComponentRegistry::Insert(Component* /*c*/, void* /*typed*/) {}
void ComponentRegistry::Remove(Component* /*c*/) {}
void ComponentRegistry::Joined(Component* /*c*/) {}
void ComponentRegistry::Left(Component* /*c*/) {}
void ComponentRegistry::Moved(GameObject* /*o*/) {}

void ComponentRegistry::DropAll() {
  for (ComponentRegistry* registry : List()) {
    registry->entries_.clear();
    ++registry->version_;
  }
}

}  // namespace engine
