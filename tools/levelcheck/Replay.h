// Replays a sequence of swipes in the real game: the headless driver (`morvath --headless`) runs a
// script that starts the level, makes each swipe, lets the turn play out and prints the state.
//
//   level N
//   swipe up|down|left|right      (up is the hero's forward, +z; down backward; left −x; right +x)
//   settle                        (runs until the hero and the chaser stand still)
//   wait 0.6                      (a finger is only read half a second after the last one lifted)
//   print                         (one JSON line: board, player, enemy, history, ui, …)
//
// After the last swipe the script waits long enough for the level-complete screen. The replay wins
// when that screen shows or the next level has been unlocked. Each swipe's resting cell is compared with
// the one the model predicted, so a divergence is named.
//
// The game is run with a fresh data folder (no saved progress, adverts off) and a levels folder holding
// only the level under test.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/LevelAsset.h"

namespace game::levelcheck {

// One run of `game --headless`, started with an argument vector (never through a shell): `extraArgs`
// go before `--script`, `script` is written to a file in `workDir` (created, and removed afterwards, with
// everything in it). Safe to call from several threads at once with different work folders.
struct GameRun {
  int status = -1;               // exit status; −1 when the game could not be started or did not exit
  std::vector<std::string> out;  // stdout lines
  std::string err;               // stderr
};
GameRun RunGame(const std::filesystem::path& game, const std::vector<std::string>& extraArgs, const std::string& script,
                const std::filesystem::path& workDir);

// The lines that make the game play as someone who has seen every one-time hint (their overlays take
// the next touch to close, which would swallow a swipe) and the first catch's solution tutorial.
std::string SeenEveryHintScript();

enum class ReplayVerdict {
  won,          // the game reached the exit
  lost,         // the game did not (reason says how)
  unavailable,  // the game cannot be driven by swipes yet (or is missing); nothing was proven
};

struct ReplayResult {
  ReplayVerdict verdict = ReplayVerdict::unavailable;
  std::string reason;
};

class Replayer {
 public:
  explicit Replayer(std::filesystem::path game);
  ~Replayer();  // removes its scratch folder
  Replayer(const Replayer&) = delete;
  Replayer& operator=(const Replayer&) = delete;

  // Whether the game exists and knows the swipe and settle commands (asked once).
  bool Available();
  const std::string& unavailableReason() const { return unavailableReason_; }

  // `levelText` is saved as level `number` in a scratch levels folder; `rests` are the model's resting
  // cells after each swipe (the last may be the exit), used to name a divergence.
  ReplayResult Replay(const std::string& levelText, int number, const std::vector<SwipeDirection>& swipes,
                      const std::vector<engine::GridIndex>& rests);

  // The driver's word for a swipe: up, down, left, right.
  static std::string_view DriverWord(SwipeDirection direction);

 private:
  using Run = GameRun;
  Run RunScript(const std::string& script, const std::filesystem::path& levelsDir);

  std::filesystem::path game_;
  std::filesystem::path scratch_;
  int probed_ = -1;  // −1 not asked, 0 no, 1 yes
  std::string unavailableReason_;
  int runs_ = 0;
};

}  // namespace game::levelcheck
