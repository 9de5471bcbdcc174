// LocalNotifications: the device's local reminder service, our stand-in for a phone's notification
// component.
//
// A notification is scheduled by id after a delay, with a title, a message and the settings a phone
// would use to show it (background colour, sound, vibration, light, large icon, sound name, channel,
// actions). Scheduling an id that is already pending or showing replaces it. When its time comes
// (calendar time, WallClock) it is "shown": handed to the notifier when one is installed (on the
// desktop, DesktopNotifier: the desktop's notification service through `notify-send`, started with
// posix_spawnp and an argument vector, never a shell), otherwise written to the log as a listed line.
// Reminders that came due while the game was not running are listed when the store is opened at the
// next launch. Shown notifications stay in the "showing" list until ClearNotifications removes them.
//
// Everything is kept in one small JSON file in the data directory (Open), rewritten crash-safely
// (temporary file, flush, fsync, rename) on every change; a file that cannot be read is moved aside to
// "<file>.corrupt" with an error line and the service starts empty. Until Open is called (and after
// OpenInMemory) nothing touches the disk.
//
// Tick(realDt), called once per frame on the main thread, shows the notifications that are now due.
// Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct NotificationColor32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const NotificationColor32&) const = default;
};

struct NotificationAction {
  std::string identifier;
  std::string title;
  bool operator==(const NotificationAction&) const = default;
};

struct LocalNotification {
  int id = 0;
  long long dueMilliseconds = 0;        // calendar time it is shown, ms since the Unix epoch
  long long scheduledMilliseconds = 0;  // when it was scheduled
  std::string title;
  std::string message;
  NotificationColor32 bgColor;
  bool sound = true;
  bool vibrate = true;
  bool lights = true;
  std::string bigIcon;
  std::string soundName;  // empty: the service's default sound
  std::string channel = "default";
  std::vector<NotificationAction> actions;
  bool showing = false;
  bool operator==(const LocalNotification&) const = default;
};

// Shows one notification; answers whether it could.
using NotificationSink = std::function<bool(const LocalNotification&)>;

class LocalNotifications {
 public:
  static constexpr const char* kFileName = "notifications.json";
  static constexpr const char* kDesktopProgram = "notify-send";
  // The time span the phone component takes its delay as.
  using TimeSpan = std::chrono::system_clock::duration;

  // --- storage
  // Reads the store from `file` (missing: empty) and lists the reminders that came due meanwhile.
  static void Open(const std::filesystem::path& file);
  // Keeps everything in memory from now on (the store's current contents stay).
  static void OpenInMemory();
  // The file in use; empty when in memory.
  static const std::filesystem::path& File();

  // --- the phone component's operations
  // Schedules notification `id` `delay` from now; the delay is taken in whole seconds (a fraction is
  // dropped; a negative delay counts as 0). Replaces a pending or showing notification of that id.
  static void SendNotification(int id, TimeSpan delay, const std::string& title, const std::string& message,
                               NotificationColor32 bgColor, bool sound = true, bool vibrate = true, bool lights = true,
                               const std::string& bigIcon = "", const std::string& soundName = "",
                               const std::string& channel = "default", std::vector<NotificationAction> actions = {});
  // The same with the delay already in milliseconds.
  static void SendNotification(int id, long long delayMilliseconds, LocalNotification settings);
  // Removes every notification that is showing; pending ones stay.
  static void ClearNotifications();

  // --- what is scheduled
  // Not yet shown, earliest first (id breaks ties).
  static std::vector<LocalNotification> Pending();
  // Shown and not yet removed, in the order they were shown.
  static std::vector<LocalNotification> Showing();

  // --- how due notifications are shown
  // Installs a notifier (empty: none, due notifications are written to the log).
  static void SetNotifier(NotificationSink sink);
  // The desktop notifier (ShowOnDesktop) when `notify-send` is on PATH and a desktop session is present
  // (DBUS_SESSION_BUS_ADDRESS, WAYLAND_DISPLAY or DISPLAY set); empty otherwise. The desktop front end
  // hands it to the engine as its notifier (frontends/FrontEnd.h).
  static NotificationSink DesktopNotifier();
  // The desktop notifier itself: `notify-send --app-name=NAME -- TITLE MESSAGE`, not waited for.
  static bool ShowOnDesktop(const LocalNotification& notification);
  // The argument vector ShowOnDesktop starts (tests read it).
  static std::vector<std::string> DesktopArguments(const LocalNotification& notification);

  // The per-frame step: shows the notifications now due.
  static void Tick(float realDt);
  // Forgets everything in memory (the file stays as it is) and goes back to memory-only storage with no
  // notifier. Engine::Reset calls it too.
  static void Reset();
};

}  // namespace engine
