// ComponentRegistry: registries made on first use, sorted inserts, removals as holes closed lazily.
#include "platform/ComponentRegistry.h"

#include <algorithm>
#include <cassert>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace engine {

namespace {

// Never destroyed: components still alive when the program exits must find it.
std::vector<ComponentRegistry*>& List() {
  static auto* list = new std::vector<ComponentRegistry*>;
  return *list;
}

// Compared field by field: {0, 7, 2} sorts before {0, 8, 0}, and both before {1, 3, 0}. The
// component must already be attached to an object.
RegistryKey KeyOf(const Component* c) {
  const GameObject* o = c->gameObject();
  return {o->sceneRank(), o->joinOrder(), c->registryIndex()};
}

bool ByKey(const ComponentRegistry::Entry& e, const RegistryKey& k) { return e.key < k; }

}  // namespace

ComponentRegistry& ComponentRegistry::Create(Match match) {
  // The id is the list size before the push, so it equals the registry's index. Left relies on
  // this, and registries are never taken out of the list.
  auto* registry = new ComponentRegistry(match, static_cast<int>(List().size()));
  List().push_back(registry);
  return *registry;
}

ComponentRegistry& ComponentRegistry::All() {
  static ComponentRegistry& registry = Create([](Component* c) -> void* { return c; });
  return registry;
}

// Scans the loaded scenes and appends without sorting, so the walk itself must run in key order;
// the binary searches in Insert and Remove depend on that.
void ComponentRegistry::Build() {
  entries_.clear();
  holes_ = 0;
  for (Scene* scene : LoadedScenes())
    for (const auto& object : scene->objects())
      for (const auto& component : object->components()) {
        Component* c = component.get();
        void* typed = match_(c);
        if (!typed) continue;
        c->registryKey_ = KeyOf(c);
        entries_.push_back({c->registryKey_, c, typed});
        // DropAll leaves the ids stored in components, so after a rebuild the id may already be
        // here; a second copy would make Left remove twice.
        if (std::find(c->registries_.begin(), c->registries_.end(), id_) == c->registries_.end())
          c->registries_.push_back(id_);
      }
  assert(std::is_sorted(entries_.begin(), entries_.end(),
                        [](const Entry& a, const Entry& b) { return a.key < b.key; }));
  built_ = true;
  ++version_;
}

// Closing holes shifts the entries and a later join may reallocate them, so references to single
// entries do not outlast such changes.
const std::vector<ComponentRegistry::Entry>& ComponentRegistry::entries() {
  if (!built_) Build();
  if (holes_ > 0) {
    std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
    holes_ = 0;
  }
  return entries_;
}

void* ComponentRegistry::First(bool includeInactive) {
  for (const Entry& e : entries())
    if (includeInactive || e.component->gameObject()->activeInHierarchy()) return e.typed;
  return nullptr;
}

void ComponentRegistry::Members(bool includeInactive, const std::function<void(void*)>& take) {
  // The loop walks the live vector, so `take` must not add components that join this registry.
  for (const Entry& e : entries())
    if (includeInactive || e.component->gameObject()->activeInHierarchy()) take(e.typed);
}

void ComponentRegistry::Insert(Component* c, void* typed) {
  const Entry entry{c->registryKey_, c, typed};
  if (entries_.empty() || entries_.back().key < entry.key) {
    entries_.push_back(entry);  // the usual case: a new object's components join at the end
  } else {
    // Holes keep their key, so the vector stays sorted and the search works even before they are
    // closed.
    entries_.insert(std::lower_bound(entries_.begin(), entries_.end(), entry.key, ByKey), entry);
  }
  c->registries_.push_back(id_);
  ++version_;
}

void ComponentRegistry::Remove(Component* c) {
  // Searches by the key stored at joining, not a fresh one, since the object may have moved since.
  // Entries sharing that key, holes included, are told apart by the component pointer.
  for (auto it = std::lower_bound(entries_.begin(), entries_.end(), c->registryKey_, ByKey);
       it != entries_.end() && it->key == c->registryKey_; ++it) {
    if (it->component != c) continue;
    it->component = nullptr;
    ++holes_;
    ++version_;
    return;
  }
}

void ComponentRegistry::Joined(Component* c) {
  // Set first, because Insert copies this key into the entry.
  c->registryKey_ = KeyOf(c);
  for (ComponentRegistry* registry : List()) {
    if (!registry->built_) continue;  // it will find the component when it is built
    if (void* typed = registry->match_(c)) registry->Insert(c, typed);
  }
}

void ComponentRegistry::Left(Component* c) {
  for (int id : c->registries_) List()[static_cast<size_t>(id)]->Remove(c);
  c->registries_.clear();
}

void ComponentRegistry::Moved(GameObject* o) {
  for (const auto& component : o->components()) {
    // Leaving must come first: it finds the old entry by the stored key, which Joined then
    // overwrites.
    Left(component.get());
    Joined(component.get());
  }
}

void ComponentRegistry::DropAll() {
  for (ComponentRegistry* registry : List()) {
    registry->entries_.clear();
    registry->holes_ = 0;
    registry->built_ = false;
    // Raised rather than reset, so a version remembered from before the drop no longer matches.
    ++registry->version_;
  }
}

}  // namespace engine
