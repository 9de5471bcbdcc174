// Easing curves: the standard families (in, out, in-out) plus a few that overshoot on purpose.
//
// Evaluate(ease, t) maps the normalised time t of a tween (0 at its start, 1 at its end) to the fraction
// of the way from the start value to the target. Time is clamped to [0, 1]; every curve answers exactly 0
// at t = 0 and exactly 1 at t = 1, except Punch, which kicks out towards the target, wobbles and comes
// back to exactly 0 (a punched object ends where it started). Back, Elastic, Spring and Punch leave the
// [0, 1] range in between; the others stay inside it.
//
// Scenes name curves in text by the enum member's own name ("OutQuad", "InOutBack", "Linear",
// "Punch"); ParseEase ignores letter case, EaseName gives the canonical spelling.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBounce, OutBounce, InOutBounce,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  Punch,
  Spring,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::Spring) + 1;

// Every curve in declaration order (tables, editors and tests walk it).
const std::array<Ease, kEaseCount>& AllEases();

// Fraction of the way to the target at normalised time t (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

// The canonical name, e.g. "InOutSine".
std::string_view EaseName(Ease ease);
// The curve of that name, letter case ignored; nothing for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
