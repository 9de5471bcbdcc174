// Must not compile: a preference key with no row in kPreferenceKeys has no merge policy.
#include "core/PreferenceManager.h"

namespace game {
constexpr PreferenceKey kDailyResult{"DailyResult"};
}  // namespace game
