// Driver commands for the application's life outside the game: going to the background and coming back
// (the application pause callbacks), and moving calendar time on to see reminders come due; and the
// print sections for the scheduled reminders, the social service and the end of the analytics log.
#include <chrono>
#include <cmath>

#include "frontends/headless/ScriptDriver.h"
#include "platform/Engine.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/WallClock.h"
#include "platform/services/SocialService.h"

namespace game {
namespace {

using nlohmann::ordered_json;

// Ten years: far enough for any reminder, small enough to stay exact in milliseconds.
constexpr double kMaxClockStep = 10.0 * 365 * 86400;
constexpr std::size_t kAnalyticsLinesShown = 5;

void AppCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  if (a[0] == "pause" || a[0] == "resume") {
    if (a.size() != 1) throw ScriptError("usage: app pause | app resume");
    engine::Engine::ApplicationPause(a[0] == "pause");
  } else if (a[0] == "clock") {
    if (a.size() != 2) throw ScriptError("usage: app clock SECONDS");
    const double seconds = ScriptDriver::ParseNumber(a[1], "the seconds to move the clock on");
    if (seconds < 0 || seconds > kMaxClockStep)
      throw ScriptError("the seconds to move the clock on must be from 0 to " + std::to_string(static_cast<long>(kMaxClockStep)));
    engine::WallClock::Advance(std::chrono::duration_cast<engine::WallClock::Duration>(std::chrono::duration<double>(seconds)));
  } else {
    throw ScriptError("app takes pause, resume or clock, not " + ScriptDriver::Shown(a[0]));
  }
  d.Frame();  // what the callbacks started reaches the services
}

ordered_json Reminder(const engine::LocalNotification& n) {
  const auto due = engine::WallClock::TimePoint(std::chrono::milliseconds(n.dueMilliseconds));
  return {{"id", n.id}, {"due", engine::WallClock::Iso8601(due)}, {"message", n.message}};
}

void PrintApp(ordered_json& j) {
  ordered_json pending = ordered_json::array();
  for (const auto& n : engine::LocalNotifications::Pending()) pending.push_back(Reminder(n));
  ordered_json showing = ordered_json::array();
  for (const auto& n : engine::LocalNotifications::Showing()) showing.push_back(Reminder(n));
  j["reminders"] = {{"clock", engine::WallClock::Iso8601(engine::WallClock::Now())}, {"scheduled", pending}, {"showing", showing}};

  const char* dialog = "none";
  switch (engine::SocialService::DialogShowing()) {
    case engine::SocialDialogKind::None: break;
    case engine::SocialDialogKind::Login: dialog = "login"; break;
    case engine::SocialDialogKind::Share: dialog = "share"; break;
  }
  // The analytics file when there is one (earlier runs included), else this run's lines.
  std::vector<std::string> lines;
  if (!engine::SocialService::AnalyticsFile().empty()) {
    lines = engine::SocialService::ReadAnalyticsTail(kAnalyticsLinesShown);
  } else {
    const auto& all = engine::SocialService::AnalyticsLines();
    lines.assign(all.size() > kAnalyticsLinesShown ? all.end() - kAnalyticsLinesShown : all.begin(), all.end());
  }
  j["social"] = {{"initialized", engine::SocialService::IsInitialized()},
                 {"loggedIn", engine::SocialService::IsLoggedIn()},
                 {"dialog", dialog},
                 {"analytics", lines}};
}

}  // namespace

void AddAppCommands(CommandTable& t, std::vector<PrintSection>& sections) {
  t["app"] = {"app pause | app resume | app clock SECONDS", 1, 2, AppCommand};
  sections.push_back(PrintApp);
}

}  // namespace game
