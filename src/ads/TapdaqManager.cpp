// TapdaqManager: start-up, loading with its fallback chain, showing with the simulation paused, and the
// service's events.
#include "ads/TapdaqManager.h"

#include "core/Constants.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace game {

namespace {

using engine::AdEventType;
using engine::AdKind;
using engine::AdService;
using engine::Log;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

constexpr const char* kNativeAd = "NATIVE_AD";
constexpr const char* kVideoAd = "VIDEO";
constexpr const char* kRewardAd = "REWARD_AD";
constexpr const char* kInterstitialAd = "INTERSTITIAL";

// A fresh engine is a fresh process for the class-wide callback slots too.
const bool kResetHookInstalled = [] {
  engine::Engine::AddResetHook([] { TapdaqManager::ResetClassFields(); });
  return true;
}();

}  // namespace

void TapdaqManager::ResetClassFields() {
  NotifyTapdaqReady = {};
  NotifyAdAvailable = {};
  NotifyReward = {};
}

void TapdaqManager::OnSingletonAwake() {
  // Flags and subscriptions must live as long as the run. The instance created on first use already sits
  // on a hidden persistent object; one placed in a scene is moved out of it.
  if (RegisteredInstance() == this) gameObject()->DontDestroyOnLoad();
}

void TapdaqManager::OnEnable() {
  subscriptions_ = {
      AdService::OnConfigLoaded([this] { ConfigLoaded(); }),
      AdService::On(AdEventType::AdAvailable, [this](const engine::AdEvent& e) { OnAdAvailable(e); }),
      AdService::On(AdEventType::AdNotAvailable, [this](const engine::AdEvent& e) { OnAdNotAvailable(e); }),
      AdService::On(AdEventType::AdWillDisplay, [this](const engine::AdEvent& e) { OnAdWillDisplay(e); }),
      AdService::On(AdEventType::AdError, [this](const engine::AdEvent& e) { OnAdError(e); }),
      AdService::OnRewardValidated([this](const engine::AdReward& r) { OnRewardVideoValidated(r); }),
      AdService::On(AdEventType::AdDidDisplay, [this](const engine::AdEvent& e) { OnAdDidDisplay(e); }),
      AdService::On(AdEventType::AdClicked, [this](const engine::AdEvent& e) { OnAdClicked(e); }),
      AdService::On(AdEventType::AdClosed, [this](const engine::AdEvent& e) { OnAdClosed(e); }),
      AdService::On(AdEventType::AdDidFailToDisplay, [this](const engine::AdEvent& e) { OnAdDidFailToDisplay(e); }),
  };
}

void TapdaqManager::OnDisable() {
  for (auto id : subscriptions_) AdService::Unsubscribe(id);
  subscriptions_.clear();
}

// --- start-up

void TapdaqManager::InitTapdaq(AdAvailableDelegate availableDelegate, TapdaqReadyDelegate readyDelegate) {
  Log::Info("AX >> Initialize Tapdaq");
  NotifyAdAvailable = std::move(availableDelegate);
  NotifyTapdaqReady = std::move(readyDelegate);
  AdService::Start(engine::AdConsent::Undetermined, engine::AdConsent::Undetermined,
                   engine::AdConsent::Undetermined, std::nullopt, false);
}

void TapdaqManager::ConfigLoaded() {
  Log::Info("AX >> Tapdaq Initialized");
  NotifyTapdaqReady.Invoke();
}

// --- loading

void TapdaqManager::LoadAd(AdTypes AdType) {
  switch (AdType) {
    case AdTypes::Video:
      if (!IsVideoAdLoaded) LoadVideo();
      break;
    case AdTypes::Rewarded:
      if (!IsRewardedAdLoaded) LoadRewardedVideo();
      break;
    case AdTypes::Interstitial:
      if (!IsInterstitialAdLoaded) LoadInterstitial();
      break;
    default:
      break;
  }
}

void TapdaqManager::LoadKind(const char* requestLine, const char* readyLine, bool flag, AdKind kind,
                             const std::string& tag) {
  Log::Info(requestLine);
  if (flag) {
    Log::Info(readyLine);
    return;
  }
  // The flag changes when the service answers, not here.
  AdService::Load(kind, tag);
}

void TapdaqManager::LoadInterstitial() {
  LoadKind("AX >> LoadInterstitial", "Interstitial Ad is Ready. Call Show", IsInterstitialAdLoaded,
           AdKind::Interstitial, interstitialTag);
}

void TapdaqManager::LoadVideo() {
  LoadKind("AX >> LoadVideo", "Video Ad is Ready. Call Show", IsVideoAdLoaded, AdKind::Video, videoTag);
}

void TapdaqManager::LoadRewardedVideo() {
  LoadKind("AX >> LoadRewardedVideo", "Rewarded Ad is Ready. Call Show", IsRewardedAdLoaded, AdKind::Rewarded,
           rewardeVideoTag);
}

void TapdaqManager::OnAdAvailable(const engine::AdEvent& e) {
  Log::Info("AX >> On Ad Available: AdType=" + e.adType + ", Tag:" + e.tag);
  if (e.adType == kNativeAd && (e.tag == CrossPromotionTagOverall || e.tag == CrossPromotionTagCategory)) return;
  // The tag plays no part for the three kinds the game loads.
  if (e.adType == kVideoAd) IsVideoAdLoaded = true;
  else if (e.adType == kRewardAd) IsRewardedAdLoaded = true;
  else if (e.adType == kInterstitialAd) IsInterstitialAdLoaded = true;
}

void TapdaqManager::OnAdNotAvailable(const engine::AdEvent& e) {
  Log::Info("AX >> On Ad Not Available: " + e.tag + "[" + e.adType + "]");
  if (e.adType == kNativeAd && (e.tag == CrossPromotionTagCategory || e.tag == CrossPromotionTagOverall)) return;
  // Each failure moves one kind down and never asks again for the kind that failed.
  if (e.adType == kVideoAd) {
    IsVideoAdLoaded = false;
    if (!IsInterstitialAdLoaded) LoadInterstitial();
  } else if (e.adType == kRewardAd) {
    IsRewardedAdLoaded = false;
    if (!IsVideoAdLoaded) LoadVideo();
  } else if (e.adType == kInterstitialAd) {
    IsInterstitialAdLoaded = false;
  }
}

// --- display events

void TapdaqManager::OnAdWillDisplay(const engine::AdEvent&) { Log::Info("AX >> On Ad Will Display"); }

void TapdaqManager::OnAdDidDisplay(const engine::AdEvent& e) {
  Log::Info("AX >> On Ad Did Display : " + e.adType);
  if (e.adType == kVideoAd) IsVideoAdLoaded = false;
  else if (e.adType == kRewardAd) IsRewardedAdLoaded = false;
  else if (e.adType == kInterstitialAd) IsInterstitialAdLoaded = false;
}

void TapdaqManager::OnAdError(const engine::AdEvent& e) { Log::Error("AX >> On Ad Error: " + e.message); }

void TapdaqManager::OnAdClicked(const engine::AdEvent&) { Log::Info("AX >> On Ad Clicked"); }

void TapdaqManager::OnAdClosed(const engine::AdEvent&) {
  // The only resume after an advert that reached the screen, whatever the time scale was before the show.
  ResumeSimulation();
}

void TapdaqManager::OnAdDidFailToDisplay(const engine::AdEvent&) {
  // The advert never reached the screen, so no close will follow: resume now rather than stay paused.
  // The error event that comes with it is logged by OnAdError.
  ResumeSimulation();
}

void TapdaqManager::OnRewardVideoValidated(const engine::AdReward& videoReward) {
  Log::Info("AX >> OnRewardVideoValidated");
  // Every confirmation grants; the record is handed on unread.
  NotifyReward.Invoke(videoReward);
}

void TapdaqManager::ResumeSimulation() { engine::Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED)); }

// --- showing

bool TapdaqManager::IsRewardedAdReady() {
  Log::Info(std::string("AX >> isRewardedAdready : ") + TrueFalse(IsRewardedAdLoaded));
  return IsRewardedAdLoaded;
}

void TapdaqManager::ShowInterstitial() {
  Log::Info(std::string("AX >> ShowInterstitial: ") + TrueFalse(IsInterstitialAdLoaded));
  engine::Time::SetTimeScale(0);
  if (IsInterstitialAdLoaded) AdService::Show(AdKind::Interstitial, interstitialTag);
  else ResumeSimulation();  // nothing goes on screen, so no close would ever resume play
  IsInterstitialAdLoaded = false;
}

void TapdaqManager::ShowVideo() {
  Log::Info(std::string("AX >> ShowVideo: ") + TrueFalse(IsVideoAdLoaded));
  engine::Time::SetTimeScale(0);
  if (IsVideoAdLoaded) AdService::Show(AdKind::Video, videoTag);
  else ResumeSimulation();  // nothing goes on screen, so no close would ever resume play
  IsVideoAdLoaded = false;
}

void TapdaqManager::ShowRewardedVideo(RewardUserDelegate _delegate) {
  Log::Info(std::string("AX >> ShowRewardedVideo: ") + TrueFalse(IsRewardedAdLoaded));
  engine::Time::SetTimeScale(0);
  // Registered before anything is shown, and kept until the next rewarded show replaces it.
  NotifyReward = std::move(_delegate);
  if (IsRewardedAdLoaded) {
    AdService::Show(AdKind::Rewarded, rewardeVideoTag, std::nullopt);
  } else {
    Log::Info("AX >> Rewarded Video With Tag:" + rewardeVideoTag + " Not Ready");
    ResumeSimulation();  // nothing goes on screen, so no close would ever resume play
  }
  IsRewardedAdLoaded = false;
}

}  // namespace game
