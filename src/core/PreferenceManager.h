// PreferenceManager: the only gateway to what the game remembers on the device between runs. Each item
// is one integer under a fixed key of the preference store; every getter supplies the default when the
// key is absent and every setter writes through at once. The tutorial and prompt flags only ever go from
// 0 to 1.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

class PreferenceManager {
 public:
  static inline const std::string LevelsUnlocked = "LevelsUnlocked";
  static inline const std::string SolutionTutorial = "SolutionTutorial";
  static inline const std::string PowerupsTutorial = "PowerupsTutorial";
  static inline const std::string UndoTutorial = "UndoTutorial";
  static inline const std::string SwipeTutorial = "SwipeTutorial";
  static inline const std::string MovesTutorial = "MovesTutorial";
  static inline const std::string RateUs = "RateUs";
  static inline const std::string MusicStatus = "MusicStatus";
  static inline const std::string SoundStatus = "SoundStatus";
  static inline const std::string DeadEndWarning = "DeadEndWarning";
  static inline const std::string AimPreview = "AimPreview";

  // Highest level number the player may start (1 on a fresh install). The setter stores what it is
  // given; callers keep it within 1..TOTAL_LEVELS.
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

  // Every key with its default, in the order above (the driver prints them).
  struct Item {
    const std::string* key;
    int defaultValue;
  };
  static std::span<const Item> Items();
  // The default of any key the game reads — the fixed ones above and the per-level results — or
  // nothing for a key the game does not know.
  static std::optional<int> DefaultFor(std::string_view key);
};

}  // namespace game
