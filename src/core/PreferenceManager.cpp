#include "core/PreferenceManager.h"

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

std::span<const PreferenceManager::Item> PreferenceManager::Items() {
  static const Item items[] = {
      {&LevelsUnlocked, 1}, {&SolutionTutorial, 0}, {&PowerupsTutorial, 0}, {&UndoTutorial, 0}, {&SwipeTutorial, 0},
      {&MovesTutorial, 0},  {&RateUs, 0},           {&MusicStatus, 1},      {&SoundStatus, 1},
  };
  return items;
}

}  // namespace game
