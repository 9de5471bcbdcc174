// The look-ups by component type answered by testing every component of every object of the loaded
// scenes, as the engine did before it kept registries: what the tests hold FindObjectOfType and
// FindObjectsOfType to.
#pragma once

#include <vector>

#include "platform/Scene.h"

namespace testing_support {

template <class T>
T* ScanObjectOfType(bool includeInactive = false) {
  for (engine::Scene* s : engine::LoadedScenes())
    for (auto& o : s->objects()) {
      if (!includeInactive && !o->activeInHierarchy()) continue;
      if (auto* c = o->GetComponent<T>()) return c;
    }
  return nullptr;
}

template <class T>
std::vector<T*> ScanObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (engine::Scene* s : engine::LoadedScenes())
    for (auto& o : s->objects()) {
      if (!includeInactive && !o->activeInHierarchy()) continue;
      for (T* c : o->GetComponents<T>()) out.push_back(c);
    }
  return out;
}

}  // namespace testing_support
