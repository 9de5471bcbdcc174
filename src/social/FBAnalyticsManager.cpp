/*
 * Brings the social service up and reports app activation once it is ready. Awake runs InitFB,
 * which either activates at once or asks for a start whose answer comes to FacebookInitCallback; a
 * failed answer leads back into InitFB. isInitializing is the state they share and keeps a second
 * request from starting while one is open.
 */
#include "social/FBAnalyticsManager.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/services/SocialService.h"

namespace game {
namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

FBAnalyticsManager::FBAnalyticsManager() { RegisterMethod("InitFB", [this] { InitFB(); }); }

void FBAnalyticsManager::Awake() {
  engine::Log::Info("Awake");
  Instance = this;
  InitFB();
}

void FBAnalyticsManager::Start() { gameObject()->DontDestroyOnLoad(); }

void FBAnalyticsManager::InitFB() {
  engine::Log::Info(std::string("InitFB (initializing: ") + TrueFalse(isInitializing) + ")");
  if (isInitializing) return;
  if (engine::SocialService::IsInitialized()) {
    engine::Log::Info("FB already initialized. Just activate.");
    engine::SocialService::ActivateApp();
    return;
  }
  engine::Log::Info("Start initializing Facebook...");
  isInitializing = true;
  // The callback may come after this component is gone, so it holds a Ref and tests it.
  engine::Ref<FBAnalyticsManager> self(this);
  engine::SocialService::Init([self] {
    if (self) self->FacebookInitCallback();
  });
}

void FBAnalyticsManager::FacebookInitCallback() {
  const bool initialized = engine::SocialService::IsInitialized();
  engine::Log::Info(std::string("Facebook Initialization Complete: ") + TrueFalse(initialized));
  if (initialized) {
    engine::SocialService::ActivateApp();
    isInitializing = false;
  } else {
    // Cleared before the retry, because InitFB returns at once while the flag is set.
    isInitializing = false;
    InitFB();
  }
}

void FBAnalyticsManager::OnApplicationPause(bool pauseStatus) {
  engine::Log::Info(std::string("OnApplicationPause:") + TrueFalse(pauseStatus));
  // During a start nothing is reported here, since FacebookInitCallback activates the app itself.
  if (!pauseStatus && !isInitializing && engine::SocialService::IsInitialized()) engine::SocialService::ActivateApp();
}

void FBAnalyticsManager::LogDesignEvent(const std::string& name) { engine::SocialService::LogAppEvent(name); }

}  // namespace game
