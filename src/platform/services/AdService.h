// AdService: our simulated advert mediation service, standing in for a mobile mediation SDK.
//
// It keeps what a mediation SDK keeps: whether it has been started (with the three consent statuses),
// which adverts are loaded per kind and placement tag, the load requests still waiting for an answer,
// and the one advert on screen. Everything it has to say comes back as events, and events are never
// delivered inside the call that caused them: they go into one queue and Tick(realDt), called once per
// frame on the main thread, hands them out in the order they were queued. Loads finish in the order of
// their due time (request order breaks ties), so a seeded run always hears the same story.
//
// Fill: in mode `always` every load fills after the latency, in `never` none does, in `random` each
// request draws once, when it is made, from the service's own seeded stream against its kind's fill rate.
// The mode comes from the MORVATH_ADS environment variable ("always", "never", "random"; default random)
// and can be changed at run time; a change applies to requests made afterwards.
//
// A shown advert is a real full-screen interface (AdvertScreen) in the persistent scene: "Advertisement",
// its kind, a countdown in real seconds and a close button. Watching it to the end (or letting the
// countdown run out) validates a rewarded advert's reward and then closes it; closing early only closes
// it. A show that cannot be displayed sends the display-failure event followed by an error event.
//
// Threads: requests, subscriptions and Tick may be called from any thread (one mutex guards the state;
// no handler runs while it is held), but handlers only ever run inside Tick, which the frame loop calls
// on the main thread. The advert on screen (Show, WatchToEnd, CloseEarly, FailDisplay, Click) belongs to
// the main thread because it builds and removes interface objects.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The service's three-valued status for each consent question.
enum class AdConsent { False, True, Undetermined };

enum class AdMode { Always, Never, Random };

enum class AdKind { Interstitial, Video, Rewarded, Native };

// The kind as the service writes it in its events: "INTERSTITIAL", "VIDEO", "REWARD_AD", "NATIVE_AD".
std::string_view AdKindText(AdKind kind);
// A name for people: "Interstitial", "Video", "Rewarded video", "Native".
std::string_view AdKindDisplayName(AdKind kind);
// "always", "never", "random".
std::string_view AdModeName(AdMode mode);
// Parses a mode name (case-insensitive); empty for anything else.
std::optional<AdMode> ParseAdMode(std::string_view text);

enum class AdErrorCode {
  None,
  NotStarted,      // a request before Start
  BadRequest,      // an empty placement tag, a kind the request cannot take
  NoFill,          // the network had no advert for this request
  NotLoaded,       // a show for a kind and tag with nothing loaded
  AlreadyShowing,  // a show while another advert is on screen
  DisplayFailed,   // the advert could not be put on screen
};

struct AdError {
  AdErrorCode code = AdErrorCode::None;
  std::string message;
};

// The record of every advert event except the reward and the configuration events.
struct AdEvent {
  std::string adType;   // AdKindText of the kind
  std::string message;
  std::string tag;      // placement tag of the request or show
  AdError error;
};

// The reward record of a rewarded advert watched to the end.
struct AdReward {
  std::string eventId;
  std::string rewardName;
  int rewardAmount = 0;
  std::string location;
  std::string tag;
  bool isValid = false;
  std::string rawData;
};

enum class AdEventType {
  ConfigLoaded,
  AdAvailable,
  AdNotAvailable,
  AdWillDisplay,
  AdDidDisplay,
  AdDidFailToDisplay,
  AdClicked,
  AdClosed,
  AdError,
  RewardValidated,
};
std::string_view AdEventTypeName(AdEventType type);

struct AdConsentStatus {
  AdConsent userSubjectToGdpr = AdConsent::Undetermined;
  AdConsent consentGiven = AdConsent::Undetermined;
  AdConsent ageRestrictedUser = AdConsent::Undetermined;
};

struct AdLoadRequest {
  AdKind kind;
  std::string tag;
  bool operator==(const AdLoadRequest&) const = default;
};

class AdService {
 public:
  static constexpr const char* kModeVariable = "MORVATH_ADS";
  static constexpr float kDefaultLatency = 0.3f;        // real seconds from a load request to its answer
  static constexpr float kConfigLatency = 0.1f;         // real seconds from Start to configuration loaded
  static constexpr float kVideoLength = 5.0f;           // real seconds of a video or rewarded video
  static constexpr float kInterstitialLength = 3.0f;    // real seconds of an interstitial
  static constexpr float kDefaultRewardedFill = 0.7f;
  static constexpr float kDefaultVideoFill = 0.8f;
  static constexpr float kDefaultInterstitialFill = 0.9f;
  static constexpr float kDefaultNativeFill = 0.5f;

  using SubscriptionId = unsigned long;
  using EventHandler = std::function<void(const AdEvent&)>;
  using RewardHandler = std::function<void(const AdReward&)>;
  using ConfigHandler = std::function<void()>;

  // --- subscriptions: handlers of one event run in the order they subscribed. A handler removed while
  // an event is being delivered is not called for it; one added then hears the next event.
  static SubscriptionId OnConfigLoaded(ConfigHandler handler);
  // Any event type except ConfigLoaded and RewardValidated (those have their own signatures).
  static SubscriptionId On(AdEventType type, EventHandler handler);
  static SubscriptionId OnRewardValidated(RewardHandler handler);
  // False (and a warning) for an id that is not subscribed.
  static bool Unsubscribe(SubscriptionId id);
  static size_t SubscriberCount(AdEventType type);

  // --- start-up: the configuration-loaded event follows after kConfigLatency. Starting again is allowed
  // (it happens when a start-up object is created twice): the statuses are replaced and the
  // configuration is reported again; loaded adverts stay.
  static void Start(AdConsent userSubjectToGdpr, AdConsent consentGiven, AdConsent ageRestrictedUser,
                    std::optional<std::string> userId = std::nullopt, bool forwardUserId = false);
  static bool started();
  static bool configured();
  static AdConsentStatus consent();
  static std::optional<std::string> userId();
  static bool forwardUserId();

  // --- loading. Answers with AdAvailable or AdNotAvailable for the kind and tag after the latency.
  // A kind and tag already loaded answers AdAvailable at the next Tick without a new draw; one whose
  // request is still waiting is not asked twice (the waiting answer serves both).
  static void Load(AdKind kind, std::string_view tag);
  static bool IsLoaded(AdKind kind, std::string_view tag);
  static size_t PendingLoadCount();
  // Every Load call since the last Reset, in order (tests and the driver read it).
  static std::vector<AdLoadRequest> LoadRequests();

  // --- showing (main thread). Consumes the loaded advert of the kind and tag and puts it on screen:
  // AdWillDisplay, then AdDidDisplay. Native adverts are drawn by the game, never shown here.
  static void Show(AdKind kind, std::string_view tag, const std::optional<std::string>& hashedUserId = std::nullopt);
  static std::vector<AdLoadRequest> ShowRequests();
  static bool IsShowing();
  static std::optional<AdKind> ShowingKind();
  static std::string ShowingTag();
  // Real seconds left on the showing advert's countdown (0 when none is showing).
  static float ShowingTimeLeft();
  // Each answers whether an advert was showing (a warning otherwise).
  // Finishes it: a rewarded advert sends RewardValidated then AdClosed; the others AdClosed.
  static bool WatchToEnd();
  // Closes it without a reward: AdClosed.
  static bool CloseEarly();
  // Takes it off screen as a failed display: AdDidFailToDisplay then AdError.
  static bool FailDisplay();
  // The viewer taps the advert: AdClicked; it stays on screen.
  static bool Click();

  // --- simulation settings
  static void SetMode(AdMode mode);
  static AdMode mode();
  // The mode named by MORVATH_ADS; random when it is unset, and (with an error naming the value) when
  // it names no mode.
  static AdMode ModeFromEnvironment();
  // A rate outside 0..1 is reported and clamped.
  static void SetFillRate(AdKind kind, float rate);
  static float FillRate(AdKind kind);
  // Restarts the fill stream. Without it the stream is seeded from engine::Random's current seed at its
  // first draw after a Reset.
  static void SetSeed(uint32_t seed);
  // Real seconds from a load request to its answer; a negative value is reported and taken as 0.
  static void SetLatency(float seconds);
  static float Latency();
  // Test mode: every show that would display fails to display instead.
  static void SetDisplayFailure(bool fail);
  static bool DisplayFailure();

  // --- the per-frame step (main thread): advances the service clock by realDt real seconds, answers the
  // loads now due, runs the showing advert's countdown, then delivers every queued event in order. Events
  // queued by the handlers themselves wait for the next Tick.
  static void Tick(float realDt);
  static size_t QueuedEventCount();
  // Forgets everything: not started, nothing loaded or queued, no subscribers, no advert on screen, the
  // settings back to their defaults (mode from the environment). Engine::Reset calls it too.
  static void Reset();
};

}  // namespace engine
