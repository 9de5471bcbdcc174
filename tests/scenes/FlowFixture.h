// The fixture of the level-flow scenarios: the turn fixture's real gameplay scene, on the small levels of
// tests/data/flow, with the advert service filling nothing (so the HUD's start-up request for a rewarded
// video leaves every advert flag false unless a test sets one).
#pragma once

#include <string>

#include "core/AssetPaths.h"
#include "platform/services/AdService.h"
#include "platform/Time.h"
#include "platform/widgets/Button.h"
#include "scenes/TurnFixture.h"
#include "ui/TransitionScale1.h"
#include "ui/UIManager.h"

namespace game {

class FlowFixture : public TurnFixture {
 protected:
  void SetUp() override {
    TurnFixture::SetUp();
    AssetPaths::SetLevelsDirectory(MORVATH_TEST_DATA_DIR "/flow");
    engine::AdService::SetMode(engine::AdMode::Never);
  }

  static UIManager& Ui() { return *engine::FindObjectOfType<UIManager>(true); }
  static engine::Text& TimerText() { return *Ui().timer; }
  static TransitionScale1& Alarm() { return *Ui().timer->gameObject()->GetComponent<TransitionScale1>(); }
  static double Now() { return engine::Time::timeAsDouble(); }
  static bool IsRed(const engine::Text& t) { return t.color.r == 1 && t.color.g == 0 && t.color.b == 0 && t.color.a == 1; }

  // Runs frames until simulation time reaches `t`.
  void WaitUntil(double t) {
    if (t > Now()) Wait(t - Now());
  }
  void Press(const std::string& name) { Run("press " + name); }
  // Runs frames until the gameplay scene has been loaded again (a new controller) or `limit` seconds of
  // simulation time have passed; answers whether it was.
  bool WaitForReload(double limit) {
    engine::Ref<UIManager> before(&Ui());
    const double end = Now() + limit;
    while (Now() < end) {
      driver_->Frame();
      if (!before && engine::FindObjectOfType<UIManager>(true)) {
        driver_->Frame();  // the new scene's first frame: level start
        return true;
      }
    }
    return false;
  }
};

}  // namespace game
