#include "social/NotificationTest.h"

#include <chrono>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/services/WallClock.h"

namespace game {

void NotificationTest::Awake() { engine::LocalNotifications::ClearNotifications(); }

void NotificationTest::Start() {
  gameObject()->DontDestroyOnLoad();
  gameName = std::string(engine::Application::ProductName());
}

void NotificationTest::OnApplicationPause(bool paused) {
  if (!paused) {
    engine::LocalNotifications::ClearNotifications();
    return;
  }
  for (const Reminder& reminder : kReminders) {
    // Two readings of the clock, as a calendar sum and difference: k days, short by the moment between
    // the readings (the component then drops the part of a second).
    const auto dueAt = engine::WallClock::Now() + std::chrono::days(reminder.days);
    const engine::LocalNotifications::TimeSpan delay = dueAt - engine::WallClock::Now();
    engine::LocalNotifications::SendNotification(reminder.id, delay, gameName, reminder.message, kBackgroundColor,
                                                 /*sound=*/true, /*vibrate=*/true, /*lights=*/true, kLargeIcon,
                                                 /*soundName=*/"", kChannel, /*actions=*/{});
  }
}

}  // namespace game
