// Driver commands and print section of the daily board: `daily YYYY-MM-DD` starts that date's board in
// the gameplay scene as the menu's DAILY does (made, checked by the model, its line replayed in the game,
// then offered), and the print's "daily" names the board (its fingerprint and day number) and the results.
#include <filesystem>
#include <string>
#include <utility>

#include "core/Constants.h"
#include "core/LevelModel.h"
#include "daily/DailyResults.h"
#include "daily/DailySession.h"
#include "frontends/headless/ScriptDriver.h"
#include "platform/Scene.h"
#include "scenes/GameServices.h"

// Streams only where the page never goes: any of them brings the whole locale into the page's module.
#ifndef __EMSCRIPTEN__
#include <fstream>
#include <iostream>
#endif

namespace game {
namespace {

using nlohmann::ordered_json;

void DailyCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  const std::optional<CivilDate> date = DailyDate::Parse(a[0]);
  if (!date) throw ScriptError("the date: expected YYYY-MM-DD (a real date), got " + ScriptDriver::Shown(a[0]));
  const DayNumberResult day = DailyDate::DayNumber(*date);
  if (!day) throw ScriptError(day.error);
  EnsureGameServices();
  // As the menu's DAILY: the scene makes the board a seed a frame, then loads itself again to replay the
  // line, then once more for play (or to check the next board). Frames run until the board is offered or
  // none is left.
  DailySession::Prepare(day.day);
  Constants::CURRENT_LEVEL = DailySession::kLevelNumber;
  d.LoadScene(Constants::GAMEPLAY);
  constexpr long kCheckFrames = 200000;
  for (long i = 0; DailySession::State() == DailyState::making || DailySession::State() == DailyState::checking ||
                   engine::SceneManager::loadPending();
       ++i) {
    if (i >= kCheckFrames) throw ScriptError("the daily board's check did not finish");
    d.Frame();
  }
  d.Frame();  // the play scene's first frame: level start runs
  if (DailySession::State() == DailyState::failed)
    throw ScriptError("no daily board for " + a[0] + ": " + DailySession::Error());
}

void PrintDaily(ordered_json& j) {
  const DailyBoardInfo* info = DailySession::Info();
  if (!info) {
    j["daily"] = DailySession::State() == DailyState::failed
                     ? ordered_json{{"state", "failed"}, {"error", DailySession::Error()}}
                     : ordered_json(nullptr);
    return;
  }
  // Two loops over two lists rather than a line a field: a fraction of the code (the browser downloads it).
  const std::pair<const char*, std::string> texts[] = {
      {"date", DailyDate::Format(info->date)},
      {"fingerprint", info->board.fingerprint},
      {"state", std::string(DailyStateName(DailySession::State()))},
      {"source", info->shipped ? "shipped" : "generated"},
      {"line", SwipesText(info->board.line)},
  };
  const std::pair<const char*, long> numbers[] = {
      {"day", info->day},
      {"seed", info->attempt},
      {"par", info->board.par},
      {"levelMoves", info->board.levelMoves},
      {"modelTurns", info->cost.modelTurns},
      {"best", DailyResults::Best(info->day, info->day)},
      {"streak", DailyResults::Streak(info->day)},
  };
  ordered_json o = ordered_json::object();
  for (const auto& [key, value] : texts) o[key] = value;
  for (const auto& [key, value] : numbers) o[key] = value;
  j["daily"] = std::move(o);
}

#ifndef __EMSCRIPTEN__
// Writes the shipped set: for each weekday (1 Monday … 7 Sunday) the first board, on the days reserved
// for it past the calendar's use (from day kSetFrom on), that passes the model at its own seed. The level
// checker then checks the files as it checks the levels, its replay in the game included (ctest's
// levelcheck.daily_set).
void DailySetCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  constexpr int kSetFrom = 90001;
  const std::filesystem::path dir = a[0];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw ScriptError("cannot make the folder " + ScriptDriver::Shown(a[0]) + ": " + ec.message());
  static const char* const kNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  for (int weekday = 1; weekday <= 7; ++weekday) {
    bool written = false;
    for (int day = kSetFrom; day < kSetFrom + 7 * 60 && !written; ++day) {
      if (DailyDate::Weekday(DailyDate::DateOfDay(day)) + 1 != weekday) continue;
      DailyCost cost;
      std::string why;
      std::optional<DailyCandidate> c = DailyGenerator::Make(day, 0, cost, why);
      if (!c) continue;
      std::string text = c->text;
      text = "# Daily board for a " + std::string(kNames[weekday - 1]) + " when no seed of the day passes" +
             text.substr(text.find('\n'));
      const std::filesystem::path file = dir / (std::to_string(weekday) + ".txt");
      {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) throw ScriptError("cannot write " + file.string());
      }
      std::cerr << "daily set: " << file.string() << " (" << kNames[weekday - 1] << ", from day " << day << ", par "
                << c->par << ", fingerprint " << DailyGenerator::Fingerprint(text) << ")\n";
      written = true;
    }
    if (!written) throw ScriptError(std::string("no board for ") + kNames[weekday - 1]);
  }
  (void)d;
}
#endif

}  // namespace

void AddDailyCommands(CommandTable& t, std::vector<PrintSection>& sections) {
  t["daily"] = {"daily YYYY-MM-DD", 1, 1, DailyCommand};
#ifndef __EMSCRIPTEN__
  // A developer's command (the browser builds leave it out: it writes files, and it is code to download).
  t["daily-set"] = {"daily-set DIR", 1, 1, DailySetCommand};
#endif
  sections.push_back(PrintDaily);
}

}  // namespace game
