// AdService: the simulated mediation service's state, its fill simulation and its event queue.
//
// [SECTION] names and parsing
// [SECTION] state
// [SECTION] subscriptions
// [SECTION] start-up and loading
// [SECTION] the advert on screen
// [SECTION] settings
// [SECTION] the per-frame step
#include "platform/services/AdService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Ref.h"
#include "platform/services/AdvertScreen.h"

namespace engine {

// [SECTION] names and parsing

std::string_view AdKindText(AdKind kind) {
  // These strings go into every event built by Queue and into the error texts, so changing one
  // changes what subscribers receive.
  switch (kind) {
    case AdKind::Interstitial: return "INTERSTITIAL";
    case AdKind::Video: return "VIDEO";
    case AdKind::Rewarded: return "REWARD_AD";
    case AdKind::Native: return "NATIVE_AD";
  }
  return "UNKNOWN";
}

std::string_view AdKindDisplayName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "Interstitial";
    case AdKind::Video: return "Video";
    case AdKind::Rewarded: return "Rewarded video";
    case AdKind::Native: return "Native";
  }
  return "Unknown";
}

// ParseAdMode compares lowered input with these names, so they must stay in lower case.
std::string_view AdModeName(AdMode mode) {
  switch (mode) {
    case AdMode::Always: return "always";
    case AdMode::Never: return "never";
    case AdMode::Random: return "random";
  }
  return "random";
}

// Accepts the names in any letter case, so "ALWAYS" gives Always. Nothing is trimmed: a name with
// a space around it gives no mode.
std::optional<AdMode> ParseAdMode(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (AdMode m : {AdMode::Always, AdMode::Never, AdMode::Random})
    if (lower == AdModeName(m)) return m;
  return std::nullopt;
}

std::string_view AdEventTypeName(AdEventType type) {
  switch (type) {
    case AdEventType::ConfigLoaded: return "ConfigLoaded";
    case AdEventType::AdAvailable: return "AdAvailable";
    case AdEventType::AdNotAvailable: return "AdNotAvailable";
    case AdEventType::AdWillDisplay: return "AdWillDisplay";
    case AdEventType::AdDidDisplay: return "AdDidDisplay";
    case AdEventType::AdDidFailToDisplay: return "AdDidFailToDisplay";
    case AdEventType::AdClicked: return "AdClicked";
    case AdEventType::AdClosed: return "AdClosed";
    case AdEventType::AdError: return "AdError";
    case AdEventType::RewardValidated: return "RewardValidated";
  }
  return "Unknown";
}

// [SECTION] state

namespace {

// One record serves every event type. Tick reads the reward for RewardValidated, the event for the
// ordinary types, and neither for ConfigLoaded.
struct QueuedEvent {
  AdEventType type;
  AdEvent event;
  AdReward reward;
};

// Only the handler slot that matches the type is filled by the subscribing methods; Tick picks the
// slot by the event's type.
struct Subscription {
  AdService::SubscriptionId id;
  AdEventType type;
  AdService::EventHandler onEvent;
  AdService::RewardHandler onReward;
  AdService::ConfigHandler onConfig;
};

// A load in flight. Its outcome is already decided in `fills`, `due` is a time on the service
// clock, and `seq` keeps request order between loads due at the same moment.
struct PendingLoad {
  AdKind kind;
  std::string tag;
  double due;
  unsigned long seq;
  bool fills;
};

struct Showing {
  AdKind kind;
  std::string tag;
  float timeLeft;
};

// All of the service's data, reached through S() with Mutex() held. Times in it are measured on
// `clock`, which only Tick moves forward.
struct State {
  // settings
  AdMode mode = AdMode::Random;
  std::map<AdKind, float> fillRate;
  float latency = AdService::kDefaultLatency;
  bool displayFailure = false;
  RandomStream stream{Random::kDefaultSeed};
  // False until the stream has a seed; DrawFill then seeds it on first use, unless SetSeed came
  // earlier.
  bool streamSeeded = false;
  // service
  bool started = false;
  bool configured = false;
  // Set only while a configuration is on its way; Tick clears it on arrival.
  std::optional<double> configDue;
  AdConsentStatus consent;
  std::optional<std::string> userId;
  bool forwardUserId = false;
  double clock = 0;
  // A missing entry and a false one both mean that nothing is loaded.
  std::map<std::pair<AdKind, std::string>, bool> loaded;
  std::vector<PendingLoad> pending;
  unsigned long loadSeq = 0;
  std::vector<AdLoadRequest> loadRequests;
  std::vector<AdLoadRequest> showRequests;
  unsigned long rewardSeq = 0;
  // events
  std::vector<QueuedEvent> queue;
  std::vector<Subscription> subscriptions;
  // Ids begin at 1, which leaves 0 free as the answer of a refused On call.
  AdService::SubscriptionId nextSubscription = 1;
  // the advert on screen (main thread only)
  std::optional<Showing> showing;
  Ref<AdvertScreen> screen;

  State() { ApplyDefaults(); }
  // Shared by the constructor and Reset. Reset calls it with the mutex held, so nothing in here
  // may lock the mutex, ModeFromEnvironment included.
  void ApplyDefaults() {
    mode = AdService::ModeFromEnvironment();
    fillRate = {{AdKind::Rewarded, AdService::kDefaultRewardedFill},
                {AdKind::Video, AdService::kDefaultVideoFill},
                {AdKind::Interstitial, AdService::kDefaultInterstitialFill},
                {AdKind::Native, AdService::kDefaultNativeFill}};
    latency = AdService::kDefaultLatency;
    displayFailure = false;
    streamSeeded = false;
  }
};

// The mutex is not recursive: code that holds it must not call a public AdService method that
// locks it again. As a local static it exists from its first use, whatever the order in which
// other globals are initialised.
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}

State& S() {
  static State state;
  return state;
}

// The engine's reset clears the service with everything else.
const bool kResetHookInstalled = [] {
  Engine::AddResetHook([] { AdService::Reset(); });
  return true;
}();

// Callers hold the mutex.
void Queue(AdEventType type, AdKind kind, std::string_view tag, std::string message = {},
           AdError error = {}) {
  // Nothing is called here. The event waits for Tick, which is why it can be queued under the
  // lock, and the tag is copied because the caller's view may not live that long.
  S().queue.push_back({type, AdEvent{std::string(AdKindText(kind)), std::move(message), std::string(tag),
                                     std::move(error)},
                       {}});
}

// A show that cannot be displayed: the display-failure event, then the error.
void QueueDisplayFailure(AdKind kind, std::string_view tag, AdErrorCode code, const std::string& why) {
  AdError error{code, why};
  Queue(AdEventType::AdDidFailToDisplay, kind, tag, why, error);
  Queue(AdEventType::AdError, kind, tag, why, error);
}

// Decides whether a load succeeds. Always and Never use up no random number, so switching to them
// does not advance the stream. In Random mode a draw of 0.5 fills at a rate of 0.8 but not at 0.5,
// as the comparison is strict.
bool DrawFill(State& s, AdKind kind) {
  switch (s.mode) {
    case AdMode::Always: return true;
    case AdMode::Never: return false;
    case AdMode::Random:
      if (!s.streamSeeded) {
        s.stream.Seed(Random::CurrentSeed());
        s.streamSeeded = true;
      }
      return s.stream.Value01() < s.fillRate[kind];
  }
  return false;
}

std::string Describe(AdKind kind, std::string_view tag) {
  return std::string(AdKindText(kind)) + " advert for tag '" + std::string(tag) + "'";
}

}  // namespace

// [SECTION] subscriptions

AdService::SubscriptionId AdService::OnConfigLoaded(ConfigHandler handler) {
  std::lock_guard lock(Mutex());
  State& s = S();
  // The id is stored and then raised under the same lock, so two threads subscribing at once
  // cannot get the same one.
  s.subscriptions.push_back({s.nextSubscription, AdEventType::ConfigLoaded, {}, {}, std::move(handler)});
  return s.nextSubscription++;
}

AdService::SubscriptionId AdService::On(AdEventType type, EventHandler handler) {
  // Tick hands these two types to the other handler slots, so a handler stored here for them would
  // not be called.
  if (type == AdEventType::ConfigLoaded || type == AdEventType::RewardValidated) {
    Log::Error("AdService::On: " + std::string(AdEventTypeName(type)) +
               " has its own subscription (OnConfigLoaded / OnRewardValidated); nothing subscribed");
    return 0;
  }
  std::lock_guard lock(Mutex());
  State& s = S();
  s.subscriptions.push_back({s.nextSubscription, type, std::move(handler), {}, {}});
  return s.nextSubscription++;
}

AdService::SubscriptionId AdService::OnRewardValidated(RewardHandler handler) {
  std::lock_guard lock(Mutex());
  State& s = S();
  s.subscriptions.push_back({s.nextSubscription, AdEventType::RewardValidated, {}, std::move(handler), {}});
  return s.nextSubscription++;
}

bool AdService::Unsubscribe(SubscriptionId id) {
  {
    std::lock_guard lock(Mutex());
    auto& subs = S().subscriptions;
    auto it = std::find_if(subs.begin(), subs.end(), [id](const Subscription& x) { return x.id == id; });
    if (it != subs.end()) {
      subs.erase(it);
      return true;
    }
  }
  // Reported only after the block above has released the mutex, so logging does not run under it.
  Log::Warning("AdService::Unsubscribe: no subscription " + std::to_string(id));
  return false;
}

size_t AdService::SubscriberCount(AdEventType type) {
  std::lock_guard lock(Mutex());
  const auto& subs = S().subscriptions;
  return static_cast<size_t>(
      std::count_if(subs.begin(), subs.end(), [type](const Subscription& x) { return x.type == type; }));
}

// [SECTION] start-up and loading

void AdService::Start(AdConsent userSubjectToGdpr, AdConsent consentGiven, AdConsent ageRestrictedUser,
                      std::optional<std::string> userId, bool forwardUserId) {
  std::lock_guard lock(Mutex());
  State& s = S();
  // A repeated call replaces the consent and user data and schedules another ConfigLoaded, while
  // `configured` keeps its value. Loads are accepted from here on; they do not wait for the
  // configuration.
  s.started = true;
  s.consent = {userSubjectToGdpr, consentGiven, ageRestrictedUser};
  s.userId = std::move(userId);
  s.forwardUserId = forwardUserId;
  s.configDue = s.clock + kConfigLatency;
}

bool AdService::started() {
  std::lock_guard lock(Mutex());
  return S().started;
}
bool AdService::configured() {
  std::lock_guard lock(Mutex());
  return S().configured;
}
AdConsentStatus AdService::consent() {
  std::lock_guard lock(Mutex());
  return S().consent;
}
std::optional<std::string> AdService::userId() {
  std::lock_guard lock(Mutex());
  return S().userId;
}
bool AdService::forwardUserId() {
  std::lock_guard lock(Mutex());
  return S().forwardUserId;
}

void AdService::Load(AdKind kind, std::string_view tag) {
  std::lock_guard lock(Mutex());
  State& s = S();
  // Recorded before any check, so the list also holds requests that are refused or already served.
  s.loadRequests.push_back({kind, std::string(tag)});
  if (!s.started) {
    Queue(AdEventType::AdNotAvailable, kind, tag, "the advert service has not been started",
          {AdErrorCode::NotStarted, "cannot load a " + Describe(kind, tag) + ": the service has not been started"});
    return;
  }
  if (tag.empty()) {
    Queue(AdEventType::AdNotAvailable, kind, tag, "a placement tag is needed",
          {AdErrorCode::BadRequest, "cannot load a " + std::string(AdKindText(kind)) + " advert without a placement tag"});
    return;
  }
  auto key = std::make_pair(kind, std::string(tag));
  // The look-up adds a false entry for a new key, which IsLoaded reads the same as none.
  if (s.loaded[key]) {
    Queue(AdEventType::AdAvailable, kind, tag, "already loaded");
    return;
  }
  // A request for an advert already in flight joins it without an event of its own: the one result
  // answers both, and no second random number is drawn.
  for (const PendingLoad& p : s.pending)
    if (p.kind == kind && p.tag == tag) return;
  // The outcome is drawn at request time, so a later change of mode or fill rate does not touch
  // loads in flight. With the clock at 10 and a latency of 0.5 the result is due at 10.5.
  bool fills = DrawFill(s, kind);
  s.pending.push_back({kind, std::string(tag), s.clock + s.latency, s.loadSeq++, fills});
}

bool AdService::IsLoaded(AdKind kind, std::string_view tag) {
  std::lock_guard lock(Mutex());
  // Uses find rather than the index operator, so that asking does not add an entry.
  auto it = S().loaded.find({kind, std::string(tag)});
  return it != S().loaded.end() && it->second;
}

size_t AdService::PendingLoadCount() {
  std::lock_guard lock(Mutex());
  return S().pending.size();
}

std::vector<AdLoadRequest> AdService::LoadRequests() {
  std::lock_guard lock(Mutex());
  return S().loadRequests;
}

// [SECTION] the advert on screen

void AdService::Show(AdKind kind, std::string_view tag, const std::optional<std::string>& /*hashedUserId*/) {
  // A unique_lock, because the mutex has to be released while the screen is built and taken again
  // afterwards.
  std::unique_lock lock(Mutex());
  State& s = S();
  s.showRequests.push_back({kind, std::string(tag)});
  if (!s.started) {
    QueueDisplayFailure(kind, tag, AdErrorCode::NotStarted,
                        "cannot show a " + Describe(kind, tag) + ": the service has not been started");
    return;
  }
  if (kind == AdKind::Native) {
    QueueDisplayFailure(kind, tag, AdErrorCode::BadRequest,
                        "native adverts are drawn by the game; the service does not show them");
    return;
  }
  if (s.showing) {
    // Not a display failure of this advert's own: the one on screen stays, and its close resumes play.
    Queue(AdEventType::AdError, kind, tag, "another advert is already showing",
          {AdErrorCode::AlreadyShowing, "cannot show a " + Describe(kind, tag) + " while a " +
                                            std::string(AdKindText(s.showing->kind)) + " advert is showing"});
    return;
  }
  auto key = std::make_pair(kind, std::string(tag));
  if (!s.loaded[key]) {
    QueueDisplayFailure(kind, tag, AdErrorCode::NotLoaded, "cannot show a " + Describe(kind, tag) + ": none is loaded");
    return;
  }
  // The loaded advert is used up before the failure test, so a show that fails to display also
  // needs a new Load before the next try.
  s.loaded[key] = false;
  if (s.displayFailure) {
    QueueDisplayFailure(kind, tag, AdErrorCode::DisplayFailed, "the " + Describe(kind, tag) + " failed to display");
    return;
  }
  // Video and rewarded adverts share one length, as native ones were turned away above.
  float length = kind == AdKind::Interstitial ? kInterstitialLength : kVideoLength;
  // Set before the lock is released, so a second Show made while the screen is being built is
  // answered with AlreadyShowing.
  s.showing = Showing{kind, std::string(tag), length};
  Queue(AdEventType::AdWillDisplay, kind, tag);
  Queue(AdEventType::AdDidDisplay, kind, tag);
  lock.unlock();
  // Built outside the lock: creating objects runs no service code, but a scene builder might.
  AdvertScreen* screen = AdvertScreen::Create(
      AdKindDisplayName(kind), length, [] { AdService::CloseEarly(); }, [] { AdService::Click(); });
  lock.lock();
  s.screen = screen;
}

std::vector<AdLoadRequest> AdService::ShowRequests() {
  std::lock_guard lock(Mutex());
  return S().showRequests;
}

bool AdService::IsShowing() {
  std::lock_guard lock(Mutex());
  return S().showing.has_value();
}

std::optional<AdKind> AdService::ShowingKind() {
  std::lock_guard lock(Mutex());
  if (!S().showing) return std::nullopt;
  return S().showing->kind;
}

std::string AdService::ShowingTag() {
  std::lock_guard lock(Mutex());
  return S().showing ? S().showing->tag : std::string();
}

float AdService::ShowingTimeLeft() {
  std::lock_guard lock(Mutex());
  return S().showing ? std::max(0.0f, S().showing->timeLeft) : 0.0f;
}

namespace {

// The three ways an advert leaves the screen; EndShowing turns each into its own events.
enum class Ending { Watched, ClosedEarly, Failed };

// Takes the showing advert off screen and queues what its ending says. Callers hold the mutex.
Ref<AdvertScreen> EndShowing(State& s, Ending ending) {
  // Copied first, because the reset below destroys the kind and tag that the events still need.
  // The caller must have checked that an advert is showing.
  Showing shown = *s.showing;
  s.showing.reset();
  switch (ending) {
    case Ending::Watched:
      // Only a rewarded advert watched to the end earns a reward; closing it early yields just
      // AdClosed. The reward is queued ahead of AdClosed, so its handlers run first.
      if (shown.kind == AdKind::Rewarded) {
        AdReward reward;
        // The counter is raised before use, so the first reward after a Reset is "reward-1".
        reward.eventId = "reward-" + std::to_string(++s.rewardSeq);
        reward.rewardName = "Reward";
        reward.rewardAmount = 1;
        reward.location = "rewarded-video";
        reward.tag = shown.tag;
        reward.isValid = true;
        reward.rawData = "{\"eventId\":\"" + reward.eventId + "\",\"tag\":\"" + shown.tag +
                         "\",\"reward\":\"Reward\",\"amount\":1}";
        s.queue.push_back({AdEventType::RewardValidated, {}, std::move(reward)});
      }
      Queue(AdEventType::AdClosed, shown.kind, shown.tag, "watched to the end");
      break;
    case Ending::ClosedEarly:
      Queue(AdEventType::AdClosed, shown.kind, shown.tag, "closed before the end");
      break;
    case Ending::Failed:
      // This ending queues the failure pair and no AdClosed, so a subscriber waiting for the
      // advert to go must listen for both outcomes.
      QueueDisplayFailure(shown.kind, shown.tag, AdErrorCode::DisplayFailed,
                          "the " + Describe(shown.kind, shown.tag) + " failed to display");
      break;
  }
  // Empties the stored reference and hands the screen to the caller, who dismisses it once the
  // mutex is free.
  return std::exchange(s.screen, Ref<AdvertScreen>());
}

// Common path of the three public endings. With no advert showing it changes nothing, warns under
// the given operation name and returns false.
bool Finish(Ending ending, const char* operation) {
  bool wasShowing = false;
  Ref<AdvertScreen> screen;
  {
    std::lock_guard lock(Mutex());
    State& s = S();
    if (s.showing) {
      wasShowing = true;
      screen = EndShowing(s, ending);
    }
  }
  if (!wasShowing) {
    Log::Warning(std::string("AdService::") + operation + ": no advert is showing");
    return false;
  }
  // Done without the lock: the screen's callbacks lead to CloseEarly and Click, which take the
  // same mutex and would deadlock if one ran while it was held. The screen may already be gone,
  // hence the test.
  if (AdvertScreen* sc = screen.Get()) sc->Dismiss();
  return true;
}

}  // namespace

bool AdService::WatchToEnd() { return Finish(Ending::Watched, "WatchToEnd"); }
bool AdService::CloseEarly() { return Finish(Ending::ClosedEarly, "CloseEarly"); }
bool AdService::FailDisplay() { return Finish(Ending::Failed, "FailDisplay"); }

bool AdService::Click() {
  {
    std::lock_guard lock(Mutex());
    State& s = S();
    if (s.showing) {
      // A click leaves the advert on screen and its countdown running; each further click queues
      // another event.
      Queue(AdEventType::AdClicked, s.showing->kind, s.showing->tag);
      return true;
    }
  }
  Log::Warning("AdService::Click: no advert is showing");
  return false;
}

// [SECTION] settings

void AdService::SetMode(AdMode mode) {
  std::lock_guard lock(Mutex());
  // Applies to loads requested from now on; those pending keep the outcome they drew.
  S().mode = mode;
}

AdMode AdService::mode() {
  std::lock_guard lock(Mutex());
  return S().mode;
}

AdMode AdService::ModeFromEnvironment() {
  const char* value = std::getenv(kModeVariable);
  // A variable that is set but empty counts as unset and gives no error.
  if (!value || !*value) return AdMode::Random;
  if (auto m = ParseAdMode(value)) return *m;
  Log::Error(std::string(kModeVariable) + "='" + value + "' is not an advert mode (always, never, random); using random");
  return AdMode::Random;
}

void AdService::SetFillRate(AdKind kind, float rate) {
  // The negated range test also catches NaN, which fails both comparisons.
  if (!(rate >= 0.0f && rate <= 1.0f)) {
    Log::Error("AdService::SetFillRate: the fill rate of " + std::string(AdKindText(kind)) + " must lie in 0..1, got " +
               std::to_string(rate) + "; clamped");
    // NaN is handled apart because clamp would pass it through; otherwise 1.5 becomes 1 and -0.2
    // becomes 0.
    rate = std::isnan(rate) ? 0.0f : std::clamp(rate, 0.0f, 1.0f);
  }
  std::lock_guard lock(Mutex());
  S().fillRate[kind] = rate;
}

float AdService::FillRate(AdKind kind) {
  std::lock_guard lock(Mutex());
  return S().fillRate[kind];
}

void AdService::SetSeed(uint32_t seed) {
  std::lock_guard lock(Mutex());
  S().stream.Seed(seed);
  // Marks the stream as seeded so that the first draw does not replace this seed with the
  // engine's. It holds until Reset.
  S().streamSeeded = true;
}

void AdService::SetLatency(float seconds) {
  // NaN ends up as 0 here as well. Loads already pending keep the due time they were given.
  if (!(seconds >= 0.0f)) {
    Log::Error("AdService::SetLatency: a latency must not be negative, got " + std::to_string(seconds) + "; using 0");
    seconds = 0.0f;
  }
  std::lock_guard lock(Mutex());
  S().latency = seconds;
}

float AdService::Latency() {
  std::lock_guard lock(Mutex());
  return S().latency;
}

void AdService::SetDisplayFailure(bool fail) {
  std::lock_guard lock(Mutex());
  S().displayFailure = fail;
}

bool AdService::DisplayFailure() {
  std::lock_guard lock(Mutex());
  return S().displayFailure;
}

// [SECTION] the per-frame step

void AdService::Tick(float realDt) {
  if (!(realDt >= 0.0f)) realDt = 0.0f;  // negative or NaN: time does not run backwards
  // Tick works in three stages: it updates the state and collects the work under the lock, then
  // touches the screens, then calls the handlers, the last two with the mutex free. These locals
  // carry the work from one stage to the next.
  std::vector<QueuedEvent> events;
  Ref<AdvertScreen> finished;
  Ref<AdvertScreen> counting;
  float timeLeft = 0;
  {
    std::lock_guard lock(Mutex());
    State& s = S();
    s.clock += realDt;
    // The small tolerance makes up for rounding in the summed frame times: a clock of 0.4999999995
    // already reaches a due time of 0.5.
    if (s.configDue && s.clock + 1e-9 >= *s.configDue) {
      s.configDue.reset();
      s.configured = true;
      s.queue.push_back({AdEventType::ConfigLoaded, {}, {}});
    }
    std::vector<PendingLoad> due;
    for (auto it = s.pending.begin(); it != s.pending.end();) {
      if (s.clock + 1e-9 >= it->due) {
        due.push_back(std::move(*it));
        // erase returns the element after the removed one, so the iterator moves on only in the
        // other branch.
        it = s.pending.erase(it);
      } else {
        ++it;
      }
    }
    // Pending order is not due order once the latency changes: a load made at 0 with latency 2 and
    // a second one with latency 1 are both due in a tick reaching 3, and the second must be
    // reported first.
    std::stable_sort(due.begin(), due.end(), [](const PendingLoad& a, const PendingLoad& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (const PendingLoad& p : due) {
      if (p.fills) {
        // The flag is set before the event goes out, so a handler of AdAvailable can show the
        // advert at once.
        s.loaded[{p.kind, p.tag}] = true;
        Queue(AdEventType::AdAvailable, p.kind, p.tag, "loaded");
      } else {
        Queue(AdEventType::AdNotAvailable, p.kind, p.tag, "no fill",
              {AdErrorCode::NoFill, "no " + Describe(p.kind, p.tag) + " to fill the request"});
      }
    }
    if (s.showing) {
      s.showing->timeLeft -= realDt;
      // The countdown running out is watching to the end.
      if (s.showing->timeLeft <= 1e-4f) finished = EndShowing(s, Ending::Watched);
      else {
        counting = s.screen;
        timeLeft = s.showing->timeLeft;
      }
    }
    // Takes the whole queue and leaves an empty one. Events queued by the handlers below wait for
    // the next Tick, so a handler that answers a failed load with another Load cannot keep this
    // loop going.
    events = std::exchange(s.queue, {});
  }
  if (AdvertScreen* sc = finished.Get()) sc->Dismiss();
  if (AdvertScreen* sc = counting.Get()) sc->SetTimeLeft(timeLeft);

  for (const QueuedEvent& e : events) {
    // Ids are collected afresh for each event. A handler subscribed while an event is being
    // delivered misses that one but receives later events of its type in the same batch.
    std::vector<SubscriptionId> ids;
    {
      std::lock_guard lock(Mutex());
      for (const Subscription& sub : S().subscriptions)
        if (sub.type == e.type) ids.push_back(sub.id);
    }
    for (SubscriptionId id : ids) {
      Subscription sub;
      {
        std::lock_guard lock(Mutex());
        auto& subs = S().subscriptions;
        auto it = std::find_if(subs.begin(), subs.end(), [id](const Subscription& x) { return x.id == id; });
        if (it == subs.end()) continue;  // removed by an earlier handler of this event
        // A copy, so that a handler may unsubscribe itself while it runs. The lock ends with this
        // block, which lets handlers call the service freely.
        sub = *it;
      }
      if (e.type == AdEventType::ConfigLoaded) {
        if (sub.onConfig) sub.onConfig();
      } else if (e.type == AdEventType::RewardValidated) {
        if (sub.onReward) sub.onReward(e.reward);
      } else if (sub.onEvent) {
        sub.onEvent(e.event);
      }
    }
  }
}

size_t AdService::QueuedEventCount() {
  std::lock_guard lock(Mutex());
  // Counts what waits for the next Tick; during delivery the batch already taken is not included.
  return S().queue.size();
}

// Returns the service to its start without telling anyone: queued events are dropped and an advert
// on screen goes away without AdClosed. If a handler calls this during Tick, the rest of the batch
// no longer finds the old subscriptions.
void AdService::Reset() {
  Ref<AdvertScreen> screen;
  {
    std::lock_guard lock(Mutex());
    State& s = S();
    screen = s.screen;
    // This reads the mode from the environment again. The subscription counter is left alone, so
    // an id from before the reset cannot match a later subscription.
    s.ApplyDefaults();
    s.started = false;
    s.configured = false;
    s.configDue.reset();
    s.consent = {};
    s.userId.reset();
    s.forwardUserId = false;
    // Due times are absolute on this clock, so the pending loads and the configuration time have
    // to be cleared together with it.
    s.clock = 0;
    s.loaded.clear();
    s.pending.clear();
    s.loadSeq = 0;
    s.loadRequests.clear();
    s.showRequests.clear();
    s.rewardSeq = 0;
    s.queue.clear();
    s.subscriptions.clear();
    s.showing.reset();
    s.screen = nullptr;
  }
  // Dismissed after the lock is released, for the same reason as in Finish.
  if (AdvertScreen* sc = screen.Get()) sc->Dismiss();
}

}  // namespace engine
