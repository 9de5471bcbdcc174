// The fixture of the rescue scenarios: the real gameplay scene on the levels of tests/data/rescue, with
// the simulated advert service started as the game starts it (the advert start-up component on an object
// that survives scene loads). The service fills nothing unless a test loads an advert with Stock, so each
// test decides exactly which kinds are loaded.
#pragma once

#include <string>

#include "ads/TapdaqHandler.h"
#include "ads/TapdaqManager.h"
#include "platform/services/AdService.h"
#include "scenes/TurnFixture.h"
#include "ui/UIManager.h"

namespace game {

class RescueFixture : public TurnFixture {
 protected:
  void SetUp() override {
    unsetenv(engine::AdService::kModeVariable);
    TurnFixture::SetUp();
    AssetPaths::SetLevelsDirectory(MORVATH_TEST_DATA_DIR "/rescue");
    engine::AdService::SetMode(engine::AdMode::Never);
    engine::CreateObject("Tapdaq Handler")->AddComponent<TapdaqHandler>();
    Run("wait-real 0.5");  // the service's configuration
  }

  static TapdaqManager& Ads() { return *TapdaqManager::Instance(); }
  static UIManager& Hud() { return *engine::FindObjectOfType<UIManager>(); }

  // Loads one advert of `type` through the wrapper, every request filled, then fills nothing again.
  void Stock(AdTypes type) {
    engine::AdService::SetMode(engine::AdMode::Always);
    Ads().LoadAd(type);
    Run("wait-real 0.5");
    engine::AdService::SetMode(engine::AdMode::Never);
  }
  // Starts level `n` and lets the wrapper's first request (made when the HUD starts) and its fallbacks
  // to a plain video and an interstitial be answered, so that they cannot answer a later Stock.
  void Play(int n) {
    Level(n);
    Run("wait-real 1.5");
  }
  // Swipes up and down the west column until `moves` swipes are spent; the hero ends at (0, 0) after an
  // even number and at (0, 5) after an odd one.
  void Spend(int moves) {
    for (int i = 0; i < moves; ++i) Swipe(HeroCell().y == 0 ? "up" : "down");
  }
  // From (0, 5): into the trap, then the 8.5 s until the revive offer (or the failed screen).
  void DieInTheTrap() {
    if (HeroCell().y != 5) Swipe("up");
    Swipe("right");
    Wait(8.6);
  }
  // Spends what is left, then the 8 s until the extra-moves offer.
  void RunOutOfMoves() {
    Spend(static_cast<int>(Constants::PLAYER_MOVES));
    Wait(8.1);
  }
  void Press(const std::string& name) { Run("press " + name); }
  // A freeze, slow or solution button, then WATCH on the card that says what the advert buys.
  void Request(const std::string& button) {
    Press(button);
    Press("Rescue Offer Watch");
  }
  static float GameSpeed() { return static_cast<float>(Constants::GAME_SPEED); }
  // How many times a rewarded video has been asked of the service.
  static size_t RewardedRequests() {
    size_t n = 0;
    for (const auto& r : engine::AdService::LoadRequests()) n += r.kind == engine::AdKind::Rewarded;
    return n;
  }
  // Runs frames until the advert on screen runs out by itself (at most 10 real seconds).
  void UntilTheAdvertRunsOut() {
    for (int i = 0; i < 2000 && engine::AdService::IsShowing(); ++i) Frames(1);
  }
  static bool AdvertShowing() { return engine::AdService::IsShowing(); }
  static std::string ShowingKind() {
    auto kind = engine::AdService::ShowingKind();
    return kind ? std::string(engine::AdKindText(*kind)) : "";
  }
};

}  // namespace game
