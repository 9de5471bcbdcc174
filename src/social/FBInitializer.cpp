/*
 * Starts the social service on waking and reports app activation, either directly when the service
 * is already up or from InitCallback once the start has succeeded.
 */
#include "social/FBInitializer.h"

#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/services/SocialService.h"

namespace game {

void FBInitializer::Awake() {
  if (engine::SocialService::IsInitialized()) {
    engine::Log::Info("Facebook:ActivateApp");
    engine::SocialService::ActivateApp();
    return;
  }
  engine::Log::Info("Facebook:InitCalled");
  // Both callbacks can outlive this object, so each one tests the Ref before calling into it.
  engine::Ref<FBInitializer> self(this);
  engine::SocialService::Init([self] { if (self) self->InitCallback(); },
                              [self](bool isGameShown) { if (self) self->OnHideUnity(isGameShown); });
}

void FBInitializer::InitCallback() {
  // The callback carries no result, so success is read from the service.
  if (engine::SocialService::IsInitialized()) {
    engine::Log::Info("Facebook:Initialized");
    engine::Log::Info("Facebook:ActivateApp");
    engine::SocialService::ActivateApp();
  } else {
    engine::Log::Info("Facebook:NotActivateApp");
    engine::Log::Info("Facebook:NotInitialized");
  }
}

void FBInitializer::OnHideUnity(bool /*isGameShown*/) {}

}  // namespace game
