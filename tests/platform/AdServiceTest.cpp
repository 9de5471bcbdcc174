// The simulated advert mediation service: start-up, fill modes, the order events arrive in, and the
// full-screen advert (watch, close, fail, countdown, buttons).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/services/AdService.h"
#include "platform/services/AdvertScreen.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Widget.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// One delivered event as the fixture recorded it. Equality compares only the type, the kind text
// and the tag, so whole lists can be checked against values built with H(). The code, frame and
// thread take no part in it and have to be checked field by field.
struct Heard {
  AdEventType type;
  std::string adType;
  std::string tag;
  AdErrorCode code = AdErrorCode::None;
  long frame = 0;
  std::thread::id thread;
  bool operator==(const Heard& o) const { return type == o.type && adType == o.adType && tag == o.tag; }
};

// The test framework finds this operator by argument lookup, so a failed comparison of lists
// prints readable events instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Heard& h) {
  return os << AdEventTypeName(h.type) << "(" << h.adType << ", " << h.tag << ")";
}

// Builds an expected event. Code, frame and thread keep their defaults, which equality ignores.
Heard H(AdEventType type, std::string adType = {}, std::string tag = {}) { return {type, adType, tag}; }

// The types subscribed through AdService::On. ConfigLoaded and RewardValidated are absent because
// they have subscriptions of their own; asking On for RewardValidated logs an error and returns id
// 0.
constexpr AdEventType kAdEvents[] = {
    AdEventType::AdAvailable, AdEventType::AdNotAvailable, AdEventType::AdWillDisplay,
    AdEventType::AdDidDisplay, AdEventType::AdDidFailToDisplay, AdEventType::AdClicked,
    AdEventType::AdClosed, AdEventType::AdError,
};

class AdServiceTest : public testing_support::EngineFixture {
 protected:
  // The order matters: the variable is cleared first because a reset reads the mode from the
  // environment, and the handlers are added last because a reset drops subscriptions.
  void SetUp() override {
    unsetenv(AdService::kModeVariable);
    EngineFixture::SetUp();  // resets the service too
    AdService::OnConfigLoaded([this] { Record({AdEventType::ConfigLoaded}); });
    AdService::OnRewardValidated([this](const AdReward& r) {
      rewards.push_back(r);
      // The kind is left empty here, so expectations for a reward are written H(RewardValidated,
      // "", tag).
      Record({AdEventType::RewardValidated, "", r.tag});
    });
    for (AdEventType t : kAdEvents)
      AdService::On(t, [this, t](const AdEvent& e) { Record({t, e.adType, e.tag, e.error.code}); });
  }
  // Clears the variable again so that a value set by one test does not reach later tests in the
  // same process.
  void TearDown() override {
    unsetenv(AdService::kModeVariable);
    EngineFixture::TearDown();
  }

  // A fresh engine and service within one test (for tables of cases).
  void Fresh() {
    heard.clear();
    rewards.clear();
    // Runs without a TearDown in between. It relies on the reset inside SetUp to drop the earlier
    // handlers; otherwise each event would be recorded twice.
    SetUp();
  }
  // Called from inside the handlers, so frame and thread describe the delivery of the event and
  // not the request that led to it.
  void Record(Heard h) {
    h.frame = Time::frameCount();
    h.thread = std::this_thread::get_id();
    heard.push_back(h);
  }
  // One engine frame with the service's step, as the frame loop runs them.
  void Frame(float dt = 0.1f) {
    Engine::Frame(dt);
    AdService::Tick(dt);
  }
  void Run(float seconds, float dt = 0.1f) {
    // The small margin absorbs rounding in the summed steps, which could otherwise add a frame.
    // With the default step, Run(0.2f) is two frames: t = 0 and 0.1 pass the test, 0.2 does not.
    for (float t = 0; t < seconds - 1e-4f; t += dt) Frame(dt);
  }
  // Started and configured, events heard so far forgotten.
  void StartService(AdMode mode) {
    // The mode is set before any request, since a request keeps the mode in force when it was
    // made. The two frames that follow let ConfigLoaded arrive, so that clearing the list keeps it
    // out of later exact comparisons.
    AdService::SetMode(mode);
    AdService::Start(AdConsent::Undetermined, AdConsent::Undetermined, AdConsent::Undetermined);
    Run(0.2f);
    heard.clear();
  }
  // Ten frames of 0.1 s, long enough for the answer to arrive. The answer stays in heard, so a
  // test that compares the whole list afterwards clears it first.
  void LoadAndAnswer(AdKind kind, const std::string& tag) {
    AdService::Load(kind, tag);
    Run(1.0f);
  }
  // Loads one advert of `kind` (mode always) and puts it on screen; events forgotten.
  void ShowLoaded(AdKind kind, const std::string& tag) {
    // Starts the service even if the test has already done so; adverts loaded earlier stay loaded.
    // The single frame after Show delivers AdWillDisplay and AdDidDisplay, which are then
    // forgotten, and also uses up 0.1 s of the advert's countdown.
    StartService(AdMode::Always);
    LoadAndAnswer(kind, tag);
    AdService::Show(kind, tag);
    Frame();
    heard.clear();
  }
  // A missing object or text component gives a marker string, so the comparison fails with a
  // readable value instead of dereferencing null.
  static std::string TextOf(const char* objectName) {
    GameObject* o = FindObjectByName(objectName);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->PlainText() : std::string("<missing>");
  }

  // Events in order of arrival; many tests compare this list as a whole, so anything a test does
  // not mean to check must be cleared first.
  std::vector<Heard> heard;
  std::vector<AdReward> rewards;
};

// --- start-up

TEST_F(AdServiceTest, StartKeepsTheConsentStatusesAndReportsTheConfigurationAfterItsLatency) {
  // The three consent arguments all differ, so a mix-up of their order would show in the checks
  // below.
  AdService::Start(AdConsent::False, AdConsent::True, AdConsent::Undetermined, std::string("player-1"), true);
  EXPECT_TRUE(AdService::started());
  EXPECT_FALSE(AdService::configured());
  AdConsentStatus c = AdService::consent();
  EXPECT_EQ(c.userSubjectToGdpr, AdConsent::False);
  EXPECT_EQ(c.consentGiven, AdConsent::True);
  EXPECT_EQ(c.ageRestrictedUser, AdConsent::Undetermined);
  EXPECT_EQ(AdService::userId(), "player-1");
  EXPECT_TRUE(AdService::forwardUserId());

  // The service is ticked directly, without engine frames, to place the times exactly: half the
  // latency is too early, and the second tick brings the total to one and a half times the
  // latency.
  AdService::Tick(AdService::kConfigLatency / 2);
  EXPECT_TRUE(heard.empty()) << "configuration reported before its latency";
  AdService::Tick(AdService::kConfigLatency);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].type, AdEventType::ConfigLoaded);
  EXPECT_TRUE(AdService::configured());
}

// Uses the service without StartService. Load yields one event and Show yields two, a failure
// followed by an error, which makes the three expected here.
TEST_F(AdServiceTest, RequestsBeforeStartAreAnsweredAsNotStarted) {
  AdService::Load(AdKind::Video, "vadvert");
  AdService::Show(AdKind::Video, "vadvert");
  Frame();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0], H(AdEventType::AdNotAvailable, "VIDEO", "vadvert"));
  EXPECT_EQ(heard[0].code, AdErrorCode::NotStarted);
  EXPECT_EQ(heard[1], H(AdEventType::AdDidFailToDisplay, "VIDEO", "vadvert"));
  EXPECT_EQ(heard[2], H(AdEventType::AdError, "VIDEO", "vadvert"));
  EXPECT_FALSE(AdService::IsShowing());
}

TEST_F(AdServiceTest, AnEmptyPlacementTagIsABadRequest) {
  StartService(AdMode::Always);
  AdService::Load(AdKind::Rewarded, "");
  Frame();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].type, AdEventType::AdNotAvailable);
  EXPECT_EQ(heard[0].code, AdErrorCode::BadRequest);
  // The request is refused outright: its answer comes at the next tick and nothing is left waiting
  // for a latency.
  EXPECT_EQ(AdService::PendingLoadCount(), 0u);
}

// --- modes

TEST_F(AdServiceTest, AlwaysFillsAndNeverFailsEveryKindAfterTheLatency) {
  struct Case {
    AdMode mode;
    AdKind kind;
    const char* tag;
    AdEventType answer;
  };
  const Case cases[] = {
      {AdMode::Always, AdKind::Interstitial, "iadvert", AdEventType::AdAvailable},
      {AdMode::Always, AdKind::Video, "vadvert", AdEventType::AdAvailable},
      {AdMode::Always, AdKind::Rewarded, "radvert", AdEventType::AdAvailable},
      {AdMode::Always, AdKind::Native, "overall", AdEventType::AdAvailable},
      {AdMode::Never, AdKind::Interstitial, "iadvert", AdEventType::AdNotAvailable},
      {AdMode::Never, AdKind::Video, "vadvert", AdEventType::AdNotAvailable},
      {AdMode::Never, AdKind::Rewarded, "radvert", AdEventType::AdNotAvailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AdModeName(c.mode)) + " " + c.tag);
    // Each case needs a new service, or adverts loaded and events heard in the case before would
    // carry over.
    Fresh();
    StartService(c.mode);
    AdService::Load(c.kind, c.tag);
    // Half the latency must bring no answer; the next tick takes the total to one and a half times
    // the latency, past the due time.
    AdService::Tick(AdService::kDefaultLatency * 0.5f);
    EXPECT_TRUE(heard.empty()) << "answered before the latency";
    AdService::Tick(AdService::kDefaultLatency);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], H(c.answer, std::string(AdKindText(c.kind)), c.tag));
    EXPECT_EQ(AdService::IsLoaded(c.kind, c.tag), c.answer == AdEventType::AdAvailable);
    if (c.answer == AdEventType::AdNotAvailable) {
      EXPECT_EQ(heard[0].code, AdErrorCode::NoFill);
    }
  }
}

// Fills drawn for `n` requests of each kind, in request order.
std::vector<bool> DrawFills(int n) {
  std::vector<bool> fills;
  std::vector<std::pair<AdKind, std::string>> asked;
  // The kinds are interleaved, so position i in the result belongs to Rewarded when i % 3 is 0,
  // Video when it is 1 and Interstitial when it is 2. The callers depend on this order.
  for (int i = 0; i < n; ++i)
    for (AdKind k : {AdKind::Rewarded, AdKind::Video, AdKind::Interstitial}) {
      // A different tag for each round, because a request for a kind and tag still waiting is not
      // asked again and would give no draw of its own.
      std::string tag = "t" + std::to_string(i);
      AdService::Load(k, tag);
      asked.emplace_back(k, tag);
    }
  // One step long enough to make all the waiting requests due, after which being loaded means that
  // the draw was a fill.
  AdService::Tick(1.0f);
  for (auto& [k, tag] : asked) fills.push_back(AdService::IsLoaded(k, tag));
  return fills;
}

TEST_F(AdServiceTest, RandomModeReplaysTheSameFillsFromTheSameSeed) {
  auto run = [this](uint32_t seed) {
    Fresh();
    StartService(AdMode::Random);
    // Seeded after the restart and just before the draws, so that two runs with one seed begin at
    // the same point of the sequence.
    AdService::SetSeed(seed);
    return DrawFills(300);
  };
  std::vector<bool> first = run(42), again = run(42), other = run(7);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);

  // The default rates are realistic: rewarded fills least often, interstitials most.
  int filled[3] = {0, 0, 0};
  // Counts fills by kind from the interleaved order. There are 300 draws for each kind, for which
  // the standard error of a rate is at most about 0.03, so 0.08 leaves ample room; the fixed seed
  // makes the outcome repeatable.
  for (size_t i = 0; i < first.size(); ++i) filled[i % 3] += first[i] ? 1 : 0;
  EXPECT_NEAR(filled[0] / 300.0, AdService::kDefaultRewardedFill, 0.08);
  EXPECT_NEAR(filled[1] / 300.0, AdService::kDefaultVideoFill, 0.08);
  EXPECT_NEAR(filled[2] / 300.0, AdService::kDefaultInterstitialFill, 0.08);
}

TEST_F(AdServiceTest, RandomModeFollowsEachKindsFillRate) {
  StartService(AdMode::Random);
  // Rates of 0 and 1 leave nothing to chance, so no seed is needed: of the 60 results exactly
  // those with i % 3 == 1, the videos, are fills.
  AdService::SetFillRate(AdKind::Rewarded, 0.0f);
  AdService::SetFillRate(AdKind::Video, 1.0f);
  AdService::SetFillRate(AdKind::Interstitial, 0.0f);
  std::vector<bool> fills = DrawFills(20);
  for (size_t i = 0; i < fills.size(); ++i) EXPECT_EQ(fills[i], i % 3 == 1) << "request " << i;
}

TEST_F(AdServiceTest, ABadFillRateIsReportedAndClamped) {
  LogCapture log;
  // A rate outside 0 to 1 is brought to the nearer bound, 1.5 to 1 and -2 to 0, and each bad call
  // logs one error.
  AdService::SetFillRate(AdKind::Video, 1.5f);
  EXPECT_EQ(AdService::FillRate(AdKind::Video), 1.0f);
  AdService::SetFillRate(AdKind::Video, -2.0f);
  EXPECT_EQ(AdService::FillRate(AdKind::Video), 0.0f);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("fill rate of VIDEO"));
}

TEST_F(AdServiceTest, TheModeComesFromTheEnvironmentAndDefaultsToRandom) {
  struct Case {
    const char* value;  // null: unset
    AdMode expected;
    bool error;
  };
  const Case cases[] = {{nullptr, AdMode::Random, false}, {"never", AdMode::Never, false},
                        {"ALWAYS", AdMode::Always, false}, {"random", AdMode::Random, false},
                        {"sometimes", AdMode::Random, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    // The last argument lets setenv replace the value left by the previous case.
    if (c.value) setenv(AdService::kModeVariable, c.value, 1);
    else unsetenv(AdService::kModeVariable);
    LogCapture log;
    // The environment is read on reset, so the variable must be set, and the log capture opened,
    // before this call.
    AdService::Reset();
    EXPECT_EQ(AdService::mode(), c.expected);
    // Checks both directions: the unknown word must be reported, while an unset variable and the
    // valid words, in either letter case, must not be.
    EXPECT_EQ(log.Contains(LogLevel::Error, "MORVATH_ADS='sometimes'"), c.error);
  }
}

TEST_F(AdServiceTest, AModeChangeAppliesToLaterRequests) {
  StartService(AdMode::Always);
  AdService::Load(AdKind::Video, "a");
  // Request "a" is still waiting when the mode changes, yet it is filled: the outcome follows the
  // mode at the time of the request, not at the time of the answer.
  AdService::SetMode(AdMode::Never);
  AdService::Load(AdKind::Video, "b");
  Run(1.0f);
  EXPECT_EQ(heard, (std::vector<Heard>{H(AdEventType::AdAvailable, "VIDEO", "a"),
                                       H(AdEventType::AdNotAvailable, "VIDEO", "b")}));
}

TEST_F(AdServiceTest, ModeNamesParseCaseInsensitively) {
  EXPECT_EQ(ParseAdMode("Never"), AdMode::Never);
  EXPECT_EQ(ParseAdMode("always"), AdMode::Always);
  EXPECT_EQ(ParseAdMode("RANDOM"), AdMode::Random);
  // An empty string is no mode, just like an unknown word; the caller has to choose the fallback.
  EXPECT_EQ(ParseAdMode(""), std::nullopt);
  EXPECT_EQ(ParseAdMode("on"), std::nullopt);
}

// --- the order events arrive in

TEST_F(AdServiceTest, EventsWaitForTheNextTickAndArriveInTheOrderTheyHappened) {
  StartService(AdMode::Always);
  // A change of latency affects later requests only. "slow" is due after 0.5 s and the other two
  // after 0.2 s, so one tick of 1 s makes all three due and delivers them by due time, not by
  // request order.
  AdService::SetLatency(0.5f);
  AdService::Load(AdKind::Rewarded, "slow");
  AdService::SetLatency(0.2f);
  AdService::Load(AdKind::Video, "fast");
  AdService::Load(AdKind::Interstitial, "fast-too");  // same due time: request order breaks the tie
  EXPECT_TRUE(heard.empty());
  AdService::Tick(1.0f);
  EXPECT_EQ(heard, (std::vector<Heard>{H(AdEventType::AdAvailable, "VIDEO", "fast"),
                                       H(AdEventType::AdAvailable, "INTERSTITIAL", "fast-too"),
                                       H(AdEventType::AdAvailable, "REWARD_AD", "slow")}));
}

TEST_F(AdServiceTest, RequestsFromAnotherThreadAreAnsweredOnTheThreadThatTicks) {
  StartService(AdMode::Always);
  std::thread worker([] {
    AdService::Load(AdKind::Video, "vadvert");
    AdService::Load(AdKind::Rewarded, "radvert");
  });
  // Joining first guarantees that both requests have been made before the check that no handler
  // ran on the worker thread.
  worker.join();
  EXPECT_TRUE(heard.empty());
  Frame();
  Run(1.0f);
  ASSERT_EQ(heard.size(), 2u);
  for (const Heard& h : heard) EXPECT_EQ(h.thread, std::this_thread::get_id());
  EXPECT_EQ(heard[0].frame, heard[1].frame) << "both answers are due in the same frame";
}

TEST_F(AdServiceTest, EventsQueuedByAHandlerWaitForTheNextTick) {
  StartService(AdMode::Always);
  LoadAndAnswer(AdKind::Video, "vadvert");
  // Added after the first answer has arrived, so that answer does not trigger it. It runs besides
  // the fixture's recording handler and makes a request in the middle of a delivery.
  AdService::On(AdEventType::AdAvailable, [](const AdEvent&) { AdService::Load(AdKind::Interstitial, "iadvert"); });
  AdService::Load(AdKind::Video, "vadvert");  // already loaded: answered at the next tick, no new draw
  heard.clear();
  // No time passes in this tick, so only the event already queued can be delivered. The handler's
  // own request must stay pending rather than be answered in the same pass.
  AdService::Tick(0.0f);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], H(AdEventType::AdAvailable, "VIDEO", "vadvert"));
  EXPECT_EQ(AdService::PendingLoadCount(), 1u) << "the handler's request waits, unanswered, for its latency";
}

TEST_F(AdServiceTest, ARequestStillWaitingIsNotAskedTwice) {
  StartService(AdMode::Always);
  AdService::Load(AdKind::Rewarded, "radvert");
  AdService::Load(AdKind::Rewarded, "radvert");
  // The repeat joins the request already waiting and gives one answer, but the list of requests
  // made still counts both calls.
  EXPECT_EQ(AdService::PendingLoadCount(), 1u);
  Run(1.0f);
  EXPECT_EQ(heard, (std::vector<Heard>{H(AdEventType::AdAvailable, "REWARD_AD", "radvert")}));
  EXPECT_EQ(AdService::LoadRequests().size(), 2u);
}

TEST_F(AdServiceTest, AHandlerUnsubscribedDuringDeliveryIsNotCalled) {
  StartService(AdMode::Always);
  // Captured by reference because the id is known only once the second handler is added. The test
  // relies on handlers being called in the order they subscribed.
  AdService::SubscriptionId second = 0;
  int secondCalls = 0;
  AdService::On(AdEventType::AdAvailable, [&](const AdEvent&) { AdService::Unsubscribe(second); });
  second = AdService::On(AdEventType::AdAvailable, [&](const AdEvent&) { ++secondCalls; });
  LoadAndAnswer(AdKind::Video, "vadvert");
  EXPECT_EQ(secondCalls, 0);
  // False because the first handler has already removed this id.
  EXPECT_FALSE(AdService::Unsubscribe(second));
}

TEST_F(AdServiceTest, ConfigurationAndRewardHaveTheirOwnSubscriptions) {
  LogCapture log;
  EXPECT_EQ(AdService::On(AdEventType::RewardValidated, [](const AdEvent&) {}), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "RewardValidated has its own subscription"));
}

// --- the advert on screen

TEST_F(AdServiceTest, AShownAdvertIsAFullScreenInterfaceAboveTheScene) {
  StartService(AdMode::Always);
  LoadAndAnswer(AdKind::Rewarded, "radvert");
  heard.clear();
  // Show takes effect immediately: the state and the screen object can be checked before any tick.
  // Only the events wait for the frame further down.
  AdService::Show(AdKind::Rewarded, "radvert");
  EXPECT_TRUE(AdService::IsShowing());
  EXPECT_EQ(AdService::ShowingKind(), AdKind::Rewarded);
  EXPECT_EQ(AdService::ShowingTag(), "radvert");
  EXPECT_FALSE(AdService::IsLoaded(AdKind::Rewarded, "radvert")) << "a shown advert is used up";

  GameObject* screen = FindObjectByName("AdvertScreen");
  ASSERT_NE(screen, nullptr);
  // Living in the persistent scene is what keeps the advert alive when the game loads another
  // scene.
  EXPECT_EQ(screen->scene(), SceneManager::persistentScene());
  EXPECT_EQ(TextOf("AdvertTitle"), "Advertisement");
  EXPECT_EQ(TextOf("AdvertKind"), "Rewarded video");
  EXPECT_EQ(TextOf("AdvertCountdown"), "5");
  EXPECT_EQ(TextOf("AdvertCloseLabel"), "Close");
  Rect full = screen->GetComponent<Widget>()->ScreenRect();
  EXPECT_EQ(full.width, Widget::kCanvasWidth);
  EXPECT_EQ(full.height, Widget::kCanvasHeight);

  Frame();
  EXPECT_EQ(heard, (std::vector<Heard>{H(AdEventType::AdWillDisplay, "REWARD_AD", "radvert"),
                                       H(AdEventType::AdDidDisplay, "REWARD_AD", "radvert")}));
}

TEST_F(AdServiceTest, TheAdvertSurvivesASceneLoadBehindIt) {
  SceneManager::Register("AdsBehind", [](Scene& s) { s.CreateObject("board"); });
  ShowLoaded(AdKind::Video, "vadvert");
  SceneManager::LoadScene("AdsBehind");
  Frame();
  // Without this check the test could pass even though the scene had never changed.
  ASSERT_EQ(SceneManager::activeSceneName(), "AdsBehind");
  EXPECT_TRUE(AdService::IsShowing());
  EXPECT_NE(FindObjectByName("AdvertScreen"), nullptr);
}

TEST_F(AdServiceTest, EachEndingSendsItsEventsAndTakesTheScreenAway) {
  // One way for a shown advert to end, with the exact events expected in order. Only a rewarded
  // advert watched to the end gives a reward, and the reward comes before AdClosed.
  struct Case {
    AdKind kind;
    bool (*end)();
    const char* name;
    std::vector<AdEventType> events;
  };
  const Case cases[] = {
      {AdKind::Rewarded, &AdService::WatchToEnd, "rewarded watched",
       {AdEventType::RewardValidated, AdEventType::AdClosed}},
      {AdKind::Rewarded, &AdService::CloseEarly, "rewarded closed early", {AdEventType::AdClosed}},
      {AdKind::Rewarded, &AdService::FailDisplay, "rewarded failed",
       {AdEventType::AdDidFailToDisplay, AdEventType::AdError}},
      {AdKind::Video, &AdService::WatchToEnd, "video watched", {AdEventType::AdClosed}},
      {AdKind::Video, &AdService::CloseEarly, "video closed early", {AdEventType::AdClosed}},
      {AdKind::Interstitial, &AdService::WatchToEnd, "interstitial watched", {AdEventType::AdClosed}},
      {AdKind::Interstitial, &AdService::FailDisplay, "interstitial failed",
       {AdEventType::AdDidFailToDisplay, AdEventType::AdError}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    ShowLoaded(c.kind, "tag");
    GameObject* screen = FindObjectByName("AdvertScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(c.end());
    EXPECT_FALSE(AdService::IsShowing());
    EXPECT_EQ(AdService::ShowingKind(), std::nullopt);
    // The object is deactivated at once but destroyed only during the next frame, so the pointer
    // may still be used here and not after Frame().
    EXPECT_FALSE(screen->activeInHierarchy()) << "hidden at once";
    Frame();
    EXPECT_EQ(FindObjectByName("AdvertScreen", true), nullptr) << "destroyed by the end of the frame";
    std::vector<AdEventType> types;
    for (const Heard& h : heard) types.push_back(h.type);
    EXPECT_EQ(types, c.events);
    if (c.events.back() == AdEventType::AdError) {
      EXPECT_EQ(heard.back().code, AdErrorCode::DisplayFailed);
    }
    EXPECT_EQ(rewards.size(), c.events.front() == AdEventType::RewardValidated ? 1u : 0u);
  }
}

TEST_F(AdServiceTest, TheRewardRecordNamesTheShowsTag) {
  ShowLoaded(AdKind::Rewarded, "radvert");
  AdService::WatchToEnd();
  Frame();
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].tag, "radvert");
  EXPECT_TRUE(rewards[0].isValid);
  EXPECT_EQ(rewards[0].rewardAmount, 1);
  EXPECT_FALSE(rewards[0].eventId.empty());
}

TEST_F(AdServiceTest, TheCountdownRunsInRealTimeAndItsEndIsWatchingToTheEnd) {
  ShowLoaded(AdKind::Rewarded, "radvert");  // 0.1 s of its 5 s already gone
  Time::SetTimeScale(0);                     // the game is paused behind it; the advert is not
  Run(1.0f);
  // After 0.1 s and 1.0 s of the 5 s, 3.9 s remain and the label rounds up to 4. Another 3.8 s
  // leaves 0.1 s, shown as 1, and the last frame ends the advert.
  EXPECT_EQ(TextOf("AdvertCountdown"), "4");
  EXPECT_NEAR(AdService::ShowingTimeLeft(), 3.9f, 1e-3f);
  Run(3.8f);
  EXPECT_TRUE(AdService::IsShowing());
  EXPECT_EQ(TextOf("AdvertCountdown"), "1");
  Run(0.1f);
  EXPECT_FALSE(AdService::IsShowing());
  std::vector<Heard> expected{H(AdEventType::RewardValidated, "", "radvert"),
                              H(AdEventType::AdClosed, "REWARD_AD", "radvert")};
  EXPECT_EQ(heard, expected);
}

TEST_F(AdServiceTest, AnInterstitialRunsForThreeSeconds) {
  ShowLoaded(AdKind::Interstitial, "iadvert");
  // The label shows 2.9 s rounded up to 3. After 2.8 s more the advert still has 0.1 s left, which
  // the following frame uses up.
  EXPECT_EQ(TextOf("AdvertCountdown"), "3");
  Run(2.8f);
  EXPECT_TRUE(AdService::IsShowing());
  Run(0.1f);
  EXPECT_FALSE(AdService::IsShowing());
  EXPECT_EQ(heard, (std::vector<Heard>{H(AdEventType::AdClosed, "INTERSTITIAL", "iadvert")}));
}

TEST_F(AdServiceTest, ThePointerReachesTheCloseButtonAndThePanelAboveTheScene) {
  // A button of the game's own interface under the advert must not take the press.
  GameObject* hud = CreateObject("HudButton");
  // The game's button covers the whole canvas, so it lies under both presses and would count them
  // if the advert let them through.
  hud->AddComponent<Widget>()->Stretch();
  int hudPresses = 0;
  hud->AddComponent<Button>()->SetOnClick([&] { ++hudPresses; });
  ShowLoaded(AdKind::Rewarded, "radvert");

  Rect close = FindObjectByName("AdvertClose")->GetComponent<Widget>()->ScreenRect();
  Vec2 closeCentre{close.x + close.width / 2, close.y + close.height / 2};
  EXPECT_EQ(UiHitTest(closeCentre), FindObjectByName("AdvertClose")->GetComponent<Button>());
  // The middle of the panel is a click on the advert, which reports AdClicked and leaves it open;
  // only the second press, on the close button, ends it.
  Vec2 middle{Widget::kCanvasWidth / 2, Widget::kCanvasHeight / 2};
  UiPointerDown(0, middle);
  EXPECT_TRUE(UiPointerUp(0, middle));
  UiPointerDown(0, closeCentre);
  EXPECT_TRUE(UiPointerUp(0, closeCentre));
  EXPECT_FALSE(AdService::IsShowing());
  Frame();
  EXPECT_EQ(hudPresses, 0);
  EXPECT_EQ(heard, (std::vector<Heard>{H(AdEventType::AdClicked, "REWARD_AD", "radvert"),
                                       H(AdEventType::AdClosed, "REWARD_AD", "radvert")}));
  EXPECT_TRUE(rewards.empty()) << "closing early gives no reward";
}

TEST_F(AdServiceTest, ShowsThatCannotDisplayReportAFailureAndPutNothingOnScreen) {
  struct Case {
    const char* name;
    bool loadFirst;
    bool failureMode;
    AdKind kind;
    AdErrorCode code;
  };
  const Case cases[] = {
      {"nothing loaded", false, false, AdKind::Video, AdErrorCode::NotLoaded},
      {"display-failure mode", true, true, AdKind::Rewarded, AdErrorCode::DisplayFailed},
      {"native advert", true, false, AdKind::Native, AdErrorCode::BadRequest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    StartService(AdMode::Always);
    if (c.loadFirst) LoadAndAnswer(c.kind, "tag");
    // Switched on after loading, so the advert is available and only its display fails.
    AdService::SetDisplayFailure(c.failureMode);
    heard.clear();
    AdService::Show(c.kind, "tag");
    Frame();
    EXPECT_FALSE(AdService::IsShowing());
    EXPECT_EQ(FindObjectByName("AdvertScreen", true), nullptr);
    std::string type(AdKindText(c.kind));
    EXPECT_EQ(heard, (std::vector<Heard>{H(AdEventType::AdDidFailToDisplay, type, "tag"),
                                         H(AdEventType::AdError, type, "tag")}));
    // Stops the case here if the list has the wrong length, since the next line indexes its second
    // entry.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].code, c.code);
  }
}

TEST_F(AdServiceTest, ASecondShowWhileOneIsOnScreenIsAnErrorAndLeavesTheFirst) {
  StartService(AdMode::Always);
  LoadAndAnswer(AdKind::Interstitial, "iadvert");
  ShowLoaded(AdKind::Video, "vadvert");
  AdService::Show(AdKind::Interstitial, "iadvert");
  Frame();
  EXPECT_EQ(AdService::ShowingKind(), AdKind::Video);
  // Unlike a show that fails to display, a refused second show sends AdError alone, with no
  // AdDidFailToDisplay, and does not use up the loaded advert.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].type, AdEventType::AdError);
  EXPECT_EQ(heard[0].code, AdErrorCode::AlreadyShowing);
  EXPECT_TRUE(AdService::IsLoaded(AdKind::Interstitial, "iadvert")) << "the refused advert is kept";
}

TEST_F(AdServiceTest, EndingWithNothingOnScreenIsAWarning) {
  LogCapture log;
  // Each call returns false and logs one warning, hence the four counted below.
  EXPECT_FALSE(AdService::WatchToEnd());
  EXPECT_FALSE(AdService::CloseEarly());
  EXPECT_FALSE(AdService::FailDisplay());
  EXPECT_FALSE(AdService::Click());
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
  EXPECT_TRUE(log.Contains("CloseEarly: no advert is showing"));
}

TEST_F(AdServiceTest, EngineResetForgetsTheServiceAndTheAdvertOnScreen) {
  ShowLoaded(AdKind::Video, "vadvert");
  // Set after the advert is on screen, so the show succeeds and the reset has both a running
  // advert and a changed setting to undo.
  AdService::SetDisplayFailure(true);
  Engine::Reset();
  EXPECT_FALSE(AdService::started());
  EXPECT_FALSE(AdService::IsShowing());
  EXPECT_FALSE(AdService::DisplayFailure());
  EXPECT_EQ(AdService::QueuedEventCount(), 0u);
  // The reset removes the fixture's handlers too, so nothing is recorded from here on.
  EXPECT_EQ(AdService::SubscriberCount(AdEventType::AdClosed), 0u);
  EXPECT_EQ(FindObjectByName("AdvertScreen", true), nullptr);
}

}  // namespace
}  // namespace engine
