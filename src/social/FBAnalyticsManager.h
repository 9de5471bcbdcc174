// FBAnalyticsManager: starts the social service once, retries until it is initialised, reports app
// activation again whenever the game returns to the foreground, and offers LogDesignEvent for analytics.
//
// It lives on the splash scene's surviving object: once started it is marked to survive scene changes.
// `Instance` is the most recently woken one (each new one overwrites it) and reads empty once that
// object is gone. A failed start is retried at once and without limit; each attempt waits for the
// service's init-complete callback, so the retries stop as soon as the service comes up.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace game {

class FBAnalyticsManager : public engine::Component {
 public:
  static inline engine::Ref<FBAnalyticsManager> Instance;

  // An initialisation asked for by this component has not reported back yet.
  bool isInitializing = false;

  FBAnalyticsManager();

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool pauseStatus) override;

  void InitFB();
  void FacebookInitCallback();
  void LogDesignEvent(const std::string& name);
};

}  // namespace game
