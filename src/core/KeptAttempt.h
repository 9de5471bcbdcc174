// KeptAttempt: the attempt in play, kept for a reload, and what can be made of it at the next start.
//
// While a level is played the recorder (ui/AttemptRecorder.h) keeps its attempt under the preference
// "KeptAttempt", whose policy is that the newest wins: when the level starts, after every event it notes,
// and when the game goes to the background (a tab hidden or reloaded, a window minimised or closed). It
// empties it when the attempt ends (the level won, the failed screen shown) or the player leaves the
// level. The text is the level, the fixed step of the level it was left at and the replay code of its
// events so far (core/ReplayCode.h), or "-" in the code's place when they are too many for one:
//
//   6 63 MM2-80RW-8D17-27GN-W10B-K6QR-Q
//
// Every event lies before the step: a step is kept only once what happened in it is done.
//
// At the next start the menu offers to continue it (menu/ContinueOffer.h). Judge decides what may be
// offered: to continue (the replay, played up to the step as fast as the engine runs, and the player
// takes over there, ui/ReplayPlayer.h), only to play the level afresh (the attempt was too long to keep,
// the level has changed since, or its record is damaged or holds what cannot happen in play), or nothing
// (the text is unreadable, or names a level that cannot be loaded).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/ReplayCode.h"

namespace game {

struct KeptAttempt {
  int level = 0;
  uint32_t step = 0;                // the fixed step of the level it was left at
  std::optional<std::string> code;  // none: too many events for a replay code

  // The text described above.
  static std::string Write(const KeptAttempt& attempt);
  // The attempt a text describes, or nothing for any other text (the empty one included).
  static std::optional<KeptAttempt> Read(std::string_view text);

  bool operator==(const KeptAttempt&) const = default;
};

// What can be made of a kept attempt.
struct ContinueVerdict {
  int level = 0;                 // the level to continue or play afresh; 0: none
  std::optional<Replay> replay;  // set when the attempt can be continued
  uint32_t step = 0;             // where the player takes over
  // Why it cannot be continued, in a player's words, to follow "cannot be continued: "; empty when it can.
  std::string problem;

  bool continuable() const { return replay.has_value(); }
};

// Judges a kept text against the levels in `levelsDirectory` and the game's level count.
ContinueVerdict JudgeKeptAttempt(std::string_view text, const std::filesystem::path& levelsDirectory, int totalLevels);

}  // namespace game
