// The simulated social service: callbacks a Tick later, the failure mode of initialisation, the login
// and share dialogs, the analytics log (what it holds, that names cannot forge lines, that it never holds
// the access token), and refusals before initialisation.
#include "platform/services/SocialService.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/services/WallClock.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "support/EngineFixture.h"
#include "support/TemporaryFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test a headless application, a fixed clock and helpers to initialise the service and
// read its dialog. The tests call Tick themselves, which lets them look at the state between a
// request and its queued answer.
class SocialServiceTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Application::ResetForTests();
    Application::UseHeadless();
    // This second is 2023-11-14T22:13:20Z, the time stamp the analytics test expects on each of
    // its lines.
    WallClock::SetFixed(WallClock::TimePoint(std::chrono::seconds(1'700'000'000)));
  }
  void TearDown() override {
    // Several tests install a sheet whose closure refers to their own local variables, so it must
    // not outlive the test.
    SocialService::SetShareSheet({});  // the front end's: a reset keeps it
    EngineFixture::TearDown();
    Application::ResetForTests();
    // Without this the fixed time would carry over into tests that run later in the same process.
    WallClock::Reset();
  }
  // A failed ASSERT returns only from this helper, not from the calling test, which goes on with
  // its next line. Tick(0) is enough because the callback waits for a tick, not for time to pass.
  static void InitNow() {
    SocialService::Init();
    SocialService::Tick(0);
    ASSERT_TRUE(SocialService::IsInitialized());
  }
  // A missing object or text component yields a marker string, so a comparison fails with a
  // readable message instead of a null pointer being followed.
  static std::string TextOf(const char* name) {
    GameObject* o = FindObjectByName(name);
    return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text() : "<missing>";
  }
};

TEST_F(SocialServiceTest, InitialisationCompletesAtTheNextTickNotInsideTheCall) {
  int calls = 0;
  SocialService::Init([&calls] {
    ++calls;
    // The state is already updated when the callback runs, so callers may use the service from
    // inside it.
    EXPECT_TRUE(SocialService::IsInitialized());
  });
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(SocialService::IsInitialized());
  SocialService::Tick(1.0f / 60);
  EXPECT_EQ(calls, 1);
  SocialService::Tick(1.0f / 60);
  // A further tick must not repeat the callback: each Init is answered once.
  EXPECT_EQ(calls, 1);
}

TEST_F(SocialServiceTest, FailedInitialisationsCallBackUninitialisedThenSucceed) {
  SocialService::SetInitFailures(2);
  std::vector<bool> outcomes;
  // The callback carries no success flag, so a caller learns the outcome by asking IsInitialized,
  // as this one does.
  auto record = [&outcomes] { outcomes.push_back(SocialService::IsInitialized()); };
  for (int i = 0; i < 3; ++i) {
    SocialService::Init(record);
    SocialService::Tick(0);
  }
  // The count of two is used up by the first two attempts, and the third gets through.
  EXPECT_EQ(outcomes, (std::vector<bool>{false, false, true}));

  // Reset undoes the success above and also restarts the request count: the check below expects 5,
  // not 3 + 5 = 8.
  SocialService::Reset();
  SocialService::SetInitFailures(SocialService::kAlwaysFail);
  for (int i = 0; i < 5; ++i) {
    SocialService::Init();
    SocialService::Tick(0);
  }
  EXPECT_FALSE(SocialService::IsInitialized());
  EXPECT_EQ(SocialService::InitRequestCount(), 5);
}

TEST_F(SocialServiceTest, ACallbackQueuedByACallbackWaitsForTheNextTick) {
  int second = 0;
  // The inner Init is called when the service is already initialised, and its callback is still
  // queued rather than run on the spot.
  SocialService::Init([&second] { SocialService::Init([&second] { ++second; }); });
  SocialService::Tick(0);
  // A tick runs only what was queued before it began, so a callback that keeps asking again cannot
  // hold one tick in an endless loop.
  EXPECT_EQ(second, 0);
  EXPECT_EQ(SocialService::QueuedCallbackCount(), 1u);
  SocialService::Tick(0);
  EXPECT_EQ(second, 1);
}

TEST_F(SocialServiceTest, ActivationsAndEventsAreWrittenToTheAnalyticsLog) {
  const testing_support::TemporaryFolder temporary("social");
  const fs::path& folder = temporary.Path();
  SocialService::SetAnalyticsFile(folder / SocialService::kAnalyticsFileName);
  InitNow();
  SocialService::ActivateApp();
  SocialService::LogAppEvent("level_won");
  // The name holds a line break and quotes. Both must come out escaped, so that one event stays
  // one line and the name cannot end its own quoted field.
  SocialService::LogAppEvent("bad\nname \"x\"", 2.5f, {{"level", "3"}});
  // The value and the parameters appear only in the third line; the event logged with a name alone
  // has neither.
  const std::vector<std::string> expected = {
      "2023-11-14T22:13:20Z activate_app",
      "2023-11-14T22:13:20Z app_event \"level_won\"",
      "2023-11-14T22:13:20Z app_event \"bad\\nname \\\"x\\\"\" value=2.5 parameters={\"level\":\"3\"}",
  };
  EXPECT_EQ(SocialService::AnalyticsLines(), expected);
  // Asking for more lines than there are returns the three that exist, oldest first.
  EXPECT_EQ(SocialService::ReadAnalyticsTail(10), expected);
  // A shorter tail keeps the newest line, not the first.
  EXPECT_EQ(SocialService::ReadAnalyticsTail(1), std::vector<std::string>{expected.back()});
  EXPECT_EQ(SocialService::ActivationCount(), 1);
}

TEST_F(SocialServiceTest, BeforeInitialisationActivationAndEventsAreRefused) {
  LogCapture log;
  SocialService::ActivateApp();
  SocialService::LogAppEvent("x");
  // One error for each refused call. The checks below make sure that a refusal leaves no line and
  // no counted activation behind, so nothing is held back to be written after initialisation.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("ActivateApp was called before the service was initialised"));
  EXPECT_TRUE(SocialService::AnalyticsLines().empty());
  EXPECT_EQ(SocialService::ActivationCount(), 0);
}

TEST_F(SocialServiceTest, ShareShowsTitleDescriptionAndLinkAndCopiesTheLinkWhenConfirmed) {
  InitNow();
  std::vector<SocialResult> results;
  auto record = [&results](const SocialResult& r) { results.push_back(r); };
  const ShareLinkContent content{"https://apps.apple.com/app/id1", "A title", "A description", ""};

  SocialService::ShareLink(content, record);
  ASSERT_EQ(SocialService::DialogShowing(), SocialDialogKind::Share);
  EXPECT_EQ(TextOf("SocialDialogTitle"), "A title");
  // The link follows the description after a blank line, so the player sees the address that
  // confirming will copy.
  EXPECT_EQ(TextOf("SocialDialogText"), "A description\n\nhttps://apps.apple.com/app/id1");
  ASSERT_NE(FindObjectByName("SocialDialogConfirm"), nullptr);
  EXPECT_TRUE(FindObjectByName("SocialDialogConfirm")->GetComponent<Button>()->Press());
  EXPECT_EQ(SocialService::DialogShowing(), SocialDialogKind::None);
  // Pressing the button closes the dialog at once, but the result is only queued and reaches the
  // delegate at the next tick.
  EXPECT_TRUE(results.empty());
  SocialService::Tick(0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].cancelled);
  EXPECT_EQ(results[0].error, "");
  EXPECT_EQ(Application::ClipboardText(), content.contentURL);

  // The confirmed share left the link on the clipboard. Clearing it first makes the last check
  // prove that cancelling copies nothing.
  Application::SetClipboardText("");
  SocialService::ShareLink(content, record);
  EXPECT_TRUE(FindObjectByName("SocialDialogCancel")->GetComponent<Button>()->Press());
  SocialService::Tick(0);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[1].cancelled);
  // Cancelling is not a failure: the flag is set and the error stays empty.
  EXPECT_EQ(results[1].error, "");
  EXPECT_EQ(Application::ClipboardText(), "");
}

TEST_F(SocialServiceTest, ShareRefusalsArriveAsErrorResults) {
  struct Case {
    bool initialise;
    std::string link;
    std::string error;
  };
  // Each error is a fragment searched for in the full message. The refusals cover a call made too
  // early, a scheme other than a web one, a space inside the host and an empty link.
  const std::vector<Case> cases = {
      {false, "https://example.com", "before the social service was initialised"},
      {true, "javascript:alert(1)", "the share link is not a web address"},
      {true, "https://exa mple.com", "the share link is not a web address: "},
      {true, "", "the share link is not a web address"},
  };
  for (const Case& c : cases) {
    // Puts the service back to uninitialised before each case, which the first one needs and which
    // keeps a case from leaning on the one before it.
    SocialService::Reset();
    if (c.initialise) InitNow();
    std::vector<SocialResult> results;
    SocialService::ShareLink({c.link, "t", "d", ""}, [&results](const SocialResult& r) { results.push_back(r); });
    EXPECT_EQ(SocialService::DialogShowing(), SocialDialogKind::None) << c.link;
    SocialService::Tick(0);
    ASSERT_EQ(results.size(), 1u) << c.link;
    // A refusal is told apart from a cancel: the flag stays false and the error says why.
    EXPECT_FALSE(results[0].cancelled);
    EXPECT_NE(results[0].error.find(c.error), std::string::npos) << c.link << ": " << results[0].error;
  }
}

TEST_F(SocialServiceTest, TheNextShareErrorIsAnsweredWithoutADialog) {
  InitNow();
  // Valid content is used here, so the error can only come from this setting and not from the link
  // check.
  SocialService::SetNextShareError("network down");
  std::vector<SocialResult> results;
  auto record = [&results](const SocialResult& r) { results.push_back(r); };
  SocialService::ShareLink({"https://example.com", "t", "d", ""}, record);
  EXPECT_EQ(SocialService::DialogShowing(), SocialDialogKind::None);
  SocialService::Tick(0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].error, "network down");
  // Only the next one.
  SocialService::ShareLink({"https://example.com", "t", "d", ""}, record);
  // The injected error was used up by the first share, so the same content now opens the dialog.
  EXPECT_EQ(SocialService::DialogShowing(), SocialDialogKind::Share);
}

TEST_F(SocialServiceTest, AnInstalledShareSheetTakesTheShareInsteadOfTheDialogAndAnswersAtTheNextTick) {
  InitNow();
  std::vector<ShareLinkContent> shown;
  SocialService::ResultDelegate answer;
  // The sheet keeps the delegate instead of calling it, as a real one would while the player
  // decides. The test then answers at a moment of its choosing.
  SocialService::SetShareSheet([&](const ShareLinkContent& content, SocialService::ResultDelegate done) {
    shown.push_back(content);
    answer = std::move(done);
  });
  std::vector<SocialResult> results;
  auto record = [&results](const SocialResult& r) { results.push_back(r); };
  const ShareLinkContent content{"https://example.com/game/", "A title", "A description", ""};
  struct Case {
    const char* what;
    SocialResult sheetSays;
  };
  // The sheet's answer must pass through unchanged for each of the three outcomes; the checks
  // compare the cancelled flag and the error.
  const Case cases[] = {{"shared", {false, "", "shared"}},
                        {"cancelled", {true, "", "share cancelled"}},
                        {"failed", {false, "no clipboard", ""}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    results.clear();
    SocialService::ShareLink(content, record);
    EXPECT_EQ(SocialService::DialogShowing(), SocialDialogKind::None) << "no simulated dialog";
    // Guards the calls to back() below, which need at least one entry.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().contentURL, content.contentURL);
    EXPECT_EQ(shown.back().contentTitle, "A title");
    EXPECT_EQ(shown.back().contentDescription, "A description");
    answer(c.sheetSays);
    EXPECT_TRUE(results.empty()) << "never inside the sheet's answer";
    SocialService::Tick(0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].cancelled, c.sheetSays.cancelled);
    EXPECT_EQ(results[0].error, c.sheetSays.error);
  }
  // The checks still come first: a bad link never reaches the sheet.
  const size_t before = shown.size();
  SocialService::ShareLink({"javascript:alert(1)", "t", "d", ""}, record);
  EXPECT_EQ(shown.size(), before);
  // The sheet is the front end's: a reset of the service keeps it; removing it brings the dialog back.
  SocialService::Reset();
  InitNow();
  SocialService::ShareLink(content, record);
  // One more entry than before shows that the sheet outlived the reset and was handed this share.
  EXPECT_EQ(shown.size(), before + 1);
  SocialService::SetShareSheet({});
  // The share above was never answered by its sheet, and that does not block this one from opening
  // the dialog.
  SocialService::ShareLink(content, record);
  EXPECT_EQ(SocialService::DialogShowing(), SocialDialogKind::Share);
}

TEST_F(SocialServiceTest, LoginGivesATokenThatNeverReachesTheLogOrTheAnalyticsFile) {
  const testing_support::TemporaryFolder temporary("social");
  const fs::path& folder = temporary.Path();
  SocialService::SetAnalyticsFile(folder / SocialService::kAnalyticsFileName);
  // Capturing starts before initialisation and login, so a token written at any point of the flow
  // would be found.
  LogCapture log;
  InitNow();
  std::vector<bool> visibility;
  // A second Init on a running service is how the visibility delegate gets attached. Over the
  // login it receives false and then true.
  SocialService::Init({}, [&visibility](bool shown) { visibility.push_back(shown); });
  SocialService::Tick(0);

  std::vector<SocialResult> results;
  // An empty permission list is replaced by the default permission, which must show both in the
  // dialog text and in the token granted.
  SocialService::LogInWithReadPermissions({}, [&results](const SocialResult& r) { results.push_back(r); });
  ASSERT_EQ(SocialService::DialogShowing(), SocialDialogKind::Login);
  EXPECT_NE(TextOf("SocialDialogText").find(SocialService::kDefaultPermission), std::string::npos);
  EXPECT_TRUE(SocialService::ConfirmDialog());
  SocialService::Tick(0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].cancelled);
  ASSERT_TRUE(SocialService::IsLoggedIn());
  const auto token = SocialService::CurrentAccessToken();
  // Stops the test here if there is no token, since the lines below look inside it.
  ASSERT_TRUE(token.has_value());
  EXPECT_EQ(token->tokenString.size(), 40u);
  EXPECT_EQ(token->permissions, std::vector<std::string>{SocialService::kDefaultPermission});
  EXPECT_EQ(visibility, (std::vector<bool>{false, true}));

  // These give the log and the file something to hold after the login, when a token exists that
  // could leak into them.
  SocialService::ActivateApp();
  SocialService::LogAppEvent("after_login");
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(token->tokenString), std::string::npos) << line;
  std::ifstream in(folder / SocialService::kAnalyticsFileName);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty or unreadable file would pass the search below without proving anything.
  EXPECT_FALSE(file.empty());
  EXPECT_EQ(file.find(token->tokenString), std::string::npos);
}

TEST_F(SocialServiceTest, ACancelledLoginLeavesNobodyLoggedInAndASecondDialogIsRefused) {
  InitNow();
  std::vector<SocialResult> results;
  auto record = [&results](const SocialResult& r) { results.push_back(r); };
  SocialService::LogInWithReadPermissions({"email"}, record);
  SocialService::ShareLink({"https://example.com", "t", "d", ""}, record);  // refused: login dialog is up
  SocialService::Tick(0);
  // Only the refused share has an answer so far. The login dialog is still open, so its own result
  // comes second, after the cancel.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_NE(results[0].error.find("while another dialog is open"), std::string::npos);
  EXPECT_TRUE(SocialService::CancelDialog());
  SocialService::Tick(0);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[1].cancelled);
  EXPECT_FALSE(SocialService::IsLoggedIn());
  EXPECT_FALSE(SocialService::CurrentAccessToken().has_value());
  // With no dialog open there is nothing to cancel, and the call reports that by returning false.
  EXPECT_FALSE(SocialService::CancelDialog());
}

TEST_F(SocialServiceTest, TheDialogSurvivesASceneLoadAndEngineResetClearsTheService) {
  SceneManager::Register("Empty", [](Scene&) {});
  InitNow();
  // The result delegate is empty, as the test only follows the dialog and needs no answer.
  SocialService::ShareLink({"https://example.com", "t", "d", ""}, {});
  SceneManager::LoadScene("Empty");
  // A frame is run after the load before looking, so the dialog is checked once the engine has
  // moved on with the new scene.
  Engine::Frame(1.0 / 60);
  EXPECT_NE(FindObjectByName("SocialDialog"), nullptr);
  // Resetting the engine alone must be enough: the test never calls the service's own Reset, yet
  // the state and the dialog object are gone.
  Engine::Reset();
  EXPECT_FALSE(SocialService::IsInitialized());
  EXPECT_EQ(SocialService::DialogShowing(), SocialDialogKind::None);
  EXPECT_EQ(FindObjectByName("SocialDialog"), nullptr);
}

}  // namespace
}  // namespace engine
