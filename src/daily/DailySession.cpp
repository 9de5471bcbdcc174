/*
 * Carries one daily board from its day number to a board ready for play, as a small state machine
 * over a single shared Session. Prepare resets it to making, and each Step tries one seed, or the
 * shipped board once the seeds run out. A board that passes moves it to checking, where the caller
 * replays the line and reports ReplayWon or ReplayFailed. The first makes it ready; the second
 * goes back to making, or to failed if the board was the shipped one.
 */
#include "daily/DailySession.h"

#include "core/AssetPaths.h"
#include "core/Constants.h"
#include "platform/Log.h"
#include "platform/PlainText.h"

#include <cstdio>

namespace game {

namespace {

struct Session {
  DailyState state = DailyState::none;
  std::optional<DailyBoardInfo> info;
  std::filesystem::path shippedDir;
  int nextAttempt = 0;  // the next seed to try; past kMaxReseeds the shipped board
  bool shippedTried = false;
  int day = 0;
  DailyCost cost;
  std::string error;
};

Session& S() {
  static Session s;
  return s;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& file) {
  std::optional<std::string> text = engine::ReadWholeFile(file);
  // A file of more than 64 KiB is treated like one that cannot be read.
  if (!text || text->size() > 64 * 1024) return std::nullopt;
  return text;
}

// "daily board, day N: <what>" in the log (one place builds the line: the browser downloads this code).
void Note(bool error, int day, const std::string& what) {
  char head[48];
  std::snprintf(head, sizeof head, "daily board, day %d: ", day);
  if (error) engine::Log::Error(head + what);
  else engine::Log::Info(head + what);
}

}  // namespace

std::string_view DailyStateName(DailyState state) {
  switch (state) {
    case DailyState::none: return "none";
    case DailyState::making: return "making";
    case DailyState::checking: return "checking";
    case DailyState::ready: return "ready";
    case DailyState::failed: return "failed";
  }
  return "?";
}

// Makes no board yet; it wipes what an earlier day left, including its seeds, cost and error.
void DailySession::Prepare(int day, const std::filesystem::path& shippedDir) {
  Session& s = S();
  s = Session{};
  s.day = day;
  s.shippedDir = shippedDir.empty() ? AssetPaths::AssetsDirectory() / "daily" : shippedDir;
  s.state = DailyState::making;
}

// Runs the steps to their end in one call. The loop finishes because each Step uses up a seed or
// leaves making. True means a board was found, but its replay is still to come.
bool DailySession::Begin(int day, const std::filesystem::path& shippedDir) {
  Prepare(day, shippedDir);
  while (S().state == DailyState::making) Step();
  return S().state == DailyState::checking;
}

int DailySession::SeedsTried() { return S().nextAttempt; }

void DailySession::Step() {
  Session& s = S();
  if (s.state != DailyState::making) return;
  const CivilDate date = DailyDate::DateOfDay(s.day);
  std::string why;
  if (s.nextAttempt <= DailyGenerator::kMaxReseeds) {
    // Counted up before the attempt, so that a return to making after a failed replay goes on with
    // the next seed.
    const int attempt = s.nextAttempt++;
    if (std::optional<DailyCandidate> c = DailyGenerator::Make(s.day, attempt, s.cost, why)) {
      s.cost.attempts = attempt + 1;
      // The cost is copied in, so attempts must be set first.
      s.info = DailyBoardInfo{s.day, date, false, attempt, std::move(*c), s.cost};
      s.state = DailyState::checking;
      return;
    }
    Note(false, s.day, "seed " + std::to_string(attempt) + " passed over: " + why);
    return;
  }
  // Seeds 0 to kMaxReseeds make nine attempts.
  s.cost.attempts = DailyGenerator::kMaxReseeds + 1;
  if (!s.shippedTried) {
    s.shippedTried = true;
    // Files are numbered 1 for Monday to 7 for Sunday, and ForDay picks its plan by the same
    // weekday: day 1, a Friday, reads 5.txt.
    const int weekday = DailyDate::Weekday(date) + 1;
    const std::filesystem::path file = s.shippedDir / (std::to_string(weekday) + ".txt");
    if (std::optional<std::string> text = ReadSmallFile(file)) {
      DailyPlan plan = DailyPlan::ForDay(s.day);
      std::optional<DailyCandidate> c = DailyGenerator::Check(*text, file.string(), plan, s.cost, why);
      if (c) {
        c->fingerprint = DailyGenerator::Fingerprint(*text);
        // Check searches with budgets of its own, so the budget written in the file has to be
        // compared with par here.
        if (c->levelMoves >= c->par) {
          s.info = DailyBoardInfo{s.day, date, true, weekday, std::move(*c), s.cost};
          s.state = DailyState::checking;
          Note(false, s.day, "the shipped board " + file.string());
          return;
        }
        why = "its budget is below its par";
      }
      s.error = "the shipped daily board " + file.string() + " fails its check: " + why;
    } else {
      s.error = "the shipped daily board " + file.string() + " cannot be read";
    }
  } else if (s.error.empty()) {
    s.error = "the shipped daily board did not win when replayed in the game";
  }
  Note(true, s.day, "none passes: " + s.error);
  s.info.reset();
  s.state = DailyState::failed;
}

bool DailySession::Active() {
  // A board still being replayed counts as active too, since the replay plays it as the current
  // level.
  const Session& s = S();
  return Constants::CURRENT_LEVEL == kLevelNumber && s.info &&
         (s.state == DailyState::checking || s.state == DailyState::ready);
}

DailyState DailySession::State() { return S().state; }
// The pointer leads into the shared session and must not be kept across Prepare, ReplayFailed or
// End, which drop the board.
const DailyBoardInfo* DailySession::Info() { return S().info ? &*S().info : nullptr; }
const std::string& DailySession::Error() { return S().error; }

void DailySession::ReplayWon() {
  Session& s = S();
  // A report in another state is ignored. In checking, info is set, because Step sets the two
  // together.
  if (s.state != DailyState::checking) return;
  s.state = DailyState::ready;
  Note(false, s.day, s.info->board.fingerprint + ": its line wins in the game");
}

void DailySession::ReplayFailed(const std::string& why) {
  Session& s = S();
  if (s.state != DailyState::checking) return;
  // Logged before info is reset, as the fingerprint goes with it. why has to read on from "its
  // line".
  Note(false, s.day, s.info->board.fingerprint + " passed over: its line " + why + " in the game");
  // Nothing comes after the shipped board, so its failure is final.
  if (s.info->shipped) {
    s.error = "the shipped daily board's line " + why + " in the game";
    Note(true, s.day, "none passes: " + s.error);
    s.info.reset();
    s.state = DailyState::failed;
    return;
  }
  // The next seed (or the shipped board), made a Step at a time again.
  s.state = DailyState::making;
  s.info.reset();
}

void DailySession::End() { S() = Session{}; }

}  // namespace game
