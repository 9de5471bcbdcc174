// ObjectsOnOff: one routine per activation; the engine stops it when the object is deactivated.
#include "ui/ObjectsOnOff.h"

#include <string>

#include "platform/Log.h"

namespace game {

void ObjectsOnOff::OnEnable() {
  for (size_t i = 0; i < objects.size(); ++i)
    if (!objects[i])
      engine::Log::Warning("ObjectsOnOff on '" + gameObject()->name() + "': object " + std::to_string(i) +
                           " is missing; its slot stays empty");
  // Re-enabling the component on an object that stayed active must not run a second reveal beside the first.
  StopAllRoutines();
  HideAll();
  StartRoutine(Reveal());
}

void ObjectsOnOff::HideAll() {
  for (auto& o : objects)
    if (o) o->SetActive(false);
}

engine::Routine ObjectsOnOff::Reveal() {
  for (;;) {
    co_await engine::WaitForEndOfFrame();
    for (size_t i = 0; i < objects.size(); ++i) {
      if (objects[i]) objects[i]->SetActive(true);
      co_await engine::WaitForSeconds(kStepSeconds);
    }
    co_await engine::WaitForSeconds(kHoldSeconds);
    HideAll();
  }
}

}  // namespace game
