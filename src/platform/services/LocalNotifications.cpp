// LocalNotifications: the schedule, its file, and showing what is due.
//
// [SECTION] state
// [SECTION] the file
// [SECTION] scheduling
// [SECTION] showing
#include "platform/services/LocalNotifications.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/DataFile.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/WallClock.h"

namespace engine {

// [SECTION] state

namespace {

// Keeps a list of reminders in one process-wide State, mirrors it to a JSON file and shows entries
// once the wall clock reaches their due time. Open replaces the list with the file's and logs what
// fell due meanwhile; Tick repeats that pass, handing due entries to the notifier, or to the log
// if it is empty or refuses. A shown entry stays listed until it is cleared or its id is scheduled
// again. Scheduling, showing and clearing write the whole list back through Save, which does
// nothing without a file, so Open comes first.
struct State {
  std::filesystem::path file;  // empty: memory only
  std::vector<LocalNotification> notifications;  // pending and showing, in scheduling order
  long long showSequence = 0;
  std::vector<std::pair<long long, int>> shownOrder;  // (sequence, id) of the showing ones
  NotificationSink notifier;
};

// Built on first use, so code running during static initialization can reach it whatever the order
// of the source files.
State& S() {
  static State state;
  return state;
}

// The value itself does not matter: initializing it registers the hook, so no caller has to.
const bool kResetHookInstalled = [] {
  Engine::AddResetHook([] { LocalNotifications::Reset(); });
  return true;
}();

// The text of a notification as it goes into a log line: control characters as spaces.
std::string OneLine(std::string text) {
  // Where char is signed, the bytes of a UTF-8 letter are negative and would pass as below 0x20;
  // the cast keeps them intact.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return text;
}

std::string DueText(long long ms) {
  return WallClock::Iso8601(WallClock::TimePoint(std::chrono::milliseconds(ms)));
}

}  // namespace

// [SECTION] the file

namespace {

// ordered_json, as everywhere in the game (the driver prints with it), so the browser build carries one copy
// of the JSON library, not two; the file keeps its keys in the order written here.
nlohmann::ordered_json ToJson(const LocalNotification& n) {
  // Created as an array so that a reminder without actions is written as [], not null, which
  // FromJson would reject.
  nlohmann::ordered_json actions = nlohmann::ordered_json::array();
  for (const NotificationAction& a : n.actions) actions.push_back({{"identifier", a.identifier}, {"title", a.title}});
  return {{"id", n.id},
          {"due", n.dueMilliseconds},
          {"scheduled", n.scheduledMilliseconds},
          {"title", n.title},
          {"message", n.message},
          {"bgColor", {n.bgColor.r, n.bgColor.g, n.bgColor.b, n.bgColor.a}},
          {"sound", n.sound},
          {"vibrate", n.vibrate},
          {"lights", n.lights},
          {"bigIcon", n.bigIcon},
          {"soundName", n.soundName},
          {"channel", n.channel},
          {"actions", actions},
          {"showing", n.showing}};
}

// Reads one entry; false when something is missing or of the wrong type.
bool FromJson(const nlohmann::ordered_json& j, LocalNotification& n) {
  // Fields are filled as they are read, so after false the caller must throw n away, as Load does.
  if (!j.is_object()) return false;
  // A number written as 5.0 is a float to the library and is refused, as is a missing key.
  auto integer = [&j](const char* key, long long& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    out = it->get<long long>();
    return true;
  };
  auto text = [&j](const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
  };
  auto flag = [&j](const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
  };
  // Read wide and checked before narrowing; otherwise an id of 4294967297 would quietly become 1
  // and collide with another reminder.
  long long id = 0;
  if (!integer("id", id) || id < INT32_MIN || id > INT32_MAX) return false;
  n.id = static_cast<int>(id);
  if (!integer("due", n.dueMilliseconds) || !integer("scheduled", n.scheduledMilliseconds)) return false;
  if (!text("title", n.title) || !text("message", n.message) || !text("bigIcon", n.bigIcon) ||
      !text("soundName", n.soundName) || !text("channel", n.channel))
    return false;
  if (!flag("sound", n.sound) || !flag("vibrate", n.vibrate) || !flag("lights", n.lights) || !flag("showing", n.showing))
    return false;
  auto color = j.find("bgColor");
  if (color == j.end() || !color->is_array() || color->size() != 4) return false;
  std::uint8_t* channels[] = {&n.bgColor.r, &n.bgColor.g, &n.bgColor.b, &n.bgColor.a};
  for (int i = 0; i < 4; ++i) {
    const nlohmann::ordered_json& c = (*color)[static_cast<size_t>(i)];
    // Without the range check the cast would wrap: 256 would become 0 and -1 would become 255.
    if (!c.is_number_integer() || c.get<long long>() < 0 || c.get<long long>() > 255) return false;
    *channels[i] = static_cast<std::uint8_t>(c.get<int>());
  }
  auto actions = j.find("actions");
  if (actions == j.end() || !actions->is_array()) return false;
  for (const nlohmann::ordered_json& a : *actions) {
    // The contains tests must come first, because [] on a const object requires the key to exist.
    if (!a.is_object() || !a.contains("identifier") || !a["identifier"].is_string() || !a.contains("title") ||
        !a["title"].is_string())
      return false;
    n.actions.push_back({a["identifier"].get<std::string>(), a["title"].get<std::string>()});
  }
  return true;
}

// Rewrites the complete file each time, so callers change the list first and save once afterwards.
// A failed write is only logged; the list in memory stands and the next Save tries again.
void Save() {
  const State& s = S();
  if (s.file.empty()) return;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const LocalNotification& n : s.notifications) list.push_back(ToJson(n));
  const std::string text = nlohmann::ordered_json{{"version", 1}, {"notifications", list}}.dump(2) + "\n";

  if (!WriteFileAtomically(s.file, text).ok())
    Log::Error("Notifications: cannot save the reminders to \"" + s.file.string() +
               "\"; they are kept in memory for this run");
}

// += adds to the name without a separator, so reminders.json becomes reminders.json.corrupt in the
// same folder. The error_code form of rename reports failure without throwing, and the log line
// then says the file stayed put.
void SetAside(const std::filesystem::path& file, const std::string& reason) {
  std::filesystem::path aside = file;
  aside += ".corrupt";
  std::error_code error;
  std::filesystem::rename(file, aside, error);
  Log::Error("Notifications: the reminder file \"" + file.string() + "\" " + reason +
             (error ? "; it could not be moved aside" : "; it was moved to \"" + aside.string() + "\"") +
             " and no reminders are scheduled");
}

// All or nothing: the result is the complete list or an empty one, and a file whose content is
// refused is moved away so that the next Save does not overwrite it.
std::vector<LocalNotification> Load(const std::filesystem::path& file) {
  std::vector<LocalNotification> out;
  // Only a regular file of its own (platform/DataFile.h): a link, a folder or a pipe there is moved aside.
  const OpenedFile opened = OpenRegularFile(file, O_RDONLY);
  if (!opened.ok()) {
    // A missing file is the normal first run and is not reported.
    if (opened.found == EntryKind::missing || opened.found == EntryKind::regular) return out;
    const std::optional<std::filesystem::path> aside = SetAsideEntry(file);
    Log::Error("Notifications: the reminder file \"" + file.string() + "\" is " + EntryKindText(opened.found) +
               ", not a file" + (aside ? "; it was moved to \"" + aside->string() + "\"" : "; it could not be moved aside") +
               " and no reminders are scheduled");
    return out;
  }
  std::string text;
  char buffer[8192];
  bool tooLarge = false;
  for (ssize_t n; (n = ::read(opened.fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<size_t>(n));
    // The limit is 1 MiB (1048576 bytes), tested after each chunk, so exactly that size passes and
    // memory use stays within one buffer of it.
    if (text.size() > (1u << 20)) {
      tooLarge = true;
      break;
    }
  }
  ::close(opened.fd);
  if (tooLarge) {
    SetAside(file, "is too large");
    return out;
  }
  // The false turns exceptions off: malformed text, including an empty file, comes back as a
  // discarded value and is caught below.
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("notifications") || !j["notifications"].is_array()) {
    SetAside(file, "is not a reminder list");
    return out;
  }
  for (const nlohmann::ordered_json& entry : j["notifications"]) {
    LocalNotification n;
    if (!FromJson(entry, n)) {
      SetAside(file, "holds an entry that cannot be read");
      // Returns a fresh list, not out, so the entries read before the bad one are dropped too.
      return {};
    }
    out.push_back(std::move(n));
  }
  return out;
}

}  // namespace

// [SECTION] showing

namespace {

// The text in `when` must open a parenthesis, which is closed here after the due time, as in
// "Reminder 7 (due ...) Title: message".
void List(const LocalNotification& n, const char* when) {
  Log::Info("Reminder " + std::to_string(n.id) + when + DueText(n.dueMilliseconds) + ") " + OneLine(n.title) + ": " +
            OneLine(n.message));
}

// Marks every pending notification due at `now` as showing, earliest first; `atLaunch` lists them
// instead of handing them to the notifier.
void ShowDue(bool atLaunch) {
  State& s = S();
  const long long now = WallClock::NowMilliseconds();
  // Pointers into s.notifications, so that showing is set on the stored entries. The list must not
  // grow or shrink until the loop ends, which means a notifier may not schedule or clear from
  // inside its call.
  std::vector<LocalNotification*> due;
  for (LocalNotification& n : s.notifications)
    if (!n.showing && n.dueMilliseconds <= now) due.push_back(&n);
  // Tick comes through here constantly; leaving early keeps the file from being rewritten when
  // nothing changed.
  if (due.empty()) return;
  // Stable, so reminders due at the same millisecond keep their scheduling order.
  std::stable_sort(due.begin(), due.end(), [](const LocalNotification* a, const LocalNotification* b) {
    return a->dueMilliseconds < b->dueMilliseconds;
  });
  for (LocalNotification* n : due) {
    // Set before the notifier is asked and kept even if it refuses, so a reminder is handed over
    // once and not again on the next Tick.
    n->showing = true;
    s.shownOrder.emplace_back(++s.showSequence, n->id);
    if (atLaunch) {
      List(*n, " (while you were away, due ");
    } else if (!s.notifier || !s.notifier(*n)) {
      List(*n, " (due ");
    }
  }
  Save();
}

}  // namespace

// The launch pass in Open does not use the sink, and Reset drops it, so it has to be set again
// after a Reset.
void LocalNotifications::SetNotifier(NotificationSink sink) { S().notifier = std::move(sink); }

namespace {

// Walks the colon-separated folders in order and stops at the first hit. For "/usr/bin::/bin" it
// tries /usr/bin, skips the empty entry and then tries /bin.
bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view rest(path);
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    if (!folder.empty()) {
      const std::string candidate = std::string(folder) + "/" + program;
      if (::access(candidate.c_str(), X_OK) == 0) return true;
    }
    // The last folder has no colon after it. Without this break, npos + 1 would wrap to 0, nothing
    // would be removed and the loop would never end.
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

}  // namespace

// Returns an empty sink when no desktop session is announced in the environment or the program is
// not on PATH; given to SetNotifier, that makes ShowDue write to the log instead.
NotificationSink LocalNotifications::DesktopNotifier() {
  const bool session = std::getenv("DBUS_SESSION_BUS_ADDRESS") || std::getenv("WAYLAND_DISPLAY") || std::getenv("DISPLAY");
  if (!session || !OnPath(kDesktopProgram)) return {};
  return ShowOnDesktop;
}

std::vector<std::string> LocalNotifications::DesktopArguments(const LocalNotification& n) {
  // "--" ends the options, so a title or message starting with "-" is shown, not parsed.
  return {kDesktopProgram, "--app-name=" + std::string(Application::ProductName()), "--", n.title, n.message};
}

// False tells ShowDue to list the reminder in the log, so its text still appears somewhere. True
// means only that the program was started.
bool LocalNotifications::ShowOnDesktop(const LocalNotification& n) {
  if (auto error = Application::StartProgram(DesktopArguments(n))) {
    Log::Error("Notifications: " + *error);
    return false;
  }
  return true;
}

// [SECTION] scheduling

void LocalNotifications::Open(const std::filesystem::path& file) {
  State& s = S();
  s.file = file;
  std::vector<LocalNotification> loaded = Load(file);
  s.notifications = std::move(loaded);
  s.shownOrder.clear();
  // The file does not store the order of showing, so it is rebuilt from list order. This must
  // precede ShowDue, whose newly due entries then follow the older ones.
  for (const LocalNotification& n : s.notifications)
    if (n.showing) s.shownOrder.emplace_back(++s.showSequence, n.id);
  ShowDue(true);
}

// Only forgets the path: reminders already in the list stay, and later calls to Save do nothing.
void LocalNotifications::OpenInMemory() { S().file.clear(); }

const std::filesystem::path& LocalNotifications::File() { return S().file; }

// The conversion drops the fraction: a delay of 2.9 seconds becomes 2000 ms, and one under a
// second becomes 0.
void LocalNotifications::SendNotification(int id, TimeSpan delay, const std::string& title, const std::string& message,
                                          NotificationColor32 bgColor, bool sound, bool vibrate, bool lights,
                                          const std::string& bigIcon, const std::string& soundName,
                                          const std::string& channel, std::vector<NotificationAction> actions) {
  // Handed on in whole seconds, converted to milliseconds, as the phone component does.
  const long long wholeSeconds = std::chrono::duration_cast<std::chrono::seconds>(delay).count();
  LocalNotification settings;
  settings.title = title;
  settings.message = message;
  settings.bgColor = bgColor;
  settings.sound = sound;
  settings.vibrate = vibrate;
  settings.lights = lights;
  settings.bigIcon = bigIcon;
  settings.soundName = soundName;
  settings.channel = channel;
  settings.actions = std::move(actions);
  // Id, times and the showing flag are left for this overload to fill in.
  SendNotification(id, wholeSeconds * 1000, std::move(settings));
}

void LocalNotifications::SendNotification(int id, long long delayMilliseconds, LocalNotification settings) {
  State& s = S();
  // A past or zero delay means due now, but nothing is shown in this call; the next Tick does
  // that.
  if (delayMilliseconds < 0) delayMilliseconds = 0;
  const long long now = WallClock::NowMilliseconds();
  settings.id = id;
  settings.scheduledMilliseconds = now;
  settings.dueMilliseconds = now + delayMilliseconds;
  settings.showing = false;
  // An id names at most one reminder after this call. Scheduling id 7 again replaces the earlier
  // one, pending or showing, and its entry in shownOrder must go too, or Showing would place the
  // new one by the old position.
  std::erase_if(s.notifications, [id](const LocalNotification& n) { return n.id == id; });
  std::erase_if(s.shownOrder, [id](const auto& entry) { return entry.second == id; });
  s.notifications.push_back(std::move(settings));
  Save();
}

// Removes showing reminders only; pending ones stay scheduled. The size comparison avoids a file
// write when none was showing.
void LocalNotifications::ClearNotifications() {
  State& s = S();
  const size_t before = s.notifications.size();
  std::erase_if(s.notifications, [](const LocalNotification& n) { return n.showing; });
  s.shownOrder.clear();
  if (s.notifications.size() != before) Save();
}

std::vector<LocalNotification> LocalNotifications::Pending() {
  std::vector<LocalNotification> out;
  for (const LocalNotification& n : S().notifications)
    if (!n.showing) out.push_back(n);
  // Ties are broken by id here, whereas ShowDue breaks them by scheduling order, so the two can
  // differ for equal due times.
  std::stable_sort(out.begin(), out.end(), [](const LocalNotification& a, const LocalNotification& b) {
    return a.dueMilliseconds != b.dueMilliseconds ? a.dueMilliseconds < b.dueMilliseconds : a.id < b.id;
  });
  return out;
}

std::vector<LocalNotification> LocalNotifications::Showing() {
  const State& s = S();
  std::vector<LocalNotification> out;
  // The outer loop sets the order, oldest shown first; the list itself is in scheduling order.
  for (const auto& [sequence, id] : s.shownOrder)
    for (const LocalNotification& n : s.notifications)
      if (n.id == id && n.showing) out.push_back(n);
  return out;
}

// The frame time is ignored because due times are wall-clock times, so reminders also come due
// while the program is not running.
void LocalNotifications::Tick(float /*realDt*/) { ShowDue(false); }

// Clears the path along with the list, so the file on disk keeps its reminders for a later Open.
void LocalNotifications::Reset() { S() = State{}; }

}  // namespace engine
