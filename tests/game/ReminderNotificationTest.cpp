// NotificationTest, the week of reminders, against the local notification service with a fixed calendar
// clock: what a trip to the background schedules, two trips an hour apart, and coming back after three
// days.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Systems.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/WallClock.h"
#include "social/NotificationTest.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using engine::LocalNotification;
using engine::LocalNotifications;
using engine::WallClock;
using std::chrono::days;
using std::chrono::hours;

// A fixed instant in whole seconds lets due times be compared for exact equality.
const WallClock::TimePoint kDeparture{std::chrono::seconds(1'750'000'000)};

// Gives the unit of dueMilliseconds. The cast drops any fraction of a millisecond, which loses
// nothing for the whole-second times used here.
long long Ms(WallClock::TimePoint t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

class ReminderNotificationTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The frame loop runs the services, as in the game.
    engine::InstallEngineSystems();
    // Fixed before the component is created, so whatever it reads from the clock while waking or
    // starting is already kDeparture.
    WallClock::SetFixed(kDeparture);
    reminders_ = engine::CreateObject("Services")->AddComponent<NotificationTest>();
    Frame();  // starts
  }
  void TearDown() override {
    GameFixture::TearDown();
    // The fixed time is held by the clock itself, not by the fixture, so without this reset it
    // would carry over into later tests.
    WallClock::Reset();
  }
  static void Frame() {
    engine::Engine::Frame(1.0 / 60);
  }
  static std::vector<int> Ids(const std::vector<LocalNotification>& list) {
    std::vector<int> ids;
    for (const auto& n : list) ids.push_back(n.id);
    return ids;
  }
  NotificationTest* reminders_ = nullptr;
};

TEST_F(ReminderNotificationTest, GoingToTheBackgroundSchedulesAWeekOfDailyPleas) {
  EXPECT_EQ(reminders_->gameName, "Morvath's Maze");
  // Being in the persistent scene is what lets the reminders object outlive a change of scene.
  EXPECT_EQ(reminders_->gameObject()->scene(), engine::SceneManager::persistentScene());
  engine::Engine::ApplicationPause(true);
  const std::vector<LocalNotification> pending = LocalNotifications::Pending();
  ASSERT_EQ(pending.size(), 7u);
  const std::vector<std::string> messages = {
      "Its time to escape!",
      "Its so creepy in here. Get me out of here !",
      "Save me, I can't live here forever !",
      "Its been so long I haven't seen daylight !",
      "Morvath is after me. Please help !",
      "I can't find my way out. Help me !",
      "Its getting dark. Get me out of here !",
  };
  // Reminder k has id k, falls due k days after departure and carries the k-th message, which sits
  // at index k - 1. The clock stands still here, so the due times match to the millisecond.
  for (int k = 1; k <= 7; ++k) {
    const LocalNotification& n = pending[static_cast<size_t>(k - 1)];
    EXPECT_EQ(n.id, k);
    EXPECT_EQ(n.dueMilliseconds, Ms(kDeparture + days(k))) << k;
    EXPECT_EQ(n.title, "Morvath's Maze");
    EXPECT_EQ(n.message, messages[static_cast<size_t>(k - 1)]);
    EXPECT_EQ(n.bgColor, (engine::NotificationColor32{0, 153, 255, 255}));
    EXPECT_TRUE(n.sound && n.vibrate && n.lights);
    EXPECT_EQ(n.bigIcon, "app_icon");
    EXPECT_EQ(n.soundName, "");
    EXPECT_EQ(n.channel, "default");
    EXPECT_TRUE(n.actions.empty());
  }
}

TEST_F(ReminderNotificationTest, WithARunningClockEachDelayFallsShortOfWholeDaysByUnderASecond) {
  // No fixed time means the clock runs, so it may move on while the reminders are being scheduled.
  WallClock::SetFixed(std::nullopt);
  const long long before = WallClock::NowMilliseconds();
  engine::Engine::ApplicationPause(true);
  const long long after = WallClock::NowMilliseconds();
  for (const LocalNotification& n : LocalNotifications::Pending()) {
    const long long day = 86'400'000LL * n.id;
    const long long delay = n.dueMilliseconds - n.scheduledMilliseconds;
    // Just two delays pass: whole days, or exactly 1000 ms less. For id 1 that is 86,400,000 or
    // 86,399,000.
    EXPECT_TRUE(delay == day || delay == day - 1000) << n.id << ": " << delay;
    // The moment of scheduling is not known exactly, so it is bracketed by the readings taken
    // before and after the pause, with the lower bound allowing for the lost second.
    EXPECT_GE(n.dueMilliseconds, before + day - 1000);
    EXPECT_LE(n.dueMilliseconds, after + day);
  }
}

// The ids are used again, so the second trip leaves seven reminders and not fourteen. Reminder 1
// ends up due 25 hours after the first departure.
TEST_F(ReminderNotificationTest, TwoTripsAnHourApartLeaveRemindersTimedFromTheSecond) {
  engine::Engine::ApplicationPause(true);
  engine::Engine::ApplicationPause(false);
  WallClock::Advance(hours(1));
  engine::Engine::ApplicationPause(true);
  const std::vector<LocalNotification> pending = LocalNotifications::Pending();
  ASSERT_EQ(Ids(pending), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  for (const LocalNotification& n : pending) EXPECT_EQ(n.dueMilliseconds, Ms(kDeparture + hours(1) + days(n.id)));
}

TEST_F(ReminderNotificationTest, ComingBackAfterThreeDaysRemovesTheThreeShownAndKeepsTheRest) {
  engine::Engine::ApplicationPause(true);
  WallClock::Advance(days(3));
  // Advancing the clock shows nothing by itself; the frame runs the service, which moves due
  // reminders from pending to showing. Reminder 3 falls due at exactly this instant and counts as
  // due.
  Frame();
  EXPECT_EQ(Ids(LocalNotifications::Showing()), (std::vector<int>{1, 2, 3}));
  engine::Engine::ApplicationPause(false);
  EXPECT_TRUE(LocalNotifications::Showing().empty());
  const std::vector<LocalNotification> pending = LocalNotifications::Pending();
  ASSERT_EQ(Ids(pending), (std::vector<int>{4, 5, 6, 7}));
  // Coming back does not reschedule: the four left keep the times set at departure, so four more
  // days bring the clock to day 7 and show them all.
  for (const LocalNotification& n : pending) EXPECT_EQ(n.dueMilliseconds, Ms(kDeparture + days(n.id)));
  WallClock::Advance(days(4));
  Frame();
  EXPECT_EQ(Ids(LocalNotifications::Showing()), (std::vector<int>{4, 5, 6, 7}));
}

TEST_F(ReminderNotificationTest, WakingUpRemovesWhatIsShowing) {
  engine::Engine::ApplicationPause(true);
  WallClock::Advance(days(2));
  Frame();
  ASSERT_EQ(LocalNotifications::Showing().size(), 2u);
  // No frame runs before the checks, so the clearing has to happen while the component is being
  // added and not at its first update. The five reminders not yet due stay pending.
  engine::CreateObject("Next launch")->AddComponent<NotificationTest>();
  EXPECT_TRUE(LocalNotifications::Showing().empty());
  EXPECT_EQ(LocalNotifications::Pending().size(), 5u);
}

}  // namespace
}  // namespace game
