// Must compile: every key the table lists can be named, fixed or per level.
#include "core/PreferenceManager.h"

namespace game {
constexpr PreferenceKey kUnlocked{"LevelsUnlocked"};
static_assert(kUnlocked.rule().policy == MergePolicy::rises);
constexpr PreferenceKeyFamily kBest{"LevelBest_"};
static_assert(kBest.rule().policy == MergePolicy::fewest);
}  // namespace game
