/*
 * Reads and writes the game's remembered integers through two small helpers over the preference
 * store, keeping no copy of a value here. Per-level results use keys built from the level number,
 * and RecordLevelResult compares a win with the stored values before it writes. Items and
 * DefaultFor describe the same keys as data, so their defaults have to agree with those passed in
 * the getters.
 */
#include "core/PreferenceManager.h"

#include <algorithm>
#include <charconv>

#include "core/Constants.h"
#include "platform/PreferenceStore.h"

namespace game {
namespace {

int Get(const std::string& key, int defaultValue) {
  return engine::PreferenceStore::Instance().GetInt(key, defaultValue);
}
void Set(const std::string& key, int value) { engine::PreferenceStore::Instance().SetInt(key, value); }

}  // namespace

int PreferenceManager::GetUnlockedLevels() { return Get(LevelsUnlocked, 1); }
void PreferenceManager::SetUnlockedLevels(int value) { Set(LevelsUnlocked, value); }

int PreferenceManager::GetSolutionTutorialStatus() { return Get(SolutionTutorial, 0); }
void PreferenceManager::SetSolutionTutorialStatus() { Set(SolutionTutorial, 1); }
int PreferenceManager::GetPowerupsTutorialStatus() { return Get(PowerupsTutorial, 0); }
void PreferenceManager::SetPowerupsTutorialStatus() { Set(PowerupsTutorial, 1); }
int PreferenceManager::GetUndoTutorialStatus() { return Get(UndoTutorial, 0); }
void PreferenceManager::SetUndoTutorialStatus() { Set(UndoTutorial, 1); }
int PreferenceManager::GetSwipeTutorialStatus() { return Get(SwipeTutorial, 0); }
void PreferenceManager::SetSwipeTutorialStatus() { Set(SwipeTutorial, 1); }
int PreferenceManager::GetMovesTutorialStatus() { return Get(MovesTutorial, 0); }
void PreferenceManager::SetMovesTutorialStatus() { Set(MovesTutorial, 1); }
int PreferenceManager::GetRateUs() { return Get(RateUs, 0); }
void PreferenceManager::SetRateUs() { Set(RateUs, 1); }

int PreferenceManager::GetMusicStatus() { return Get(MusicStatus, 1); }
void PreferenceManager::SetMusicStatus(int value) { Set(MusicStatus, value); }
int PreferenceManager::GetSoundStatus() { return Get(SoundStatus, 1); }
void PreferenceManager::SetSoundStatus(int value) { Set(SoundStatus, value); }
int PreferenceManager::GetDeadEndWarning() { return Get(DeadEndWarning, 1); }
void PreferenceManager::SetDeadEndWarning(int value) { Set(DeadEndWarning, value); }
int PreferenceManager::GetAimPreview() { return Get(AimPreview, 1); }
void PreferenceManager::SetAimPreview(int value) { Set(AimPreview, value); }

// Both prefixes are spelled out again in DefaultFor. If they differ, that lookup no longer
// recognises the key, and results stored under an old prefix read as 0.
std::string PreferenceManager::LevelBestKey(int level) { return "LevelBest_" + std::to_string(level); }
std::string PreferenceManager::LevelStarsKey(int level) { return "LevelStars_" + std::to_string(level); }
int PreferenceManager::GetLevelBest(int level) { return Get(LevelBestKey(level), 0); }
int PreferenceManager::GetLevelStars(int level) { return Get(LevelStarsKey(level), 0); }

// Swipes and stars are judged separately, so the stored pair may come from two different wins:
// with 10 swipes and 2 stars stored, a win of 12 swipes and 3 stars keeps the 10, raises the stars
// to 3 and returns true.
bool PreferenceManager::RecordLevelResult(int level, int swipes, int stars) {
  const int best = GetLevelBest(level), had = GetLevelStars(level);
  bool changed = false;
  // A stored 0 stands for no win yet, so the first win is taken whatever its count; equalling the
  // best is no change.
  if (best <= 0 || swipes < best) {
    Set(LevelBestKey(level), swipes);
    changed = true;
  }
  // The clamp keeps the stored value within 0 to 3, so 5 is written as 3. A first win without
  // stars writes no stars key, which reads as 0 anyway.
  if (std::clamp(stars, 0, 3) > had) {
    Set(LevelStarsKey(level), std::clamp(stars, 0, 3));
    changed = true;
  }
  return changed;
}

std::optional<int> PreferenceManager::DefaultFor(std::string_view key) {
  for (const Item& item : Items())
    if (*item.key == key) return item.defaultValue;
  for (std::string_view prefix : {std::string_view("LevelBest_"), std::string_view("LevelStars_")}) {
    if (!key.starts_with(prefix)) continue;
    const std::string_view digits = key.substr(prefix.size());
    int level = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // The whole suffix must be a number as LevelBestKey writes it: "LevelBest_7" gives 0, while
    // "LevelBest_07", "LevelBest_7x" and "LevelBest_0" give nothing. An empty suffix already fails
    // in from_chars, so front() is not reached on it.
    if (ec == std::errc() && end == digits.data() + digits.size() && level >= 1 && level <= Constants::TOTAL_LEVELS &&
        digits.front() != '0')
      return 0;
  }
  return std::nullopt;
}

std::span<const PreferenceManager::Item> PreferenceManager::Items() {
  // Static storage keeps the returned span valid after the call. A new fixed key needs an entry
  // here, or DefaultFor will not know it.
  static const Item items[] = {
      {&LevelsUnlocked, 1}, {&SolutionTutorial, 0}, {&PowerupsTutorial, 0}, {&UndoTutorial, 0}, {&SwipeTutorial, 0},
      {&MovesTutorial, 0},  {&RateUs, 0},           {&MusicStatus, 1},      {&SoundStatus, 1},
      {&DeadEndWarning, 1}, {&AimPreview, 1},
  };
  return items;
}

}  // namespace game
