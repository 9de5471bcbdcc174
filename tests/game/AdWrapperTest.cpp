// The ad wrapper and its start-up component, driven through the simulated advert service: start-up,
// the loaded-advert flags, the fallback chain, cross-promotion events, the show rule with the simulation
// paused, the resume rules and the reward callback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ads/AdTypes.h"
#include "ads/TapdaqHandler.h"
#include "ads/TapdaqManager.h"
#include "core/Constants.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Systems.h"
#include "platform/Time.h"
#include "platform/services/AdService.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using engine::AdEventType;
using engine::AdKind;
using engine::AdMode;
using engine::AdService;
using engine::LogLevel;
using engine::Time;

// A component that takes rewards, as the gameplay HUD does.
class RewardTaker : public engine::Component {
 public:
  // Keeps the tag alone, in order of arrival, so a test can check both how many rewards came and
  // which placement earned them.
  void Grant(const engine::AdReward& reward) { granted.push_back(reward.tag); }
  std::vector<std::string> granted;
};

// Table tests call SetUp() again for every row. TEST_F has already run it once, and the repeat is
// what gives each row cleared flags, an empty request list and a service that has not started. The
// exact request counts below depend on that.
class AdWrapperTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    // An advert mode left in the shell's environment must not decide these tests, so the variable
    // goes before the base set-up runs.
    unsetenv(AdService::kModeVariable);
    GameFixture::SetUp();
    // The frame loop runs the services, as in the game.
    engine::InstallEngineSystems();
    // Starts at game speed, the scale the resume rules return to; the tests compare it with the
    // literal 3.0.
    Time::SetTimeScale(static_cast<float>(Constants::GAME_SPEED));
    // Every request is filled unless a test picks another mode. Since SetUp sets this, a test's
    // own SetMode has to come after it.
    AdService::SetMode(AdMode::Always);
  }

  void Frame(float dt = 0.1f) {
    engine::Engine::Frame(dt);
  }
  // Advances in frames of 0.1 s: Run(0.3f) steps at t = 0, 0.1 and 0.2, then stops. The small
  // margin keeps a float sum that lands just under the limit from adding one more frame.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) Frame();
  }
  // The game's start-up: a handler on a scene object, then a few frames for the configuration.
  TapdaqHandler* StartUp() {
    engine::GameObject* o = engine::CreateObject("TapdaqHandler");
    TapdaqHandler* handler = o->AddComponent<TapdaqHandler>();
    Run(0.3f);
    return handler;
  }
  // Asks for the instance on each call instead of keeping a pointer, because a repeated SetUp()
  // may leave an earlier pointer stale. It also works without StartUp(), as the ready-callback
  // test shows.
  TapdaqManager* ads() { return TapdaqManager::Instance(); }
  // Loads one advert of a kind through the wrapper, with every request filled.
  void Preload(AdTypes type) {
    // The old mode returns only after the frames have run, since the request must be answered
    // while the mode is still Always. If the kind's flag is already set, LoadAd sends nothing and
    // the flag simply stays set.
    AdMode before = AdService::mode();
    AdService::SetMode(AdMode::Always);
    ads()->LoadAd(type);
    Run(1.0f);
    AdService::SetMode(before);
  }
  // Tags the wrapper asked the service to load, from request `from` on.
  static std::vector<std::string> RequestedTags(size_t from = 0) {
    // The service's request list grows through a test, so `from` cuts off what was asked earlier.
    // With two requests on record and `from` = 1, only the second tag comes back; a `from` at or
    // past the end gives an empty list.
    std::vector<std::string> tags;
    auto requests = AdService::LoadRequests();
    for (size_t i = from; i < requests.size(); ++i) tags.push_back(requests[i].tag);
    return tags;
  }
  // The order is rewarded, video, interstitial, and the expected flag lists in the tables are
  // written in the same order.
  std::vector<bool> Flags() {
    return {ads()->IsRewardedAdLoaded, ads()->IsVideoAdLoaded, ads()->IsInterstitialAdLoaded};
  }
  // The events for which an active wrapper must hold exactly one subscription. A new subscription
  // in the wrapper is not checked until its event is added here.
  const std::vector<AdEventType> kSubscribed = {
      AdEventType::ConfigLoaded, AdEventType::AdAvailable, AdEventType::AdNotAvailable,
      AdEventType::AdWillDisplay, AdEventType::AdError,   AdEventType::RewardValidated,
      AdEventType::AdDidDisplay, AdEventType::AdClicked, AdEventType::AdClosed,
      AdEventType::AdDidFailToDisplay};
};

// --- start-up

TEST_F(AdWrapperTest, StartUpKeepsTheHandlerAcrossScenesAndStartsTheServiceUndetermined) {
  // Capturing has to begin before StartUp(), because the two expected lines are logged during it.
  // The comparison is exact, so one additional log line anywhere in the start-up fails the test.
  engine::LogCapture log;
  TapdaqHandler* handler = StartUp();
  EXPECT_EQ(handler->gameObject()->scene(), engine::SceneManager::persistentScene());
  EXPECT_EQ(ads()->gameObject()->scene(), engine::SceneManager::persistentScene());
  EXPECT_TRUE(AdService::started());
  // All three consent answers go out as Undetermined, which is distinct from a refusal, and no
  // user id is set or forwarded.
  engine::AdConsentStatus c = AdService::consent();
  EXPECT_EQ(c.userSubjectToGdpr, engine::AdConsent::Undetermined);
  EXPECT_EQ(c.consentGiven, engine::AdConsent::Undetermined);
  EXPECT_EQ(c.ageRestrictedUser, engine::AdConsent::Undetermined);
  EXPECT_EQ(AdService::userId(), std::nullopt);
  EXPECT_FALSE(AdService::forwardUserId());
  // Testing a delegate as a bool asks for a live target as well as an assignment: one whose target
  // was destroyed reads false, as the confirmation test further down relies on.
  EXPECT_TRUE(TapdaqManager::NotifyAdAvailable);
  EXPECT_TRUE(TapdaqManager::NotifyTapdaqReady);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"AX >> Initialize Tapdaq", "AX >> Tapdaq Initialized"}));
}

TEST_F(AdWrapperTest, TheReadyCallbackRunsOnceTheConfigurationHasLoaded) {
  int ready = 0;
  // Only the ready callback is given; the advert-available one is left empty, so start-up has to
  // work without it.
  ads()->InitTapdaq(AdAvailableDelegate(), TapdaqReadyDelegate(std::function<void()>([&] { ++ready; })));
  EXPECT_EQ(ready, 0) << "the service answers on a later frame, never inside the call";
  Run(0.3f);
  // Exactly one, so a callback repeated on later frames would fail here too.
  EXPECT_EQ(ready, 1);
}

TEST_F(AdWrapperTest, TheWrapperListensOnlyWhileActive) {
  StartUp();
  for (AdEventType t : kSubscribed) EXPECT_EQ(AdService::SubscriberCount(t), 1u) << AdEventTypeName(t);
  // Deactivating must drop every subscription and reactivating must add each back once. A count of
  // 2 at the end would mean that events are handled twice.
  ads()->gameObject()->SetActive(false);
  for (AdEventType t : kSubscribed) EXPECT_EQ(AdService::SubscriberCount(t), 0u) << AdEventTypeName(t);
  // Goes straight to the service, since the point is an answer that arrives while the wrapper is
  // not subscribed. The frames that follow are enough for that answer to be delivered and missed.
  AdService::Load(AdKind::Video, "vadvert");
  Run(1.0f);
  EXPECT_FALSE(ads()->IsVideoAdLoaded) << "an inactive wrapper hears nothing";
  ads()->gameObject()->SetActive(true);
  for (AdEventType t : kSubscribed) EXPECT_EQ(AdService::SubscriberCount(t), 1u) << AdEventTypeName(t);
}

// --- loading

TEST_F(AdWrapperTest, LoadAdAsksForEachKindByItsTagAndTheFlagFollowsTheAnswer) {
  struct Case {
    AdTypes type;
    const char* requestLine;
    const char* tag;
    // A pointer to the member lets one loop body check the flag that belongs to each kind.
    bool TapdaqManager::*flag;
  };
  const Case cases[] = {
      {AdTypes::Rewarded, "AX >> LoadRewardedVideo", "radvert", &TapdaqManager::IsRewardedAdLoaded},
      {AdTypes::Video, "AX >> LoadVideo", "vadvert", &TapdaqManager::IsVideoAdLoaded},
      {AdTypes::Interstitial, "AX >> LoadInterstitial", "iadvert", &TapdaqManager::IsInterstitialAdLoaded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Without a fresh start the request list would still hold the tags of earlier rows, and the
    // comparison with a single tag would fail from the second row on.
    SetUp();
    StartUp();
    engine::LogCapture log;
    ads()->LoadAd(c.type);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.requestLine});
    EXPECT_EQ(RequestedTags(), std::vector<std::string>{c.tag});
    EXPECT_FALSE(ads()->*c.flag) << "the flag waits for the service's answer";
    Run(1.0f);
    EXPECT_TRUE(ads()->*c.flag);
    log.Clear();
    // The flag is now set, so this second call must return before it logs or requests anything.
    // The one request still counted is the first call's.
    ads()->LoadAd(c.type);
    EXPECT_EQ(RequestedTags().size(), 1u) << "a loaded kind is not asked for again";
    EXPECT_TRUE(log.Lines().empty());
  }
}

// The two promotion kinds have no request of their own here: LoadAd must return without a log
// line, and a second of frames must not bring a late request either.
TEST_F(AdWrapperTest, LoadAdIgnoresThePromotionKinds) {
  StartUp();
  engine::LogCapture log;
  ads()->LoadAd(AdTypes::CPOverAll);
  ads()->LoadAd(AdTypes::CPCategory);
  Run(1.0f);
  EXPECT_TRUE(RequestedTags().empty());
  EXPECT_TRUE(log.Lines().empty());
}

// The chain goes from rewarded to video to interstitial. It stops when a request is filled, when
// the next kind down is already loaded, or after the interstitial. With a video preloaded, a
// failed rewarded request ends there: only "radvert" is asked for and the video flag stays true.
TEST_F(AdWrapperTest, AnUnfilledRequestFallsBackOneKindDown) {
  struct Case {
    const char* name;
    std::vector<AdTypes> preload;  // loaded first, with every request filled
    float rewarded, video, interstitial;  // fill rates afterwards
    AdTypes request;
    std::vector<std::string> requested;  // tags asked for after the preloads
    std::vector<bool> flags;             // rewarded, video, interstitial at the end
  };
  const Case cases[] = {
      {"every kind fails", {}, 0, 0, 0, AdTypes::Rewarded, {"radvert", "vadvert", "iadvert"}, {false, false, false}},
      {"rewarded fails, video fills", {}, 0, 1, 1, AdTypes::Rewarded, {"radvert", "vadvert"}, {false, true, false}},
      {"rewarded fails with a video loaded", {AdTypes::Video}, 0, 0, 0, AdTypes::Rewarded, {"radvert"},
       {false, true, false}},
      {"video fails, interstitial fills", {}, 0, 0, 1, AdTypes::Video, {"vadvert", "iadvert"}, {false, false, true}},
      {"video fails with an interstitial loaded", {AdTypes::Interstitial}, 0, 0, 0, AdTypes::Video, {"vadvert"},
       {false, false, true}},
      {"interstitial fails", {}, 1, 1, 0, AdTypes::Interstitial, {"iadvert"}, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartUp();
    for (AdTypes t : c.preload) Preload(t);
    // Taken after the preloads, so their requests are left out. One preloaded video makes this 1,
    // and RequestedTags(1) starts at the request under test.
    size_t before = AdService::LoadRequests().size();
    // Random mode with rates of 0 or 1 leaves nothing to chance, so each row has one outcome while
    // the kinds can still differ from each other.
    AdService::SetMode(AdMode::Random);
    AdService::SetFillRate(AdKind::Rewarded, c.rewarded);
    AdService::SetFillRate(AdKind::Video, c.video);
    AdService::SetFillRate(AdKind::Interstitial, c.interstitial);
    engine::LogCapture log;
    ads()->LoadAd(c.request);
    // Each step down waits for the previous request's answer, so a full chain needs three answers
    // in a row; hence more time than for a single load.
    Run(3.0f);
    EXPECT_EQ(RequestedTags(before), c.requested);
    // The prefix matches the request lines of all three kinds, so this counts attempts. A step
    // skipped because its kind is loaded must leave no such line.
    EXPECT_EQ(static_cast<size_t>(log.Count("AX >> Load")), c.requested.size()) << "a step not taken is not logged";
    EXPECT_FALSE(log.Contains("Ready. Call Show"));
    EXPECT_EQ(Flags(), c.flags);
  }
}

// The strict alternation shows that the next request goes out only in response to the previous
// refusal, not all three at once. Nothing follows the interstitial's refusal: the chain does not
// wrap round to the rewarded kind.
TEST_F(AdWrapperTest, TheFallbackChainLogsEachStep) {
  StartUp();
  AdService::SetMode(AdMode::Never);
  engine::LogCapture log;
  ads()->LoadAd(AdTypes::Rewarded);
  Run(3.0f);
  std::vector<std::string> expected = {
      "AX >> LoadRewardedVideo",
      "AX >> On Ad Not Available: radvert[REWARD_AD]",
      "AX >> LoadVideo",
      "AX >> On Ad Not Available: vadvert[VIDEO]",
      "AX >> LoadInterstitial",
      "AX >> On Ad Not Available: iadvert[INTERSTITIAL]",
  };
  EXPECT_EQ(log.Lines(), expected);
}

// Native adverts are requested from the service directly, and the wrapper only hears the answers.
// It logs them and does nothing else. In the Never rows this matters most, because a refused
// native advert must not enter the fallback chain, which would show up as a second request.
TEST_F(AdWrapperTest, NativeAdvertEventsChangeNoFlagAndStartNoRequest) {
  struct Case {
    AdMode mode;
    const char* tag;
    const char* line;
  };
  const Case cases[] = {
      {AdMode::Always, "overall", "AX >> On Ad Available: AdType=NATIVE_AD, Tag:overall"},
      {AdMode::Always, "category", "AX >> On Ad Available: AdType=NATIVE_AD, Tag:category"},
      {AdMode::Always, "banner", "AX >> On Ad Available: AdType=NATIVE_AD, Tag:banner"},
      {AdMode::Never, "overall", "AX >> On Ad Not Available: overall[NATIVE_AD]"},
      {AdMode::Never, "category", "AX >> On Ad Not Available: category[NATIVE_AD]"},
      {AdMode::Never, "banner", "AX >> On Ad Not Available: banner[NATIVE_AD]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SetUp();
    StartUp();
    AdService::SetMode(c.mode);
    engine::LogCapture log;
    AdService::Load(AdKind::Native, c.tag);
    Run(2.0f);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(AdService::LoadRequests().size(), 1u) << "only the native request itself";
  }
}

// The flag is picked by the kind carried in the event, so unfamiliar tags still count. The second
// load also shows that one kind's answer leaves another's flag alone: video stays true when the
// interstitial arrives.
TEST_F(AdWrapperTest, AnAvailableAdvertSetsItsKindsFlagWhateverItsTag) {
  StartUp();
  AdService::Load(AdKind::Video, "some-other-placement");
  Run(1.0f);
  EXPECT_EQ(Flags(), (std::vector<bool>{false, true, false}));
  AdService::Load(AdKind::Interstitial, "elsewhere");
  Run(2.0f);
  EXPECT_EQ(Flags(), (std::vector<bool>{false, true, true}));
}

// --- showing

struct ShowCase {
  const char* name;
  AdTypes type;
  AdKind kind;
  const char* tag;
  // Only the start of the line: the wrapper appends "True" or "False", the value of the kind's
  // flag when the show was called.
  const char* showLine;
  const char* didDisplayLine;
  bool TapdaqManager::*flag;
};
const ShowCase kShows[] = {
    {"interstitial", AdTypes::Interstitial, AdKind::Interstitial, "iadvert", "AX >> ShowInterstitial: ",
     "AX >> On Ad Did Display : INTERSTITIAL", &TapdaqManager::IsInterstitialAdLoaded},
    {"video", AdTypes::Video, AdKind::Video, "vadvert", "AX >> ShowVideo: ", "AX >> On Ad Did Display : VIDEO",
     &TapdaqManager::IsVideoAdLoaded},
    {"rewarded", AdTypes::Rewarded, AdKind::Rewarded, "radvert", "AX >> ShowRewardedVideo: ",
     "AX >> On Ad Did Display : REWARD_AD", &TapdaqManager::IsRewardedAdLoaded},
};

// The reward delegate matters for the rewarded kind alone. Any type other than interstitial and
// video falls to the rewarded show, so the table must not list the promotion kinds.
void CallShow(TapdaqManager* m, AdTypes type, RewardUserDelegate reward = {}) {
  switch (type) {
    case AdTypes::Interstitial: m->ShowInterstitial(); break;
    case AdTypes::Video: m->ShowVideo(); break;
    default: m->ShowRewardedVideo(std::move(reward)); break;
  }
}

TEST_F(AdWrapperTest, AShowPausesClearsTheFlagAtOnceAndTheCloseResumes) {
  for (const ShowCase& c : kShows) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartUp();
    Preload(c.type);
    ASSERT_TRUE(ads()->*c.flag);
    engine::LogCapture log;
    // Everything up to the next Frame() checks what the call does by itself: one log line, scale
    // 0, flag cleared, and the service already reporting what it shows. The display events come
    // with the next frame.
    CallShow(ads(), c.type);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{std::string(c.showLine) + "True"});
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(ads()->*c.flag) << "cleared before the advert has displayed";
    EXPECT_EQ(AdService::ShowingKind(), c.kind);
    EXPECT_EQ(AdService::ShowingTag(), c.tag);
    ads()->*c.flag = true;  // as if another advert of the kind became available before the display
    Frame();
    EXPECT_FALSE(ads()->*c.flag) << "the advert-displayed event clears its kind's flag";
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{std::string(c.showLine) + "True", "AX >> On Ad Will Display",
                                                     c.didDisplayLine}));
    EXPECT_EQ(Time::timeScale(), 0.0f) << "paused while the advert is on screen";
    // The close is reported on the next frame, and that frame runs at scale 0. Advert events
    // therefore must not depend on scaled time, or a paused game could not resume.
    AdService::CloseEarly();
    Frame();
    EXPECT_EQ(Time::timeScale(), 3.0f);
  }
}

TEST_F(AdWrapperTest, AShowWithItsFlagFalseShowsNothingAndResumesAtOnce) {
  for (const ShowCase& c : kShows) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartUp();
    // The service holds one, but the wrapper's flag is all that counts.
    AdService::Load(c.kind, c.tag);
    Run(1.0f);
    // The direct load above has set the flag through its event, so it is forced back to false to
    // make wrapper and service disagree.
    ads()->*c.flag = false;
    engine::LogCapture log;
    // Starts from 1, not 3, so that the final scale of 3 proves the show call set it. From 3, a
    // call that left the scale alone would pass as well.
    Time::SetTimeScale(1.0f);
    CallShow(ads(), c.type);
    std::vector<std::string> expected{std::string(c.showLine) + "False"};
    // The rewarded show has one more line when it is not ready; the other two kinds log only the
    // "False" line.
    if (c.type == AdTypes::Rewarded) expected.push_back("AX >> Rewarded Video With Tag:radvert Not Ready");
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_FALSE(AdService::IsShowing());
    EXPECT_TRUE(AdService::ShowRequests().empty());
    EXPECT_EQ(Time::timeScale(), 3.0f) << "nothing will close, so play resumes at once";
  }
}

// A close sets a fixed speed and does not restore the earlier one. With 1.0 before the show, the
// scale goes 1, then 0 while showing, then 3, not back to 1. A game paused for another reason also
// runs again once the advert closes.
TEST_F(AdWrapperTest, ClosingAnyAdvertSetsGameSpeedWhateverTheScaleWasBefore) {
  struct Case {
    float before;
    bool (*end)();
  };
  const Case cases[] = {{0.0f, &AdService::CloseEarly}, {0.0f, &AdService::WatchToEnd},
                        {1.0f, &AdService::WatchToEnd}, {3.0f, &AdService::CloseEarly}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    SetUp();
    StartUp();
    Preload(AdTypes::Video);
    Time::SetTimeScale(c.before);  // paused for another reason, or running
    ads()->ShowVideo();
    Frame();
    c.end();
    Frame();
    EXPECT_EQ(Time::timeScale(), 3.0f);
  }
}

TEST_F(AdWrapperTest, ADisplayFailureResumesAtOnceAndIsLoggedAsAnError) {
  struct Case {
    const char* name;
    bool failureMode;  // the service cannot display; otherwise the advert fails once on screen
  };
  for (const Case& c : {Case{"failure mode", true}, Case{"fails on screen", false}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartUp();
    Preload(AdTypes::Rewarded);
    // Set after the preload, so the load succeeds and only the display fails.
    AdService::SetDisplayFailure(c.failureMode);
    engine::LogCapture log;
    RewardTaker* taker = engine::CreateObject("hud")->AddComponent<RewardTaker>();
    ads()->ShowRewardedVideo(RewardUserDelegate(taker, &RewardTaker::Grant));
    // The failure-mode row skips this block, as its show call has already failed. The other row
    // needs a frame first to bring the advert on screen, and only then is it made to fail.
    if (!c.failureMode) {
      Frame();
      ASSERT_TRUE(AdService::IsShowing());
      AdService::FailDisplay();
    }
    // In both rows the failure is known to the service but not yet delivered, so the game is still
    // paused; the next frame brings the event and the resume.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Frame();
    EXPECT_EQ(Time::timeScale(), 3.0f);
    EXPECT_FALSE(AdService::IsShowing());
    // One failure gives exactly one error, and the rewarded player gets nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AX >> On Ad Error: the REWARD_AD advert for tag 'radvert' failed"));
    EXPECT_TRUE(taker->granted.empty());
  }
}

// --- the reward

TEST_F(AdWrapperTest, TheRewardCallbackRunsOnlyWhenTheRewardIsValidated) {
  struct Case {
    const char* name;
    float runFor;        // seconds the advert is left on screen
    bool (*end)();       // then this, if the advert is still showing
    size_t grants;
  };
  // The countdown ends somewhere between the last two times: 6 s on screen is enough for the
  // reward, 4.5 s is not. It runs while the game's scale is 0. Closing at 4.5 s must give nothing,
  // however near the end it is.
  const Case cases[] = {
      {"watched to the end", 0.5f, &AdService::WatchToEnd, 1},
      {"countdown ran out", 6.0f, nullptr, 1},
      {"closed early", 0.5f, &AdService::CloseEarly, 0},
      {"closed just before the end", 4.5f, &AdService::CloseEarly, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartUp();
    Preload(AdTypes::Rewarded);
    RewardTaker* taker = engine::CreateObject("hud")->AddComponent<RewardTaker>();
    engine::LogCapture log;
    ads()->ShowRewardedVideo(RewardUserDelegate(taker, &RewardTaker::Grant));
    Run(c.runFor);
    // The countdown row has no ending call, because the advert closes by itself during the run.
    if (c.end) c.end();
    Frame();
    EXPECT_EQ(taker->granted.size(), c.grants);
    // The size check above does not stop the test when it fails, but this guard at least keeps the
    // rows that expect no reward from indexing an empty list.
    if (c.grants) {
      EXPECT_EQ(taker->granted[0], "radvert");
    }
    EXPECT_EQ(log.Contains("AX >> OnRewardVideoValidated"), c.grants == 1);
    EXPECT_FALSE(AdService::IsShowing());
    EXPECT_EQ(Time::timeScale(), 3.0f);
  }
}

// The wrapper holds one reward callback, and each rewarded show replaces it, even a show that
// displays nothing. Here the first call puts the advert on screen, the second finds the flag false
// yet still stores its delegate, so watching the first advert to the end pays the second taker.
TEST_F(AdWrapperTest, TheLatestRewardedShowsCallbackTakesTheRewardAndIsKept) {
  StartUp();
  Preload(AdTypes::Rewarded);
  RewardTaker* first = engine::CreateObject("first")->AddComponent<RewardTaker>();
  RewardTaker* second = engine::CreateObject("second")->AddComponent<RewardTaker>();
  ads()->ShowRewardedVideo(RewardUserDelegate(first, &RewardTaker::Grant));
  Frame();
  ads()->ShowRewardedVideo(RewardUserDelegate(second, &RewardTaker::Grant));  // flag false: nothing shown
  AdService::WatchToEnd();
  Frame();
  EXPECT_TRUE(first->granted.empty());
  EXPECT_EQ(second->granted.size(), 1u);
  EXPECT_TRUE(TapdaqManager::NotifyReward) << "the callback is never cleared";
}

TEST_F(AdWrapperTest, AConfirmationWithNoLiveCallbackGrantsNothingAndIsReported) {
  struct Case {
    const char* name;
    bool destroyTarget;
    const char* error;
  };
  for (const Case& c : {Case{"empty callback", false, "RewardUserDelegate called while empty"},
                        Case{"target destroyed", true, "RewardUserDelegate called after its target was destroyed"}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartUp();
    Preload(AdTypes::Rewarded);
    // Stays empty in the first row. In the second it is bound to a component whose object is
    // destroyed before the show, so the wrapper receives a callback that was once valid.
    RewardUserDelegate callback;
    if (c.destroyTarget) {
      engine::GameObject* hud = engine::CreateObject("hud");
      callback = RewardUserDelegate(hud->AddComponent<RewardTaker>(), &RewardTaker::Grant);
      hud->Destroy();
    }
    ads()->ShowRewardedVideo(callback);
    Frame();
    // Both kinds of dead callback read as false, although only one of them was never assigned.
    EXPECT_FALSE(TapdaqManager::NotifyReward);
    engine::LogCapture log;
    AdService::WatchToEnd();
    Frame();
    // The confirmation is still handled and logged; only the call to the delegate fails, with its
    // own error text for each cause. The scale check after it shows that the failed call does not
    // stop the close from resuming the game.
    EXPECT_TRUE(log.Contains("AX >> OnRewardVideoValidated"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    EXPECT_EQ(Time::timeScale(), 3.0f);
  }
}

TEST_F(AdWrapperTest, IsRewardedAdReadyLogsAndAnswersTheFlag) {
  StartUp();
  engine::LogCapture log;
  EXPECT_FALSE(ads()->IsRewardedAdReady());
  Preload(AdTypes::Rewarded);
  EXPECT_TRUE(ads()->IsRewardedAdReady());
  // Preload adds its own request and answer lines to the log, so only lines that begin with the
  // query's prefix are kept.
  std::vector<std::string> ready;
  for (const std::string& line : log.Lines())
    if (line.rfind("AX >> isRewardedAdready", 0) == 0) ready.push_back(line);
  EXPECT_EQ(ready, (std::vector<std::string>{"AX >> isRewardedAdready : False", "AX >> isRewardedAdready : True"}));
}

// --- lifetimes and the start-up component

TEST_F(AdWrapperTest, FlagsAndSubscriptionsSurviveSceneLoads) {
  engine::SceneManager::Register("AdsNextScene", [](engine::Scene& s) { s.CreateObject("board"); });
  StartUp();
  Preload(AdTypes::Video);
  TapdaqManager* before = ads();
  // The load takes effect in the following frame, so the scene name is asserted only after it.
  engine::SceneManager::LoadScene("AdsNextScene");
  Frame();
  ASSERT_EQ(engine::SceneManager::activeSceneName(), "AdsNextScene");
  EXPECT_EQ(ads(), before);
  EXPECT_TRUE(ads()->IsVideoAdLoaded);
  // The unchanged pointer and flag alone would not prove that events still arrive. This load does,
  // because the flag can only turn true through a new event.
  Preload(AdTypes::Rewarded);
  EXPECT_TRUE(ads()->IsRewardedAdLoaded);
  EXPECT_NE(engine::FindObjectOfType<TapdaqHandler>(), nullptr);
}

TEST_F(AdWrapperTest, AWrapperPlacedInASceneIsKeptAcrossScenes) {
  engine::SceneManager::Register("AdsWithWrapper", [](engine::Scene& s) {
    s.CreateObject("ads")->AddComponent<TapdaqManager>();
  });
  engine::SceneManager::Register("AdsAfter", [](engine::Scene& s) { s.CreateObject("board"); });
  engine::SceneManager::LoadScene("AdsWithWrapper");
  Frame();
  // Reads the registered wrapper and checks it for null, as ads() could supply one on demand and
  // hide a placed wrapper that failed to register.
  TapdaqManager* placed = TapdaqManager::RegisteredInstance();
  ASSERT_NE(placed, nullptr);
  engine::SceneManager::LoadScene("AdsAfter");
  Frame();
  EXPECT_EQ(ads(), placed);
  EXPECT_TRUE(placed->subscribed());
}

TEST_F(AdWrapperTest, CloseMenuAdHidesThePromotionObjectAndRequestAdAsksForAVideo) {
  TapdaqHandler* handler = StartUp();
  // Methods are called by name, so these strings must match the names the handler answers to. With
  // no promotion object assigned the call has to return quietly.
  handler->CallMethod("CloseMenuAd");  // none assigned: nothing happens
  engine::GameObject* promo = engine::CreateObject("MainMenuCP");
  handler->mainMenuCPObject = promo;
  handler->CallMethod("CloseMenuAd");
  EXPECT_FALSE(promo->activeSelf());
  handler->CallMethod("RequestAd");
  EXPECT_EQ(RequestedTags(), std::vector<std::string>{"vadvert"});
}

// --- whole runs

// What a rescue offer does with the wrapper: a rewarded video if one is ready, else a plain video, else an
// interstitial; then a new rewarded video is requested.
void AskForARescue(TapdaqManager* m, RewardTaker* hud) {
  if (m->IsRewardedAdReady()) m->ShowRewardedVideo(RewardUserDelegate(hud, &RewardTaker::Grant));
  else if (m->IsVideoAdLoaded) m->ShowVideo();
  else if (m->IsInterstitialAdLoaded) m->ShowInterstitial();
  // Runs whichever branch was taken. After a rewarded show the flag is already cleared, so the
  // request goes out while that advert is still on screen and the next one can be ready for the
  // following rescue.
  m->LoadAd(AdTypes::Rewarded);
}

TEST_F(AdWrapperTest, ARunOfRescuesInEveryModeEndsAtGameSpeedWithNoAdvertShowing) {
  struct Case {
    AdMode mode;
    uint32_t seed;
  };
  const Case cases[] = {{AdMode::Always, 1}, {AdMode::Never, 1}, {AdMode::Random, 1}, {AdMode::Random, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::AdModeName(c.mode)) + " seed " + std::to_string(c.seed));
    SetUp();
    // Comes after SetUp(), which sets Always, and before StartUp(), so the whole run uses the
    // row's mode and seed. The fixed seed makes the Random rows repeatable.
    AdService::SetMode(c.mode);
    AdService::SetSeed(c.seed);
    StartUp();
    RewardTaker* hud = engine::CreateObject("hud")->AddComponent<RewardTaker>();
    ads()->LoadAd(AdTypes::Rewarded);
    Run(2.0f);
    for (int rescue = 0; rescue < 6; ++rescue) {
      AskForARescue(ads(), hud);
      // Odd rescues are cut short after one second, even ones are left to run out. In Always mode
      // that means rescues 0, 2 and 4 pay and 1, 3 and 5 do not, which gives the three rewards
      // expected below.
      if (rescue % 2 == 1 && AdService::IsShowing()) {
        Run(1.0f);
        AdService::CloseEarly();
      }
      Run(8.0f);  // long enough for any advert's countdown to run out
    }
    EXPECT_EQ(Time::timeScale(), 3.0f);
    EXPECT_FALSE(AdService::IsShowing());
    if (c.mode == AdMode::Always) {
      EXPECT_EQ(hud->granted.size(), 3u) << "the three rewarded videos watched to the end";
    }
    // With no request filled no flag turns true, so no branch of the rescue calls a show and the
    // scale is never touched.
    if (c.mode == AdMode::Never) {
      EXPECT_TRUE(AdService::ShowRequests().empty());
    }
  }
}

}  // namespace
}  // namespace game
