// TapdaqManager: the game's only gateway to the advert mediation service.
//
// One instance for the whole run (a single-instance base; the instance survives scene changes). It starts
// the service, requests adverts of three kinds by fixed placement tags, keeps one "loaded" flag per kind,
// shows an advert with the simulation paused, resumes the simulation when the advert closes, and hands
// the service's reward confirmation to the one reward callback registered by the last rewarded show.
// A request the service cannot fill falls back to the next kind down: rewarded video, then plain video,
// then interstitial.
//
// The flags are the wrapper's only view of what the service holds: it never asks the service whether an
// advert is ready. A flag is set only by the advert-available event and cleared by a show, by the
// advert-displayed event or by the advert-not-available event of its kind.
//
// Resuming: the advert-closed event sets the time scale back to GAME_SPEED. Two more cases would leave the
// game paused for good if nothing else did, so the wrapper resumes at once in them: a show that finds its
// flag false (nothing is put on screen, so no close will ever come), and the service's display-failure
// event (the advert never reached the screen). For the second the wrapper subscribes to the
// display-failure event as well, after the nine events it reacts to.
#pragma once

#include <string>
#include <vector>

#include "ads/AdAvailableDelegate.h"
#include "ads/AdTypes.h"
#include "ads/RewardUserDelegate.h"
#include "ads/TapdaqReadyDelegate.h"
#include "core/Singelton.h"
#include "platform/services/AdService.h"

namespace game {

class TapdaqManager : public SingeltonBase<TapdaqManager> {
 public:
  const std::string interstitialTag = "iadvert";
  const std::string videoTag = "vadvert";
  const std::string rewardeVideoTag = "radvert";
  const std::string CrossPromotionTagOverall = "overall";
  const std::string CrossPromotionTagCategory = "category";
  bool IsInterstitialAdLoaded = false;
  bool IsVideoAdLoaded = false;
  bool IsRewardedAdLoaded = false;

  static inline TapdaqReadyDelegate NotifyTapdaqReady;
  static inline AdAvailableDelegate NotifyAdAvailable;
  static inline RewardUserDelegate NotifyReward;

  void InitTapdaq(AdAvailableDelegate availableDelegate, TapdaqReadyDelegate readyDelegate);
  void LoadAd(AdTypes AdType);
  bool IsRewardedAdReady();
  void ShowInterstitial();
  void ShowVideo();
  void ShowRewardedVideo(RewardUserDelegate _delegate);

  void OnEnable() override;
  void OnDisable() override;

  // Empties the three class-wide callback slots (a fresh process). The engine's reset does it too.
  static void ResetClassFields();
  // Whether the wrapper is subscribed to the service's events now.
  bool subscribed() const { return !subscriptions_.empty(); }

 protected:
  void OnSingletonAwake() override;

 private:
  void LoadInterstitial();
  void LoadVideo();
  void LoadRewardedVideo();
  // One rule for the three kinds: log the request line; if the flag is set log the ready line, else
  // ask the service.
  void LoadKind(const char* requestLine, const char* readyLine, bool flag, engine::AdKind kind,
                const std::string& tag);

  void ConfigLoaded();
  void OnAdAvailable(const engine::AdEvent& e);
  void OnAdNotAvailable(const engine::AdEvent& e);
  void OnAdWillDisplay(const engine::AdEvent& e);
  void OnAdError(const engine::AdEvent& e);
  void OnRewardVideoValidated(const engine::AdReward& videoReward);
  void OnAdDidDisplay(const engine::AdEvent& e);
  void OnAdClicked(const engine::AdEvent& e);
  void OnAdClosed(const engine::AdEvent& e);
  void OnAdDidFailToDisplay(const engine::AdEvent& e);
  // Puts the simulation back at GAME_SPEED.
  static void ResumeSimulation();

  std::vector<engine::AdService::SubscriptionId> subscriptions_;
};

}  // namespace game
