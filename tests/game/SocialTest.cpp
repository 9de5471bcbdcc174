// The social components against the simulated social service: the analytics manager's start-up, its
// guard while an initialisation is pending, its retries, activation on resume; the simpler starter; and
// the share and login buttons with their log lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Constants.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Systems.h"
#include "platform/services/SocialService.h"
#include "platform/widgets/Text.h"
#include "social/FBAnalyticsManager.h"
#include "social/FBInitializer.h"
#include "social/facebookShareApp.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::SocialService;

// Each test puts a component on a fresh object with Create, which runs its Awake at once, and then
// steps frames, in which the simulated service answers queued requests and Start methods run. The
// service, the application, the constants and the manager's Instance are static state shared
// between tests, so SetUp and TearDown put them back; the request and activation counts the tests
// expect start from zero.
class SocialTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The frame loop runs the services, as in the game.
    engine::InstallEngineSystems();
    engine::Application::ResetForTests();
    engine::Application::UseHeadless();
    // Instance is static and can still refer to a manager from an earlier test, so it is cleared
    // before this one creates its own.
    FBAnalyticsManager::Instance.Reset();
  }
  void TearDown() override {
    GameFixture::TearDown();
    engine::Application::ResetForTests();
    // The share dialog test overwrites the store id and the web address; without this the later
    // tests would build their links from its values.
    Constants::ResetToInitialValues();
  }
  // One frame; the frame loop runs the service.
  static void Frame() {
    engine::Engine::Frame(1.0 / 60);
  }
  template <class T>
  static T* Create(const char* name = "Social") {
    T* c = engine::CreateObject(name)->AddComponent<T>();
    return c;
  }
  // Init only queues the request and Tick answers it. Calling both here brings the service up
  // without running a frame, so a component created next finds it already started.
  static void InitialiseService() {
    SocialService::Init();
    SocialService::Tick(0);
  }
};

TEST_F(SocialTest, TheManagerStartsTheServiceAndActivatesOnceItIsUp) {
  LogCapture log;
  FBAnalyticsManager* manager = Create<FBAnalyticsManager>();
  EXPECT_EQ(FBAnalyticsManager::Instance.Get(), manager);
  EXPECT_TRUE(manager->isInitializing);
  // No frame has run yet, so these lines come from AddComponent itself. The second one prints the
  // flag as it was on entry, before InitFB set it.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Awake", "InitFB (initializing: False)", "Start initializing Facebook..."}));
  log.Clear();

  // While the start is pending, InitFB only writes its line.
  manager->InitFB();
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"InitFB (initializing: True)"});
  // Still one request: the call made while the start was pending was dropped, not queued behind
  // the first.
  EXPECT_EQ(SocialService::InitRequestCount(), 1);
  log.Clear();

  // The answer arrives inside this frame, and its callback both clears isInitializing and reports
  // the first activation.
  Frame();
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"Facebook Initialization Complete: True"});
  EXPECT_FALSE(manager->isInitializing);
  EXPECT_EQ(SocialService::ActivationCount(), 1);
}

TEST_F(SocialTest, ResumingWhileInitialisingReportsNoActivationResumingAfterwardsDoes) {
  FBAnalyticsManager* manager = Create<FBAnalyticsManager>();
  LogCapture log;
  // The service is still starting, so the resume is logged and nothing else happens; an activation
  // now would come before the service is up.
  engine::Engine::ApplicationPause(false);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"OnApplicationPause:False"});
  EXPECT_EQ(SocialService::ActivationCount(), 0);
  Frame();
  ASSERT_FALSE(manager->isInitializing);
  // This activation comes from the completed start. The earlier resume was not stored up, or the
  // count would be 2.
  EXPECT_EQ(SocialService::ActivationCount(), 1);
  log.Clear();
  engine::Engine::ApplicationPause(true);
  // Going into the background reports nothing; only the resume below raises the count, from 1 to
  // 2.
  EXPECT_EQ(SocialService::ActivationCount(), 1);
  engine::Engine::ApplicationPause(false);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"OnApplicationPause:True", "OnApplicationPause:False"}));
  EXPECT_EQ(SocialService::ActivationCount(), 2);
}

TEST_F(SocialTest, AFailedStartIsRetriedAtOnceUntilTheServiceComesUp) {
  SocialService::SetInitFailures(3);
  LogCapture log;
  FBAnalyticsManager* manager = Create<FBAnalyticsManager>();
  // Each frame answers one request with a failure, and the callback asks again straight away. That
  // new request waits for the next frame, so the flag is set again and one callback is queued
  // whenever the loop looks.
  for (int i = 0; i < 3; ++i) {
    Frame();
    EXPECT_TRUE(manager->isInitializing) << i;  // the retry is already asked for
    EXPECT_EQ(SocialService::QueuedCallbackCount(), 1u) << i;  // one attempt at a time
  }
  Frame();
  EXPECT_FALSE(manager->isInitializing);
  EXPECT_EQ(log.Count("Facebook Initialization Complete: False"), 3);
  EXPECT_EQ(log.Count("Facebook Initialization Complete: True"), 1);
  EXPECT_EQ(log.Count("Start initializing Facebook..."), 4);
  // One request from Awake and one retry after each of the three failures make 4; the fourth is
  // the one that succeeds.
  EXPECT_EQ(SocialService::InitRequestCount(), 4);
  EXPECT_EQ(SocialService::ActivationCount(), 1);
  // Nothing more is asked for once it is up.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(SocialService::InitRequestCount(), 4);
}

TEST_F(SocialTest, AServiceThatNeverStartsIsAskedOncePerFrameNeverMoreOften) {
  SocialService::SetInitFailures(SocialService::kAlwaysFail);
  Create<FBAnalyticsManager>();
  for (int i = 0; i < 10; ++i) Frame();
  // One request from Awake plus one retry in each of the 10 frames. A retry answered within the
  // same frame would never return, as this service fails every time.
  EXPECT_EQ(SocialService::InitRequestCount(), 11);
  EXPECT_EQ(SocialService::ActivationCount(), 0);
}

TEST_F(SocialTest, AManagerWokenAfterStartUpOnlyActivatesAndTakesOverTheInstance) {
  FBAnalyticsManager* first = Create<FBAnalyticsManager>();
  Frame();
  LogCapture log;
  FBAnalyticsManager* second = Create<FBAnalyticsManager>("Second");
  // The manager woken last replaces the earlier one in Instance, although the first was created
  // before it and had already started the service.
  EXPECT_EQ(FBAnalyticsManager::Instance.Get(), second);
  EXPECT_NE(first, second);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Awake", "InitFB (initializing: False)",
                                                   "FB already initialized. Just activate."}));
  // The first manager activated when its start completed and the second in its Awake, which makes
  // 2 with no further request to the service.
  EXPECT_EQ(SocialService::ActivationCount(), 2);
}

TEST_F(SocialTest, TheManagerSurvivesSceneChangesAndLogsDesignEvents) {
  engine::SceneManager::Register("Empty", [](engine::Scene&) {});
  Create<FBAnalyticsManager>();
  Frame();  // starts: marked to survive
  engine::SceneManager::LoadScene("Empty");
  Frame();
  Frame();
  // Instance must still be set after the old scene has gone, and the next line calls through it.
  ASSERT_TRUE(FBAnalyticsManager::Instance);
  FBAnalyticsManager::Instance->LogDesignEvent("menu_opened");
  ASSERT_FALSE(SocialService::AnalyticsLines().empty());
  const std::string& last = SocialService::AnalyticsLines().back();
  // The recorded line has a prefix that ends at the first space. Only what follows it is compared,
  // so the prefix may change from run to run.
  EXPECT_EQ(last.substr(last.find(' ') + 1), "app_event \"menu_opened\"");
}

TEST_F(SocialTest, TheSimpleStarterInitialisesOrActivatesAndOnlyLogsAFailure) {
  {
    LogCapture log;
    Create<FBInitializer>();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Facebook:InitCalled"});
    Frame();
    // The capture was not cleared after the first check, so the list repeats the line written at
    // creation and adds the two from the frame.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Facebook:InitCalled", "Facebook:Initialized", "Facebook:ActivateApp"}));
    EXPECT_EQ(SocialService::ActivationCount(), 1);
  }
  {
    LogCapture log;
    Create<FBInitializer>("Again");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Facebook:ActivateApp"});
    EXPECT_EQ(SocialService::ActivationCount(), 2);
  }
  // The service is up after the two blocks above, and a starter would only activate it. Reset
  // takes it down and zeroes its counters, which is why the last block expects one request and not
  // two.
  SocialService::Reset();
  SocialService::SetInitFailures(SocialService::kAlwaysFail);
  {
    LogCapture log;
    Create<FBInitializer>("Failing");
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Facebook:InitCalled", "Facebook:NotActivateApp",
                                                     "Facebook:NotInitialized"}));
    // Three frames passed and the count is still 1: unlike the manager, this starter does not ask
    // again after a failure.
    EXPECT_EQ(SocialService::InitRequestCount(), 1);
  }
}

TEST_F(SocialTest, TheShareButtonStartsTheServiceOrActivates) {
  Create<facebookShareApp>();
  Frame();  // Start: not up yet, so it asks for a start without callbacks (answered at this frame's step)
  EXPECT_EQ(SocialService::InitRequestCount(), 1);
  // The service is up after this frame, yet nothing was activated, because the request carried no
  // callback that could do it. The second button finds the service running and activates it.
  EXPECT_EQ(SocialService::ActivationCount(), 0);
  EXPECT_TRUE(SocialService::IsInitialized());
  Create<facebookShareApp>("Second");
  Frame();
  EXPECT_EQ(SocialService::InitRequestCount(), 1);
  EXPECT_EQ(SocialService::ActivationCount(), 1);
}

TEST_F(SocialTest, ShareOutcomesAndTheirLogLines) {
  struct Case {
    const char* what;
    std::string nextError;  // answered instead of the dialog
    bool confirm;
    std::vector<std::string> lines;
  };
  // The lines are matched exactly. The error text follows the message with nothing between them,
  // and a cancel has no error text, so its line ends with the message.
  const std::vector<Case> cases = {
      {"cancelled", "", false, {" Shareable Link Erroer"}},
      {"failed", "no network", false, {" Shareable Link Erroerno network"}},
      {"shared", "", true, {}},
  };
  for (const Case& c : cases) {
    // Every case gets a new game, so no dialog, log line or pending error is carried over.
    // Headless mode and the service have to be set up again after it.
    testing_support::FreshGame();
    engine::Application::UseHeadless();
    InitialiseService();
    facebookShareApp* share = Create<facebookShareApp>();
    Frame();
    SocialService::SetNextShareError(c.nextError);
    // The capture begins after the frame in which the button's Start ran, so only lines from the
    // share itself are compared.
    LogCapture log;
    share->ShareonFaceBook();
    // With an error set, the service answers without opening a dialog, so there is nothing to
    // confirm or cancel; the frame below delivers the answer in either case.
    if (c.nextError.empty()) {
      ASSERT_EQ(SocialService::DialogShowing(), engine::SocialDialogKind::Share) << c.what;
      if (c.confirm) SocialService::ConfirmDialog();
      else SocialService::CancelDialog();
    }
    Frame();
    EXPECT_EQ(log.Lines(), c.lines) << c.what;
  }
  // This is read once, after the last case, which is the confirmed share. Putting another case
  // last would change what is being checked.
  EXPECT_EQ(engine::Application::ClipboardText(), facebookShareApp::ShareLink());
}

TEST_F(SocialTest, TheShareDialogShowsTheGamesTitleDescriptionAndTheLinkTheSettingsGive) {
  // The store id and the web address are deployment settings; with no store id the web address is
  // offered, and with neither the Google Play page.
  struct Case {
    const char* storeId;
    const char* webAddress;
    std::string link;
  };
  const Case cases[] = {
      {"1234567890", "https://morvath.example/play/", "https://apps.apple.com/app/id1234567890"},
      {"", "https://morvath.example/play/", "https://morvath.example/play/"},
      {"", "", "https://play.google.com/store/apps/details?id=" + std::string(engine::Application::Identifier())},
  };
  for (const Case& c : cases) {
    // The engine is emptied between cases because the dialog's texts are looked up by object name,
    // and a dialog left open by the previous case could be found instead. The systems must be
    // installed again afterwards.
    engine::Engine::Reset();
    engine::InstallEngineSystems();
    engine::Application::UseHeadless();
    // Both settings are written before the share is opened, since the link is built from them at
    // that moment.
    Constants::APP_STORE_ID = c.storeId;
    Constants::GAME_WEB_ADDRESS = c.webAddress;
    InitialiseService();
    facebookShareApp* share = Create<facebookShareApp>();
    share->ShareonFaceBook();
    // The dialog has to be open when this is called: the object found by name is used without a
    // null check.
    auto text = [](const char* name) {
      return engine::FindObjectByName(name)->GetComponent<engine::Text>()->text();
    };
    EXPECT_EQ(facebookShareApp::ShareLink(), c.link);
    EXPECT_EQ(text("SocialDialogTitle"), "Morvath's Mobile app");
    EXPECT_EQ(text("SocialDialogText"), "Play the app on IOS/Android\n\n" + c.link);
  }
}

TEST_F(SocialTest, ACancelledLoginIsAnErrorLineAndAConfirmedOneLogsNothing) {
  InitialiseService();
  facebookShareApp* share = Create<facebookShareApp>();
  {
    LogCapture log;
    share->Login();
    SocialService::CancelDialog();
    Frame();
    // Entries compares the level as well as the text, so this would fail if the line were written
    // as a plain message. The button's Start also runs in this frame and adds no line of its own.
    EXPECT_EQ(log.Entries(), (std::vector<engine::LogEntry>{{LogLevel::Error, "Cancelled Login"}}));
  }
  {
    LogCapture log;
    share->Login();
    SocialService::ConfirmDialog();
    Frame();
    EXPECT_TRUE(SocialService::IsLoggedIn());
    EXPECT_TRUE(log.Lines().empty());
  }
}

}  // namespace
}  // namespace game
