// DailySession: the board of the day while it is prepared, checked and played.
//
// Begin(day) (or Prepare and Step) makes the day's board: DailyGenerator's seeds one after another (the day's own, then up to
// kMaxReseeds more) until one passes the rules model's checks, else the shipped board of the day's
// weekday (assets/daily/<1 … 7>.txt, Monday to Sunday), checked by the model the same way. The board is
// then replayed in the game before it is offered: the gameplay scene is loaded on it in its checking
// state (ui/DailyCheckRun plays the winning line through the hero's own swipes, behind a cover saying
// "Checking today's board"), which reports ReplayWon or ReplayFailed. A board whose replay fails is
// replaced as one that fails the model is: the next seed, then the shipped board. Only a board whose
// replay won is played.
//
// While the daily board is played the current level number is kLevelNumber: the level's own results,
// unlocks and tutorials are left alone, and the win is kept in the daily results (DailyResults).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "daily/DailyBoard.h"
#include "daily/DailyDate.h"

namespace game {

enum class DailyState {
  none,      // no daily board
  making,    // seeds are being tried (one a Step)
  checking,  // the board passed the model; its line is being replayed in the game
  ready,     // the replay won: the board is played
  failed,    // no board passed (not even the shipped one): error() says why
};

std::string_view DailyStateName(DailyState state);  // "none", "making", "checking", "ready", "failed"

struct DailyBoardInfo {
  int day = 0;
  CivilDate date;
  bool shipped = false;  // the weekday's shipped board, not a generated one
  int attempt = 0;       // the seed (0 the day's own); the weekday (1 to 7) for a shipped board
  DailyCandidate board;
  DailyCost cost;
};

class DailySession {
 public:
  // CURRENT_LEVEL while the daily board is checked or played.
  static constexpr int kLevelNumber = 0;

  // Starts making the board of `day` (state making); each Step tries one seed, or the shipped board, until
  // one passes the model (state checking) or none is left (failed). The shipped set is read from
  // `shippedDir` (the assets' daily/ folder when empty). The gameplay scene steps it a frame at a time
  // behind its cover, so that the screen shows the work going on.
  static void Prepare(int day, const std::filesystem::path& shippedDir = {});
  static void Step();
  // Prepare and every Step at once; false (state failed) when no board passes.
  static bool Begin(int day, const std::filesystem::path& shippedDir = {});
  // The seeds tried so far.
  static int SeedsTried();
  // The daily board is what the gameplay scene builds now.
  static bool Active();
  static DailyState State();
  static const DailyBoardInfo* Info();
  static const std::string& Error();
  // The game's verdict on the checking replay.
  static void ReplayWon();
  static void ReplayFailed(const std::string& why);
  // Forgets the daily board (the menu, a numbered level).
  static void End();
};

}  // namespace game
