// How much of its sample a long sample-based test plays: all of it, unless MORVATH_TEST_SCALE (a
// fraction, 0 < scale <= 1) says less. The sanitizer build sets it (CMakePresets.json, test preset
// `debug`), where the game runs some twenty times slower: those tests then play fewer random sequences
// or climbs, still on every level and in every set-up, so they check the same things on a smaller
// sample instead of being left out.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace testing_support {

// The scale from MORVATH_TEST_SCALE; 1 when unset or not a number in (0, 1].
inline double TestScale() {
  const char* text = std::getenv("MORVATH_TEST_SCALE");
  if (text == nullptr) return 1.0;
  char* end = nullptr;
  const double scale = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(scale > 0.0) || scale > 1.0) return 1.0;
  return scale;
}

// `count` samples scaled down, never below one.
inline int Scaled(int count) {
  return std::max(1, static_cast<int>(std::lround(count * TestScale())));
}

}  // namespace testing_support
