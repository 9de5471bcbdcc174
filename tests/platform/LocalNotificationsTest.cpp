// The local notification service: delays in whole seconds, replacement by id, showing when due (through a
// notifier, or listed in the log), removing the showing ones, the file that carries them to the next
// launch (and what happens to a damaged one), and the desktop notifier's argument vector.
#include "platform/services/LocalNotifications.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/WallClock.h"
#include "support/TemporaryFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using std::chrono::days;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Send passes this colour with each notification, so the notifier test can check that it arrives
// unchanged in bgColor.
constexpr NotificationColor32 kBlue{0, 153, 255, 255};
const WallClock::TimePoint kStart{seconds(1'700'000'000)};

// Due times are stored as milliseconds since the epoch, so expected time points go through the
// same unit before they are compared.
long long Ms(WallClock::TimePoint t) { return std::chrono::duration_cast<milliseconds>(t.time_since_epoch()).count(); }

// The service and the clock are static, so state would leak from one test to the next. Both ends
// of each test therefore reset them, and TearDown runs before folder_ is destroyed. With the clock
// fixed, time moves only through Advance, which lets the tests compare due times to the exact
// millisecond.
class LocalNotificationsTest : public testing::Test {
 protected:
  void SetUp() override {
    LocalNotifications::Reset();
    WallClock::SetFixed(kStart);
  }
  void TearDown() override {
    LocalNotifications::Reset();
    WallClock::Reset();
  }
  // This only names a path. Nothing is saved there until a test hands it to
  // LocalNotifications::Open.
  fs::path File() const { return folder_.Path() / LocalNotifications::kFileName; }
  static void Send(int id, WallClock::Duration delay, const std::string& message) {
    LocalNotifications::SendNotification(id, delay, "Title", message, kBlue, true, true, true, "app_icon", "", "default");
  }
  // Keeps the list's order, so comparing ids also checks the order of the notifications.
  static std::vector<int> Ids(const std::vector<LocalNotification>& list) {
    std::vector<int> ids;
    for (const auto& n : list) ids.push_back(n.id);
    return ids;
  }
  testing_support::TemporaryFolder folder_{"notify"};
};

TEST_F(LocalNotificationsTest, DelaysAreTakenInWholeSecondsAndNegativeOnesCountAsNow) {
  struct Case {
    WallClock::Duration delay;
    long long expectedMs;
  };
  // Fractions of a second are dropped, not rounded: a day less 3 microseconds becomes 86,399 s,
  // and 1999 ms becomes 1 s. A delay of -5 s becomes 0, so that one is due at kStart itself.
  const std::vector<Case> cases = {
      {days(1), 86'400'000},
      {days(1) - std::chrono::microseconds(3), 86'399'000},
      {milliseconds(1999), 1000},
      {seconds(-5), 0},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Send(static_cast<int>(i), cases[i].delay, "m");
    EXPECT_EQ(LocalNotifications::Pending().back().dueMilliseconds - Ms(kStart), cases[i].expectedMs) << i;
    // Pending is ordered by due time, so without this the one-day case would stay at the back and
    // the shorter ones after it would be compared with the wrong entry. The clock keeps its fixed
    // time.
    LocalNotifications::Reset();
  }
}

TEST_F(LocalNotificationsTest, SchedulingAnIdAgainReplacesItPendingOrShowing) {
  Send(1, hours(1), "first");
  Send(2, hours(2), "other");
  WallClock::Advance(hours(1));
  // The first version is due at this very moment but no Tick has run, so it is still pending and
  // is replaced there. The new delay counts from now: 1 h + 5 h puts it 6 h after kStart.
  Send(1, hours(5), "second");
  ASSERT_EQ(Ids(LocalNotifications::Pending()), (std::vector<int>{2, 1}));
  EXPECT_EQ(LocalNotifications::Pending()[1].message, "second");
  EXPECT_EQ(LocalNotifications::Pending()[1].dueMilliseconds, Ms(kStart + hours(6)));

  WallClock::Advance(hours(1));
  // Id 2 is due exactly now, at 2 h, and that already counts as due.
  LocalNotifications::Tick(0);
  ASSERT_EQ(Ids(LocalNotifications::Showing()), std::vector<int>{2});
  Send(2, hours(1), "again");
  EXPECT_TRUE(LocalNotifications::Showing().empty());
  // Id 2 was sent last but is due at 3 h, ahead of id 1 at 6 h, so it comes first.
  EXPECT_EQ(Ids(LocalNotifications::Pending()), (std::vector<int>{2, 1}));
}

TEST_F(LocalNotificationsTest, DueNotificationsGoToTheNotifierElseToTheLog) {
  std::vector<LocalNotification> shown;
  LocalNotifications::SetNotifier([&shown](const LocalNotification& n) {
    shown.push_back(n);
    return true;
  });
  Send(1, hours(2), "later");
  Send(2, hours(1), "sooner");
  LocalNotifications::Tick(0);
  EXPECT_TRUE(shown.empty());
  WallClock::Advance(hours(3));
  LocalNotifications::Tick(0);
  // One Tick delivers everything overdue, earliest due first, whatever the order of sending.
  ASSERT_EQ(Ids(shown), (std::vector<int>{2, 1}));
  EXPECT_EQ(shown[0].bgColor, kBlue);
  EXPECT_EQ(shown[0].bigIcon, "app_icon");
  EXPECT_EQ(Ids(LocalNotifications::Showing()), (std::vector<int>{2, 1}));

  // A notifier that fails, or none: the reminder is listed in the log instead.
  LocalNotifications::SetNotifier([](const LocalNotification&) { return false; });
  LogCapture log;
  Send(3, seconds(1), "listed");
  WallClock::Advance(seconds(1));
  LocalNotifications::Tick(0);
  // kStart is 22:13:20 UTC; three hours and then one second have passed, which gives 01:13:21 on
  // the next day.
  EXPECT_TRUE(log.Contains("Reminder 3 (due 2023-11-15T01:13:21Z) Title: listed"));
}

TEST_F(LocalNotificationsTest, ClearingRemovesOnlyTheShowingOnes) {
  // Each id equals its delay in days, so the id lists below read as days.
  for (int k = 1; k <= 7; ++k) Send(k, days(k), "day " + std::to_string(k));
  WallClock::Advance(days(3));
  LocalNotifications::Tick(0);
  EXPECT_EQ(Ids(LocalNotifications::Showing()), (std::vector<int>{1, 2, 3}));
  LocalNotifications::ClearNotifications();
  EXPECT_TRUE(LocalNotifications::Showing().empty());
  EXPECT_EQ(Ids(LocalNotifications::Pending()), (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(LocalNotifications::Pending().front().dueMilliseconds, Ms(kStart + days(4)));
}

TEST_F(LocalNotificationsTest, TheScheduleSurvivesARestartAndWhatCameDueMeanwhileIsListed) {
  LocalNotifications::Open(File());
  Send(1, days(1), "Its time to escape!");
  LocalNotification custom;
  // These values differ from the ones Send uses, so the whole-object comparison after the restart
  // shows that each of them came back from the file.
  custom.title = "T";
  custom.message = "with actions";
  custom.bgColor = {1, 2, 3, 4};
  custom.sound = false;
  custom.channel = "other";
  custom.actions = {{"open", "Open"}};
  // This overload takes the delay in milliseconds: 3 * 86,400,000 is three days, still ahead when
  // the game restarts after two.
  LocalNotifications::SendNotification(2, 3 * 86'400'000LL, custom);
  // A copy, taken before Reset empties the service; before[1] is the three-day notification.
  const std::vector<LocalNotification> before = LocalNotifications::Pending();

  // The game closes; two days pass; it starts again.
  LocalNotifications::Reset();
  WallClock::Advance(days(2));
  // Capturing starts before Open because Open itself lists what came due, without a Tick.
  LogCapture log;
  LocalNotifications::Open(File());
  EXPECT_TRUE(log.Contains("Reminder 1 (while you were away, due 2023-11-15T22:13:20Z) Title: Its time to escape!"));
  ASSERT_EQ(LocalNotifications::Showing().size(), 1u);
  EXPECT_EQ(LocalNotifications::Pending(), std::vector<LocalNotification>{before[1]});

  // Clearing must reach the file too, or id 1 would be showing again after this second restart.
  LocalNotifications::ClearNotifications();
  LocalNotifications::Reset();
  LocalNotifications::Open(File());
  EXPECT_TRUE(LocalNotifications::Showing().empty());
  EXPECT_EQ(Ids(LocalNotifications::Pending()), std::vector<int>{2});
}

TEST_F(LocalNotificationsTest, ADamagedFileIsSetAsideAndTheServiceStartsEmpty) {
  // Three depths of damage: no JSON at all, a list of the wrong type, and an entry with nothing
  // but its id.
  const std::vector<std::string> damaged = {
      "not json",
      "{\"notifications\": 3}",
      "{\"version\":1,\"notifications\":[{\"id\":1}]}",
  };
  for (const std::string& text : damaged) {
    // The temporary stream closes at the end of this statement, so the text is on disk before Open
    // reads it.
    std::ofstream(File()) << text;
    LocalNotifications::Reset();
    LogCapture log;
    LocalNotifications::Open(File());
    EXPECT_TRUE(LocalNotifications::Pending().empty()) << text;
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << text;
    fs::path aside = File();
    // += appends to the file name itself, where / would have added a folder level.
    aside += ".corrupt";
    ASSERT_TRUE(fs::exists(aside)) << text;
    std::ifstream in(aside);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, text);
    // Removed so that the next round's check can only be met by its own copy.
    fs::remove(aside);
    // The next schedule writes a good file again.
    Send(1, days(1), "m");
    // Forgets the schedule in memory, so the id found below must have come from the file.
    LocalNotifications::Reset();
    LocalNotifications::Open(File());
    EXPECT_EQ(Ids(LocalNotifications::Pending()), std::vector<int>{1}) << text;
  }
}

TEST_F(LocalNotificationsTest, WithoutOpenNothingTouchesTheDisk) {
  Send(1, days(1), "m");
  // This is the path the service holds, empty until Open; the next line asks about the fixture's
  // path.
  EXPECT_TRUE(LocalNotifications::File().empty());
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(LocalNotificationsTest, TheDesktopNotifierGetsTitleAndMessageAsSeparateArgumentsAfterTheOptions) {
  LocalNotification n;
  // A title that looks like an option must still be read as text, which is why "--" comes before
  // it. The message stays one argument, its spaces and shell characters untouched.
  n.title = "-v";
  n.message = "$(touch pwned); rm -rf ~";
  EXPECT_EQ(LocalNotifications::DesktopArguments(n),
            (std::vector<std::string>{"notify-send", "--app-name=Morvath's Maze", "--", "-v", "$(touch pwned); rm -rf ~"}));
}

TEST_F(LocalNotificationsTest, EngineResetForgetsTheScheduleButKeepsTheFile) {
  LocalNotifications::Open(File());
  Send(1, days(1), "m");
  Engine::Reset();
  EXPECT_TRUE(LocalNotifications::Pending().empty());
  EXPECT_TRUE(LocalNotifications::File().empty());
  // The schedule is still on disk for the next Open to load.
  EXPECT_TRUE(fs::exists(File()));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A stand-in notify-send on PATH records its arguments: a due reminder reaches it as an argument vector.
TEST_F(LocalNotificationsTest, TheDesktopNotifierStartsNotifySendFoundOnPath) {
  const fs::path record = folder_.Path() / "arguments";
  const fs::path fake = folder_.Path() / LocalNotifications::kDesktopProgram;
  {
    std::ofstream script(fake);
    // The script writes the argument count, then one argument per line, to a .part file and
    // renames it when complete. The wait below looks only for the final name, so it cannot read a
    // half-written record.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << ".part'\nmv '" << record.string()
           << ".part' '" << record.string() << "'\n";
  }
  // A new file is not executable by default, and the script has to be run as a program.
  fs::permissions(fake, fs::perms::owner_all);
  // Copied into a string because setenv may invalidate the pointer getenv returned.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Later used only to tell an unset variable from an empty one, so that restoring can unset it
  // again; the text comes from savedDisplay.
  const char* oldDisplay = std::getenv("DISPLAY");
  const std::string savedDisplay = oldDisplay ? oldDisplay : "";
  ::setenv("PATH", (folder_.path() + ":/usr/bin:/bin").c_str(), 1);
  ::setenv("DISPLAY", ":99", 1);
  const NotificationSink desktop = LocalNotifications::DesktopNotifier();
  // Kept in a variable and asserted only after the environment is restored, since a failing ASSERT
  // leaves the test at once and would leave PATH and DISPLAY changed for later tests.
  const bool installed = static_cast<bool>(desktop);
  if (installed) {
    LocalNotifications::SetNotifier(desktop);
    Send(4, seconds(1), "Its been so long I haven't seen daylight !");
    WallClock::Advance(seconds(1));
    LocalNotifications::Tick(0);
    // The script may still be running when Tick returns, so this polls for up to 500 × 10 ms, or
    // five seconds.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(milliseconds(10));
  }
  ::setenv("PATH", oldPath.c_str(), 1);
  if (oldDisplay) ::setenv("DISPLAY", savedDisplay.c_str(), 1);
  else ::unsetenv("DISPLAY");
  ASSERT_TRUE(installed);
  std::ifstream in(record);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The count is 4 because $# leaves out the program's own name: the app name option, "--", the
  // title and the message.
  EXPECT_EQ(written, "4\n--app-name=Morvath's Maze\n--\nTitle\nIts been so long I haven't seen daylight !\n");
}

TEST_F(LocalNotificationsTest, NoDesktopNotifierWithoutTheProgramOrASession) {
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", folder_.path().c_str(), 1);  // an empty folder: no notify-send
  // EXPECT, not ASSERT, so that PATH is restored below even when this fails.
  EXPECT_FALSE(LocalNotifications::DesktopNotifier());
  ::setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
}  // namespace engine
