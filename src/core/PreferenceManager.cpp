/*
 * Keeps the player's progress, settings and per-level results as integers in the preference store,
 * and supplies the rules by which keys and values are judged. A level's best and stars count only
 * for the board they were won on, so both getters first compare the recorded board fingerprint
 * with the level file's and may drop the result. RecordLevelResult goes through those getters
 * before it compares and writes. Lookup maps a key to its table row and level number, and
 * DefaultFor and RuleFor build their answers on it.
 */
#include "core/PreferenceManager.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>
#include <vector>

#include "core/AssetPaths.h"
#include "core/Constants.h"
#include "core/LevelAsset.h"
#include "core/ReplayCode.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace game {
namespace {

int Get(std::string_view key, int defaultValue) { return engine::PreferenceStore::Instance().GetInt(key, defaultValue); }
void Set(std::string_view key, int value) { engine::PreferenceStore::Instance().SetInt(key, value); }

// The par of level N in the level folder now (1 when its file has none or cannot be read), read once
// per folder and level: the store asks for it whenever a stored best comes in.
int ParOf(int level) {
  // The folder is part of the key, so switching level folders never answers with another folder's
  // par. A failed load is remembered as 1 too, and a file changed later is not read again in this
  // run.
  static std::map<std::pair<std::string, int>, int> pars;
  const std::filesystem::path folder = AssetPaths::LevelsDirectory();
  const auto key = std::make_pair(folder.string(), level);
  if (auto it = pars.find(key); it != pars.end()) return it->second;
  const LevelLoadResult loaded = LevelAsset::Load(folder, level);
  // A par of 0 or less in the file is raised to 1, so the answer is at least 1.
  const int par = loaded && loaded.level->data.par ? std::max(1, *loaded.level->data.par) : 1;
  return pars.emplace(key, par).first->second;
}

// The fingerprint of level N's board in the level folder now (nothing when its file cannot be read), read
// once per folder and level.
std::optional<uint32_t> BoardOf(int level) {
  static std::map<std::pair<std::string, int>, std::optional<uint32_t>> boards;
  const std::filesystem::path folder = AssetPaths::LevelsDirectory();
  const auto key = std::make_pair(folder.string(), level);
  if (auto it = boards.find(key); it != boards.end()) return it->second;
  const LevelLoadResult loaded = LevelAsset::Load(folder, level);
  std::optional<uint32_t> board;
  if (loaded) board = ReplayCode::BoardFingerprint(*loaded.level);
  return boards.emplace(key, board).first->second;
}

bool ShippedLevels() {
  // With an error code, a missing folder makes the comparison answer false instead of throwing.
  std::error_code ec;
  return std::filesystem::equivalent(AssetPaths::LevelsDirectory(), AssetPaths::AssetsDirectory() / "levels", ec);
}

// Drops level N's stored result when it was won on another board than the level's now.
void ForgetResultOfAnotherBoard(int level) {
  const std::optional<uint32_t> now = BoardOf(level);
  // Without a readable board there is nothing to compare with, so the stored result stays.
  if (!now) return;
  engine::PreferenceStore& store = engine::PreferenceStore::Instance();
  const std::string boardKey = PreferenceManager::LevelBoardKey(level);
  const int recorded = Get(boardKey, 0);
  if (recorded == static_cast<int>(*now)) return;
  const std::string best = PreferenceManager::LevelBestKey(level), stars = PreferenceManager::LevelStarsKey(level);
  if (!store.HasKey(best) && !store.HasKey(stars)) return;
  uint32_t wonOn = static_cast<uint32_t>(recorded);
  // A record of 0 means the result carries no board. In the shipped folder it is taken as won on
  // the table's board, in another folder as won on the present one. Level 36 is past the table,
  // which answers 0, so its result is kept and merely stamped below.
  if (wonOn == 0) wonOn = ShippedLevels() ? PreferenceManager::BoardBeforeRecording(level) : *now;
  if (wonOn != 0 && wonOn != *now) {
    store.DeleteKey(best);
    store.DeleteKey(stars);
    engine::Log::Info("level " + std::to_string(level) + " has a new board: its best result and stars were dropped");
  }
  // Stamped whether the result was kept or dropped, so the next call returns at the equality test
  // above.
  Set(boardKey, static_cast<int>(*now));
}

}  // namespace

int PreferenceManager::GetUnlockedLevels() { return Get(LevelsUnlocked, 1); }
void PreferenceManager::SetUnlockedLevels(int value) { Set(LevelsUnlocked, value); }

// The tutorial and rating flags go one way here: 0 until set, and their setters can only write 1.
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
std::string PreferenceManager::LevelBoardKey(int level) { return LevelBoard.For(level); }
// Reading can also write: an outdated result is deleted before the value is fetched. 0 means that
// no best is stored.
int PreferenceManager::GetLevelBest(int level) {
  ForgetResultOfAnotherBoard(level);
  return Get(LevelBestKey(level), 0);
}
int PreferenceManager::GetLevelStars(int level) {
  ForgetResultOfAnotherBoard(level);
  return Get(LevelStarsKey(level), 0);
}

// Best and stars improve independently and may come from different attempts. With a best of 7 and
// 2 stars stored, a win in 9 swipes with 3 stars leaves the best at 7, raises the stars to 3 and
// answers true. Equalling both answers false.
bool PreferenceManager::RecordLevelResult(int level, int swipes, int stars) {
  const int best = GetLevelBest(level), had = GetLevelStars(level);
  // The getters leave the board unstamped when no result is stored, so a first result needs its
  // stamp here; otherwise it would later be treated as won before boards were recorded.
  if (const std::optional<uint32_t> board = BoardOf(level);
      board && Get(LevelBoardKey(level), 0) != static_cast<int>(*board))
    Set(LevelBoardKey(level), static_cast<int>(*board));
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

uint32_t PreferenceManager::BoardBeforeRecording(int level) {
  // The boards of levels 1-35 as shipped before a result recorded its board (levels 6-35 have been
  // searched again since; levels 1-5 are the same).
  static constexpr uint32_t kBoards[] = {
      0x8e21a, 0xa3a7e, 0x36423, 0x14692, 0x41263, 0x014a4, 0x40fba,  //
      0xf87f4, 0xd3139, 0x1df22, 0x24267, 0xe3ef1, 0xe2648, 0x6bbcc,  //
      0xd8928, 0x27112, 0xdd382, 0x47420, 0x6bccb, 0x082f7, 0x4bd3e,  //
      0x400c4, 0xb4c2a, 0xdf431, 0x02db0, 0x9f5a3, 0x77f5e, 0x69cdb,  //
      0x500fc, 0xef0e7, 0xcd85e, 0x4070f, 0xea5aa, 0xb6e7f, 0x8703e,
  };
  // The range test on level comes before the cast, so a negative number cannot turn into a huge
  // index. 0 stands for "not known".
  return level >= 1 && static_cast<size_t>(level) <= std::size(kBoards) ? kBoards[level - 1] : 0;
}

// An exact match answers level 0. Otherwise the key must be a per-level row's prefix followed by a
// plain number: "12" gives level 12, while "012", "0", "12x" and an empty rest are refused.
std::optional<PreferenceManager::KnownKey> PreferenceManager::Lookup(std::string_view key) {
  if (const PreferenceKeyRule* rule = FindPreferenceKey(key)) return KnownKey{rule, 0};
  for (const PreferenceKeyRule& rule : kPreferenceKeys) {
    if (!rule.perLevel || !key.starts_with(rule.key)) continue;
    const std::string_view digits = key.substr(rule.key.size());
    int level = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // The parse result is tested first: an empty rest fails there, so digits.front() is never
    // reached on an empty view.
    if (ec == std::errc() && end == digits.data() + digits.size() && level >= 1 &&
        level <= (rule.lastNumber == PreferenceKeyRule::kTotalLevels ? Constants::TOTAL_LEVELS : rule.lastNumber) &&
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
  engine::PreferenceRule rule{row.policy, row.lowest, row.highest};
  // Two bounds in the table are markers, replaced here by the real limit: the level count, or the
  // par of the level named in the key. The second may read the level's file.
  if (row.highest == PreferenceKeyRule::kTotalLevels) rule.highest = Constants::TOTAL_LEVELS;
  if (row.lowest == PreferenceKeyRule::kLevelPar) rule.lowest = ParOf(known->level);
  return rule;
}

engine::PreferenceRules PreferenceManager::Rules() {
  // The rule is worked out at each call, so a par bound follows the level folder in use at that
  // moment.
  return [](std::string_view key) { return RuleFor(key); };
}

std::span<const PreferenceManager::Item> PreferenceManager::Items() {
  // Built once and kept for the life of the program, because the returned span only points into
  // it.
  static const auto items = [] {
    std::vector<Item> out;
    for (const PreferenceKeyRule& rule : kPreferenceKeys)
      if (!rule.perLevel) out.push_back({rule.key, rule.defaultValue});
    return out;
  }();
  return items;
}

}  // namespace game
