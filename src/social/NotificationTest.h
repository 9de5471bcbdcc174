// NotificationTest: a week of daily reminders, scheduled whenever the game goes to the background.
//
// On every trip to the background it schedules reminders 1 to 7, one a day, each a plea from the trapped
// hero with the product name as its title; scheduling the same ids again replaces the earlier ones, so
// the reminders always count from the latest departure. When the game comes back (and when the component
// first wakes) the reminders already showing are removed; the pending ones still arrive. It lives on the
// splash scene's surviving object and marks it to survive scene changes when it starts.
#pragma once

#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/services/LocalNotifications.h"

namespace game {

class NotificationTest : public engine::Component {
 public:
  struct Reminder {
    int id;
    int days;
    const char* message;
  };
  static constexpr std::array<Reminder, 7> kReminders = {{
      {1, 1, "Its time to escape!"},
      {2, 2, "Its so creepy in here. Get me out of here !"},
      {3, 3, "Save me, I can't live here forever !"},
      {4, 4, "Its been so long I haven't seen daylight !"},
      {5, 5, "Morvath is after me. Please help !"},
      {6, 6, "I can't find my way out. Help me !"},
      {7, 7, "Its getting dark. Get me out of here !"},
  }};
  // Red 0, green 0.6, blue 1.0, opaque, as 8-bit channels.
  static constexpr engine::NotificationColor32 kBackgroundColor{0, 153, 255, 255};
  static constexpr const char* kLargeIcon = "app_icon";
  static constexpr const char* kChannel = "default";

  // The product name, read when the component starts: the title of every reminder.
  std::string gameName;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace game
