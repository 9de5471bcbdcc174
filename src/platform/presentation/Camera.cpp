// Camera look-up.
#include "platform/presentation/Camera.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace engine {

// Finds the view to draw in one pass: a tagged camera ends the search, an untagged one is only the
// fallback.
Camera* Camera::Main() {
  Camera* first = nullptr;
  for (Camera* c : FindObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace engine
