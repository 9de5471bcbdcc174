// Scenes, scene loading and object look-ups.
//
// A Scene owns its objects in creation order; that order is the order of every per-frame pass and of
// every look-up, which keeps play deterministic. Scenes are registered by name with a builder function
// (our scenes are authored in code). Loading replaces the active scene at a frame boundary: LoadScene at
// the end of the current frame, LoadSceneAsync after a short simulated background load. Objects marked
// DontDestroyOnLoad live in a persistent scene that is never unloaded.
//
// Look-ups by component type are answered from per-type registries kept in the order a scan of the
// loaded scenes' objects and their components would meet them (ComponentRegistry.h).
//
// While a scene is being built (and inside a DeferredAwake scope, used to instantiate templates), the
// objects' lifecycle is held back so that the builder can wire references first; when the outermost
// scope closes, Awake/OnEnable run object by object in creation order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"

namespace engine {

class Scene {
 public:
  Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}
  ~Scene();
  const std::string& name() const { return name_; }
  bool persistent() const { return persistent_; }

  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> RootObjects() const;

 private:
  friend class Engine;
  friend class GameObject;
  std::vector<std::unique_ptr<GameObject>> Extract(GameObject* obj);
  void Adopt(std::vector<std::unique_ptr<GameObject>> objs);
  std::string name_;
  bool persistent_;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

// Holds the lifecycle of newly created objects back until the outermost scope ends.
class DeferredAwake {
 public:
  DeferredAwake();
  ~DeferredAwake();
  DeferredAwake(const DeferredAwake&) = delete;
  DeferredAwake& operator=(const DeferredAwake&) = delete;
};

struct AsyncLoad {
  std::string sceneName;
  float progress = 0;         // 0 .. 0.9 while loading, 1 when done (as engines usually report it)
  bool allowSceneActivation = true;
  bool isDone = false;
  bool cancelled = false;
  int framesLeft = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  static constexpr int kAsyncLoadFrames = 3;

  static void Register(const std::string& name, Builder builder);
  static bool Exists(std::string_view name);
  static std::vector<std::string> Names();
  // Replaces the active scene at the end of this frame. A name nobody registered (here and in
  // LoadSceneAsync, whose operation then reads as cancelled) is logged as an error and changes nothing.
  static void LoadScene(const std::string& name);
  // Loads in the background; the scene replaces the active one at a frame boundary once loaded and
  // allowed. A newer load request supersedes (cancels) an older one still pending, so a load held back
  // with allowSceneActivation = false never blocks a later one.
  static std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
  static Scene* activeScene();
  static std::string activeSceneName();
  static Scene* persistentScene();
  static bool loadPending();
};

// --- look-ups over the loaded scenes (active scene first, then the persistent one)
// An object destroyed this frame is still found until the frame ends, when it is deleted.
GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
std::vector<Scene*> LoadedScenes();
GameObject* FindWithTag(std::string_view tag);          // first active object with the tag
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
GameObject* FindObjectByName(std::string_view name, bool includeInactive = false);

// The first component of type T (or derived from it) on an object active in the hierarchy (any object
// with includeInactive), in look-up order; answered from T's registry (ComponentRegistry.h).
template <class T>
T* FindObjectOfType(bool includeInactive = false);
// Every such component, in look-up order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

template <class T>
T* FindObjectOfType(bool includeInactive) {
  return static_cast<T*>(ComponentRegistry::Of<T>().First(includeInactive));
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  ComponentRegistry::Of<T>().Members(includeInactive, [&out](void* typed) { out.push_back(static_cast<T*>(typed)); });
  return out;
}

}  // namespace engine
