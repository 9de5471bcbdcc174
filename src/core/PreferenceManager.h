// PreferenceManager: the only gateway to what the game remembers on the device between runs. Each item
// is one integer under a fixed key of the preference store; every getter supplies the default when the
// key is absent and every setter writes through at once. The tutorial and prompt flags only ever go from
// 0 to 1.
//
// Every key the game stores has one row in kPreferenceKeys: its default, the range of sound values and
// its merge policy (platform/PreferenceMerge.h) — how two copies of the progress become one, on the
// desktop (two copies of the game on one data folder) and in the browser (two tabs) alike. A key is
// named in code only as a PreferenceKey, whose constructor looks the key up in that table while
// compiling: a key with no row, hence no policy, does not build. Adding a key is one row (docs/
// architecture.md, "What the game keeps").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/PreferenceMerge.h"

namespace game {

// One key the game stores (or, for the per-level results, the prefix of a family of keys: "LevelBest_"
// and the level number).
struct PreferenceKeyRule {
  // Stand-ins for bounds only known at run time.
  static constexpr int kTotalLevels = -1;  // highest: Constants::TOTAL_LEVELS
  static constexpr int kLevelPar = -2;     // lowest: the level's par (1 when it has none)

  std::string_view key;
  bool perLevel;  // key + a number from 1 to `lastNumber` (a level, or a day of the daily board)
  engine::MergePolicy policy;
  int defaultValue;
  int lowest;
  int highest;
  int lastNumber = kTotalLevels;  // a family's highest number (kTotalLevels: TOTAL_LEVELS)
};

// The highest day number of the daily board's results (its calendar stops there too).
inline constexpr int kLastDailyDay = 99999;

using engine::MergePolicy;

// The one table of what the game stores (in columns: clang-format leaves it as it is).
// clang-format off
inline constexpr std::array kPreferenceKeys{
    //                key                 per level  policy            default  lowest  highest
    PreferenceKeyRule{"LevelsUnlocked",   false, MergePolicy::rises,   1, 1, PreferenceKeyRule::kTotalLevels},
    PreferenceKeyRule{"SolutionTutorial", false, MergePolicy::rises,   0, 0, 1},
    PreferenceKeyRule{"PowerupsTutorial", false, MergePolicy::rises,   0, 0, 1},
    PreferenceKeyRule{"UndoTutorial",     false, MergePolicy::rises,   0, 0, 1},
    PreferenceKeyRule{"SwipeTutorial",    false, MergePolicy::rises,   0, 0, 1},
    PreferenceKeyRule{"MovesTutorial",    false, MergePolicy::rises,   0, 0, 1},
    PreferenceKeyRule{"RateUs",           false, MergePolicy::rises,   0, 0, 1},
    PreferenceKeyRule{"MusicStatus",      false, MergePolicy::lastSet, 1, 0, 1},
    PreferenceKeyRule{"SoundStatus",      false, MergePolicy::lastSet, 1, 0, 1},
    PreferenceKeyRule{"DeadEndWarning",   false, MergePolicy::lastSet, 1, 0, 1},
    PreferenceKeyRule{"AimPreview",       false, MergePolicy::lastSet, 1, 0, 1},
    // The best result of a level: the fewest counted swipes of a win (0 before the first), and its stars.
    PreferenceKeyRule{"LevelBest_",       true,  MergePolicy::fewest,  0, PreferenceKeyRule::kLevelPar, 999},
    PreferenceKeyRule{"LevelStars_",      true,  MergePolicy::rises,   0, 0, 3},
    // The board that result was won on (ReplayCode::BoardFingerprint; 0 before one was recorded).
    PreferenceKeyRule{"LevelBoard_",      true,  MergePolicy::lastSet, 0, 0, 0xFFFFF},
    // The daily board's results, one key per day number: the fewest counted swipes of a win that day (0
    // before the first). The last 60 days are kept (daily/DailyResults.h).
    PreferenceKeyRule{"DailyBest_",       true,  MergePolicy::fewest,  0, 1, 999, kLastDailyDay},
};
// clang-format on

// The place in kPreferenceKeys of a fixed key's row (or, with `perLevel`, of a per-level family's), or
// kNoRow; looked up while compiling when it can be. (Places, not pointers: a sanitizer build cannot
// compare pointers into the table while compiling.)
inline constexpr size_t kNoRow = kPreferenceKeys.size();
constexpr size_t PreferenceKeyRow(std::string_view key, bool perLevel = false) {
  for (size_t i = 0; i < kPreferenceKeys.size(); ++i)
    if (kPreferenceKeys[i].key == key && kPreferenceKeys[i].perLevel == perLevel) return i;
  return kNoRow;
}
constexpr const PreferenceKeyRule* FindPreferenceKey(std::string_view key) {
  const size_t row = PreferenceKeyRow(key);
  return row == kNoRow ? nullptr : &kPreferenceKeys[row];
}

// A key the game stores. Built only while compiling, and only for a key with a row in kPreferenceKeys.
class PreferenceKey {
 public:
  // Not explicit: keys are written as text where a key is asked for.
  consteval PreferenceKey(std::string_view key) : row_(PreferenceKeyRow(key)) {
    // Not a constant expression, so it stops the build: every key needs a row, with its merge policy.
    if (row_ == kNoRow) throw "this preference key has no row (and no merge policy) in kPreferenceKeys";
  }
  constexpr std::string_view name() const { return kPreferenceKeys[row_].key; }
  constexpr const PreferenceKeyRule& rule() const { return kPreferenceKeys[row_]; }
  constexpr operator std::string_view() const { return kPreferenceKeys[row_].key; }

 private:
  size_t row_;
};

// A per-level family of keys ("LevelBest_" and the level number), checked as PreferenceKey is.
class PreferenceKeyFamily {
 public:
  consteval PreferenceKeyFamily(std::string_view prefix) : row_(PreferenceKeyRow(prefix, true)) {
    if (row_ == kNoRow) throw "this per-level preference key has no row (and no merge policy) in kPreferenceKeys";
  }
  std::string For(int level) const { return std::string(kPreferenceKeys[row_].key) + std::to_string(level); }
  constexpr const PreferenceKeyRule& rule() const { return kPreferenceKeys[row_]; }

 private:
  size_t row_;
};

class PreferenceManager {
 public:
  static constexpr PreferenceKey LevelsUnlocked{"LevelsUnlocked"};
  static constexpr PreferenceKey SolutionTutorial{"SolutionTutorial"};
  static constexpr PreferenceKey PowerupsTutorial{"PowerupsTutorial"};
  static constexpr PreferenceKey UndoTutorial{"UndoTutorial"};
  static constexpr PreferenceKey SwipeTutorial{"SwipeTutorial"};
  static constexpr PreferenceKey MovesTutorial{"MovesTutorial"};
  static constexpr PreferenceKey RateUs{"RateUs"};
  static constexpr PreferenceKey MusicStatus{"MusicStatus"};
  static constexpr PreferenceKey SoundStatus{"SoundStatus"};
  static constexpr PreferenceKey DeadEndWarning{"DeadEndWarning"};
  static constexpr PreferenceKey AimPreview{"AimPreview"};
  static constexpr PreferenceKeyFamily LevelBest{"LevelBest_"};
  static constexpr PreferenceKeyFamily LevelStars{"LevelStars_"};
  static constexpr PreferenceKeyFamily LevelBoard{"LevelBoard_"};

  // Highest level number the player may start (1 on a fresh install). The setter stores what it is
  // given; callers keep it within 1..TOTAL_LEVELS (the store brings anything else into that range).
  static int GetUnlockedLevels();
  static void SetUnlockedLevels(int value);

  static int GetSolutionTutorialStatus();
  static void SetSolutionTutorialStatus();
  static int GetPowerupsTutorialStatus();
  static void SetPowerupsTutorialStatus();
  static int GetUndoTutorialStatus();
  static void SetUndoTutorialStatus();
  static int GetSwipeTutorialStatus();
  static void SetSwipeTutorialStatus();
  static int GetMovesTutorialStatus();
  static void SetMovesTutorialStatus();
  static int GetRateUs();
  static void SetRateUs();

  // Switches: 1 on, 0 off (on by default).
  static int GetMusicStatus();
  static void SetMusicStatus(int value);
  static int GetSoundStatus();
  static void SetSoundStatus(int value);
  // The dead-end notice and the aiming preview: 1 on, 0 off (on by default).
  static int GetDeadEndWarning();
  static void SetDeadEndWarning(int value);
  static int GetAimPreview();
  static void SetAimPreview(int value);

  // The best result per level N (1 to TOTAL_LEVELS): "LevelBest_<N>", the fewest counted swipes of a win
  // (0 before the first win), and "LevelStars_<N>", the stars of that result (0 to 3). Files written
  // before these keys existed simply lack them and read as 0.
  static std::string LevelBestKey(int level);
  static std::string LevelStarsKey(int level);
  static int GetLevelBest(int level);
  static int GetLevelStars(int level);
  // Keeps the better of the stored result and this win (fewer swipes; the stars never go down);
  // answers whether the stored result changed.
  static bool RecordLevelResult(int level, int swipes, int stars);
  // "LevelBoard_<N>": the board the stored result of level N was won on, as its fingerprint
  // (ReplayCode::BoardFingerprint of the level file then). A result won on another board than the level's
  // file has now (the level was changed) is dropped the first time it is read or recorded over: its best
  // and stars go, the unlocked levels stay. A result stored before the board was recorded counts as won on
  // the board the game shipped then (BoardBeforeRecording), when the levels are the shipped ones; on any
  // other levels folder such a result is kept.
  static std::string LevelBoardKey(int level);
  // The fingerprint of level N's board as the game shipped it before results recorded their board (0 when
  // unknown).
  static uint32_t BoardBeforeRecording(int level);

  // Every fixed key with its default, in the table's order (the driver prints them).
  struct Item {
    std::string_view key;
    int defaultValue;
  };
  static std::span<const Item> Items();
  // The row of any key the game stores — a fixed one or a per-level result — and the level number of a
  // per-level key (0 for a fixed one); nothing for a key the game does not know.
  struct KnownKey {
    const PreferenceKeyRule* rule;
    int level;
  };
  static std::optional<KnownKey> Lookup(std::string_view key);
  // The default of any key the game reads, or nothing for a key the game does not know.
  static std::optional<int> DefaultFor(std::string_view key);
  // The merge rule and sound range of any key the game stores, with the bounds known at run time filled
  // in (the number of levels, a level's par); what the preference store is given at start-up.
  static std::optional<engine::PreferenceRule> RuleFor(std::string_view key);
  static engine::PreferenceRules Rules();
};

}  // namespace game
