// How two copies of the preferences become one, so that two open tabs never undo each other's progress.
//
// Each tab holds the whole preference map and writes it whole to the browser's storage. Before a tab
// writes, and whenever another tab has written, its values are merged with the stored ones:
// - the switches (sound and music) are settings the player flips both ways: the newer copy wins;
// - everything else the game keeps only ever grows — the highest unlocked level, tutorial and prompt
//   flags that go from 0 to 1 — so the larger value wins and a tab that has not seen another's unlock
//   cannot write it back down;
// - a key only one side has is kept.
// Plain functions over maps, so they are tested natively.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/PreferenceStore.h"

namespace game {

// The keys whose newer value wins, even when it is smaller.
inline constexpr std::array<std::string_view, 2> kSwitchPreferenceKeys{"MusicStatus", "SoundStatus"};

inline bool IsSwitchPreference(std::string_view key) {
  return std::find(kSwitchPreferenceKeys.begin(), kSwitchPreferenceKeys.end(), key) != kSwitchPreferenceKeys.end();
}

// `newer` is the copy written (or about to be written) last.
inline engine::PreferenceMap MergePreferences(const engine::PreferenceMap& newer, const engine::PreferenceMap& older) {
  engine::PreferenceMap merged = older;
  for (const auto& [key, value] : newer) {
    auto it = merged.find(key);
    if (it == merged.end()) merged.emplace(key, value);
    else if (IsSwitchPreference(key) || value > it->second) it->second = value;
  }
  return merged;
}

}  // namespace game
