// Easing curves, one small function per family; the in-out forms are built from the in form.
//
// The polynomial, sine, exponential, circular, bounce, back and elastic families follow the usual
// textbook shapes. Punch and Spring are ours: Punch is a decaying sine, (1 - t) sin(4 pi t), which
// reaches about 0.9 of the way an eighth of the way in and settles back on the start; Spring is
// 1 - (1 - t) e^(-4t) cos(3 pi t), which overshoots the target by about a sixth and settles on it.
#include "platform/tween/Easing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // the customary overshoot, about 10 %

float Power(float t, int p) {
  float r = 1;
  for (int i = 0; i < p; ++i) r *= t;
  return r;
}

float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InBack(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }

float InElastic(float t) {
  return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
}

// Curves given by their "in" form f: out(t) = 1 - f(1 - t), in-out runs f at double speed, then its out.
template <class F>
float Out(F f, float t) { return 1 - f(1 - t); }
template <class F>
float InOut(F f, float t) { return t < 0.5f ? f(2 * t) / 2 : 1 - f(2 - 2 * t) / 2; }

float Curve(Ease e, float t) {
  auto quad = [](float x) { return x * x; };
  auto cubic = [](float x) { return Power(x, 3); };
  auto quart = [](float x) { return Power(x, 4); };
  auto quint = [](float x) { return Power(x, 5); };
  auto sine = [](float x) { return 1 - std::cos(x * kPi / 2); };
  auto expo = [](float x) { return x <= 0 ? 0.0f : std::exp2(10 * x - 10); };
  auto circ = [](float x) { return 1 - std::sqrt(std::max(0.0f, 1 - x * x)); };
  auto bounce = [](float x) { return 1 - OutBounce(1 - x); };
  auto back = [](float x) { return InBack(x); };
  auto elastic = [](float x) { return InElastic(x); };
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return quad(t);
    case Ease::OutQuad: return Out(quad, t);
    case Ease::InOutQuad: return InOut(quad, t);
    case Ease::InCubic: return cubic(t);
    case Ease::OutCubic: return Out(cubic, t);
    case Ease::InOutCubic: return InOut(cubic, t);
    case Ease::InQuart: return quart(t);
    case Ease::OutQuart: return Out(quart, t);
    case Ease::InOutQuart: return InOut(quart, t);
    case Ease::InQuint: return quint(t);
    case Ease::OutQuint: return Out(quint, t);
    case Ease::InOutQuint: return InOut(quint, t);
    case Ease::InSine: return sine(t);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return (1 - std::cos(kPi * t)) / 2;
    case Ease::InExpo: return expo(t);
    case Ease::OutExpo: return Out(expo, t);
    case Ease::InOutExpo: return InOut(expo, t);
    case Ease::InCirc: return circ(t);
    case Ease::OutCirc: return Out(circ, t);
    case Ease::InOutCirc: return InOut(circ, t);
    case Ease::InBounce: return bounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(bounce, t);
    case Ease::InBack: return back(t);
    case Ease::OutBack: return Out(back, t);
    case Ease::InOutBack: {
      // The in-out form overshoots a little more on each side, as is customary.
      constexpr float c = kBack * 1.525f;
      auto b = [](float x) { return (c + 1) * x * x * x - c * x * x; };
      return InOut(b, t);
    }
    case Ease::InElastic: return elastic(t);
    case Ease::OutElastic: return Out(elastic, t);
    case Ease::InOutElastic: {
      // A slower wobble than the one-sided forms, so each half shows the same number of swings.
      auto el = [](float x) { return -std::exp2(10 * x - 10) * std::sin((10 * x - 11.125f) * (2 * kPi / 4.5f)); };
      return InOut(el, t);
    }
    case Ease::Punch: return (1 - t) * std::sin(4 * kPi * t);
    case Ease::Spring: return 1 - (1 - t) * std::exp(-4 * t) * std::cos(3 * kPi * t);
  }
  return t;
}

constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InSine", "OutSine", "InOutSine",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBounce", "OutBounce", "InOutBounce",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "Punch",
    "Spring",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

const std::array<Ease, kEaseCount>& AllEases() {
  static const std::array<Ease, kEaseCount> all = [] {
    std::array<Ease, kEaseCount> a{};
    for (int i = 0; i < kEaseCount; ++i) a[i] = static_cast<Ease>(i);
    return a;
  }();
  return all;
}

float Evaluate(Ease ease, float t) {
  // Exact end points, whatever rounding the formulas do; !(t > 0) also catches NaN.
  if (!(t > 0)) return 0;
  if (t >= 1) return ease == Ease::Punch ? 0.0f : 1.0f;
  return Curve(ease, t);
}

std::string_view EaseName(Ease ease) {
  int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kNames[i] : std::string_view("Linear");
}

std::optional<Ease> ParseEase(std::string_view name) {
  for (int i = 0; i < kEaseCount; ++i)
    if (SameIgnoringCase(name, kNames[i])) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace engine
