// Wires the engine layer's systems into the frame loop: the physics step, the tweens, and the
// presentation pass (animators, particles, audio) with the simulated services. Safe to call more than once.
#include "platform/Systems.h"

#include "platform/Engine.h"
#include "platform/services/AdService.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/SocialService.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/presentation/Presentation.h"
#include "platform/tween/TweenSystem.h"

namespace engine {

void InstallEngineSystems() {
  PhysicsWorld::Install();
  TweenSystem::Install();
  Engine::SetPresentationStep([](float realDt) {
    TickPresentation(realDt);
    AdService::Tick(realDt);
    SocialService::Tick(realDt);
    LocalNotifications::Tick(realDt);
  });
  static bool resetHookAdded = false;
  if (!resetHookAdded) {
    resetHookAdded = true;
    Engine::AddResetHook([] { ResetPresentation(); });
  }
}

}  // namespace engine
