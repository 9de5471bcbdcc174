// Scene ownership, scene registry and loading, and the look-ups over loaded scenes.
#include "platform/Scene.h"

#include <algorithm>
#include <map>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"

namespace engine {

// The scene owns its objects through objects_, so destroying it deletes every object still in that
// list; objects moved out by Extract survive.
Scene::~Scene() = default;

namespace {
// Objects join a scene's list only at its end, so the order of these numbers within a scene is the order
// of its list.
uint64_t NextJoinOrder() {
  static uint64_t next = 0;
  // One counter serves every scene and starts at 1, so an object moved by Adopt gets a higher
  // number than anything numbered before it.
  return ++next;
}
}  // namespace

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(std::move(name), this, Engine::NextObjectId());
  GameObject* raw = obj.get();
  raw->joinOrder_ = NextJoinOrder();
  objects_.push_back(std::move(obj));
  // While creation is deferred the object is marked unborn and reported to the engine. This comes
  // before SetParent, so the parenting below already finds it unborn.
  if (Engine::deferring()) {
    raw->born_ = false;
    Engine::NoteUnborn(raw);
  }
  if (parent) raw->SetParent(parent, false);
  return raw;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->parent()) out.push_back(o.get());
  return out;
}

// Moves `obj` and its subtree out of this scene, keeping their relative creation order.
std::vector<std::unique_ptr<GameObject>> Scene::Extract(GameObject* obj) {
  // Breadth-first: the vector grows while it is walked, hence the index, as push_back may
  // invalidate iterators.
  std::vector<GameObject*> subtree{obj};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (auto* c : subtree[i]->children_) subtree.push_back(c);
  std::vector<std::unique_ptr<GameObject>> out;
  // Walking objects_ rather than subtree keeps list order. With a list A, B, C where A's children
  // are C then B, the search finds A, C, B but the result is A, B, C.
  for (auto it = objects_.begin(); it != objects_.end();) {
    if (std::find(subtree.begin(), subtree.end(), it->get()) != subtree.end()) {
      out.push_back(std::move(*it));
      it = objects_.erase(it);
    } else {
      ++it;
    }
  }
  return out;
}

void Scene::Adopt(std::vector<std::unique_ptr<GameObject>> objs) {
  for (auto& o : objs) {
    o->scene_ = this;
    // Each arrival is numbered as it is appended, so joinOrder_ keeps rising along objects_. The
    // registry is told last, when scene, number and list place are all set.
    o->joinOrder_ = NextJoinOrder();
    GameObject* raw = o.get();
    objects_.push_back(std::move(o));
    ComponentRegistry::Moved(raw);
  }
}

namespace {
struct Loader {
  std::map<std::string, SceneManager::Builder, std::less<>> builders;
};
Loader& loader() {
  static Loader l;
  return l;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) { loader().builders[name] = std::move(builder); }

bool SceneManager::Exists(std::string_view name) { return loader().builders.find(name) != loader().builders.end(); }

std::vector<std::string> SceneManager::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : loader().builders) out.push_back(k);
  return out;
}

// The pointer leads into the map itself: adding other names leaves it valid, while registering the
// same name again replaces the function behind it.
const SceneManager::Builder* FindSceneBuilder(std::string_view name) {
  auto it = loader().builders.find(name);
  return it == loader().builders.end() ? nullptr : &it->second;
}

GameObject* CreateObject(std::string name, GameObject* parent) {
  Scene* s = parent ? parent->scene() : SceneManager::activeScene();
  return s->CreateObject(std::move(name), parent);
}

GameObject* FindWithTag(std::string_view tag) {
  for (Scene* s : LoadedScenes())
    for (auto& o : s->objects())
      if (o->activeInHierarchy() && o->tag() == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (Scene* s : LoadedScenes())
    for (auto& o : s->objects())
      if (o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
  return out;
}

GameObject* FindObjectByName(std::string_view name, bool includeInactive) {
  for (Scene* s : LoadedScenes())
    for (auto& o : s->objects())
      if ((includeInactive || o->activeInHierarchy()) && o->name() == name) return o.get();
  return nullptr;
}

}  // namespace engine
