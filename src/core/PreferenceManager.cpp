#include "core/PreferenceManager.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>
#include <vector>

#include "core/AssetPaths.h"
#include "core/Constants.h"
#include "core/LevelAsset.h"
#include "platform/PreferenceStore.h"

namespace game {
namespace {

int Get(std::string_view key, int defaultValue) { return engine::PreferenceStore::Instance().GetInt(key, defaultValue); }
void Set(std::string_view key, int value) { engine::PreferenceStore::Instance().SetInt(key, value); }

// The par of level N in the level folder now (1 when its file has none or cannot be read), read once
// per folder and level: the store asks for it whenever a stored best comes in.
int ParOf(int level) {
  static std::map<std::pair<std::string, int>, int> pars;
  const std::filesystem::path folder = AssetPaths::LevelsDirectory();
  const auto key = std::make_pair(folder.string(), level);
  if (auto it = pars.find(key); it != pars.end()) return it->second;
  const LevelLoadResult loaded = LevelAsset::Load(folder, level);
  const int par = loaded && loaded.level->data.par ? std::max(1, *loaded.level->data.par) : 1;
  return pars.emplace(key, par).first->second;
}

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

std::string PreferenceManager::LevelBestKey(int level) { return LevelBest.For(level); }
std::string PreferenceManager::LevelStarsKey(int level) { return LevelStars.For(level); }
int PreferenceManager::GetLevelBest(int level) { return Get(LevelBestKey(level), 0); }
int PreferenceManager::GetLevelStars(int level) { return Get(LevelStarsKey(level), 0); }

bool PreferenceManager::RecordLevelResult(int level, int swipes, int stars) {
  const int best = GetLevelBest(level), had = GetLevelStars(level);
  bool changed = false;
  if (best <= 0 || swipes < best) {
    Set(LevelBestKey(level), swipes);
    changed = true;
  }
  if (std::clamp(stars, 0, 3) > had) {
    Set(LevelStarsKey(level), std::clamp(stars, 0, 3));
    changed = true;
  }
  return changed;
}

std::string PreferenceManager::GetKeptAttempt() { return engine::PreferenceStore::Instance().GetText(KeptAttempt); }

void PreferenceManager::SetKeptAttempt(const std::string& text) {
  engine::PreferenceStore& store = engine::PreferenceStore::Instance();
  // A save is a merge under the folder's lock: not worth making for the same text again (none kept reads
  // as the empty text).
  if (store.GetText(KeptAttempt) == text) return;
  store.SetText(KeptAttempt, text);
}

std::optional<PreferenceManager::KnownKey> PreferenceManager::Lookup(std::string_view key) {
  if (const PreferenceKeyRule* rule = FindPreferenceKey(key)) return KnownKey{rule, 0};
  for (const PreferenceKeyRule& rule : kPreferenceKeys) {
    if (!rule.perLevel || !key.starts_with(rule.key)) continue;
    const std::string_view digits = key.substr(rule.key.size());
    int level = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (ec == std::errc() && end == digits.data() + digits.size() && level >= 1 && level <= Constants::TOTAL_LEVELS &&
        digits.front() != '0')
      return KnownKey{&rule, level};
  }
  return std::nullopt;
}

std::optional<int> PreferenceManager::DefaultFor(std::string_view key) {
  if (const std::optional<KnownKey> known = Lookup(key)) return known->rule->defaultValue;
  return std::nullopt;
}

std::optional<engine::PreferenceRule> PreferenceManager::RuleFor(std::string_view key) {
  const std::optional<KnownKey> known = Lookup(key);
  if (!known) return std::nullopt;
  const PreferenceKeyRule& row = *known->rule;
  engine::PreferenceRule rule{row.policy, row.lowest, row.highest, row.kind};
  if (row.highest == PreferenceKeyRule::kTotalLevels) rule.highest = Constants::TOTAL_LEVELS;
  if (row.lowest == PreferenceKeyRule::kLevelPar) rule.lowest = ParOf(known->level);
  return rule;
}

engine::PreferenceRules PreferenceManager::Rules() {
  return [](std::string_view key) { return RuleFor(key); };
}

std::span<const PreferenceManager::Item> PreferenceManager::Items() {
  static const auto items = [] {
    std::vector<Item> out;
    for (const PreferenceKeyRule& rule : kPreferenceKeys)
      if (!rule.perLevel) out.push_back({rule.key, rule.defaultValue, rule.kind});
    return out;
  }();
  return items;
}

}  // namespace game
