#include "render/CharacterRig.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace render {
namespace {

using engine::Color;
using engine::Quat;
using engine::Vec3;

constexpr float kTau = 6.2831853f;
constexpr float kPi = 3.1415926f;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

Color Shade(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }
Color Tint(Color c, Color t, float k) { return Color::Lerp(c, {t.r, t.g, t.b, c.a}, k); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Smooth(float k) { return k * k * (3 - 2 * k); }

// The whole figure's motion for a pose: where its root goes and how it leans, and the angles of its
// joints (degrees; a positive swing takes a limb forwards, a knee bends the shin back, an elbow the
// forearm forward).
struct Body {
  Mat4 root;             // applied to every part; the feet stand at its origin
  float armSwing = 0;    // the left arm forward by this much, the right one back
  float armRaise = 0;    // both arms sideways up
  float armForward = 0;  // both arms reaching ahead
  float elbow = 10;
  float legSwing = 0;    // the left leg forward by this much, the right one back
  float kneeLeft = 4, kneeRight = 4;
  float headTilt = 0;    // nodding down
  float tint = 0;        // 0..1 towards the pose's tint colour
  Color tintColor{1, 1, 1, 1};
  float alpha = 1;       // the fall fades the figure out
};

// Steps per second of simulation time at which each figure's feet keep pace with its slide: the hero
// covers 4 cells a second in strides of about 0.6, Morvath 1.75 in the footfalls of his run state.
constexpr float kHeroCycles = 3.3f;
constexpr float kMorvathCycles = 1.67f;

void Running(Body& b, float t, float cycles, float lean, float stride) {
  const float phase = t * cycles * kTau;
  const float s = std::sin(phase), c = std::cos(phase);
  // Highest with the legs spread (the flight between steps), lowest as they pass: two bobs a cycle.
  const float bob = 0.055f * std::fabs(s);
  b.root = Mat4::Trs({0, bob, 0}, Quat::Euler(lean, 0, 4 * s), {1, 1, 1});
  b.legSwing = stride * s;
  // The leg swinging forward folds at the knee; the one pushing back stays nearly straight.
  b.kneeLeft = 10 + 70 * std::max(0.0f, c);
  b.kneeRight = 10 + 70 * std::max(0.0f, -c);
  b.armSwing = -stride * 1.1f * s;  // each arm goes with the other side's leg
  b.elbow = 75;
  b.headTilt = -lean * 0.5f;  // the head stays up to look where it runs
}

Body PoseBody(CharacterPose pose, float t, CharacterPose from, bool morvath) {
  Body b;
  switch (pose) {
    case CharacterPose::Idle: {
      const float breathe = std::sin(t * kTau * 0.5f);
      b.root = Mat4::Trs({0, 0.01f * breathe, 0}, Quat::Identity(), {1, 1 + 0.02f * breathe, 1});
      b.armSwing = 3 * breathe;
      if (morvath) b.armForward = 14;
      if (from == CharacterPose::Run && t < kStopSettleSeconds) {
        // The stop: the body squashes on its feet, leans back against the slide's momentum and springs up.
        const float k = t / kStopSettleSeconds, e = (1 - k) * (1 - k);
        const float spring = e * std::cos(k * kPi * 1.5f);
        b.root = Mat4::Trs({0, 0, 0}, Quat::Euler(-12 * spring, 0, 0), {1 + 0.14f * spring, 1 - 0.24f * spring, 1 + 0.14f * spring});
        b.kneeLeft = b.kneeRight = 4 + 40 * e;
        b.armForward = (morvath ? 14.0f : 0.0f) + 35 * e;
        b.armRaise = 25 * e;
        b.elbow = 10 + 50 * e;
      }
      break;
    }
    case CharacterPose::Run:
      if (morvath) {
        Running(b, t, kMorvathCycles, 14, 26);
        b.armForward = 40;  // he reaches for the hero as he lumbers on
        b.armSwing *= 0.6f;
      } else {
        Running(b, t, kHeroCycles, 16, 42);
      }
      break;
    case CharacterPose::Death: {
      // Gripped by Morvath: the hero is knocked to his knees, slumps and throws his arms up, greying.
      // He stays upright enough to be seen over a wall beside him, whichever way he faced.
      const float k = Smooth(Clamp01(t / 0.45f));
      const float sway = t > 0.45f ? 0.02f * std::sin((t - 0.45f) * kTau * 1.5f) * std::max(0.0f, 1 - (t - 0.45f)) : 0.0f;
      b.root = Mat4::Trs({sway, -0.2f * k, 0}, Quat::Euler(18 * k, 0, 8 * k), {1, 1, 1});
      b.kneeLeft = b.kneeRight = 95 * k;
      b.armRaise = 70 * k;
      b.armForward = 20 * k;
      b.headTilt = 25 * k;
      b.tint = 0.4f * k;
      b.tintColor = {0.4f, 0.4f, 0.45f, 1};
      break;
    }
    case CharacterPose::TrapDeath: {
      // The trap gives way under the hero: a start of fright with the arms thrown up, then the drop —
      // feet first through the spikes, tipping back, turning, shrinking and fading — until nothing is left
      // to see. TrapFallMotion has carried the figure over the pit's middle by then.
      const float startle = Clamp01(t / 0.35f);
      const float drop = Clamp01((t - 0.3f) / (kTrapFallSeconds - 0.3f));
      const float size = 1 - 0.6f * drop;
      const float y = 0.14f * std::sin(startle * kPi) * (1 - drop) - 1.5f * drop * drop;
      b.root = Mat4::Trs({0, y, 0}, Quat::Euler(-30 * Smooth(drop), 200 * drop * drop, 8 * std::sin(t * kTau * 2)), {size, size, size});
      b.armRaise = 160 * startle;
      b.armSwing = 25 * std::sin(t * kTau * 3) * startle;  // flailing
      b.elbow = 20;
      b.legSwing = 20 * std::sin(t * kTau * 2.5f) * startle;
      b.kneeLeft = b.kneeRight = 30 * startle;
      b.headTilt = -25 * startle;
      b.tint = 0.35f * drop;
      b.tintColor = {0.55f, 0.1f, 0.1f, 1};
      b.alpha = t >= kTrapFallSeconds ? 0.0f : 1 - Smooth(Clamp01((drop - 0.3f) / 0.7f));
      break;
    }
    case CharacterPose::Defeated: {
      const float k = Smooth(Clamp01(t / 0.5f));
      b.root = Mat4::Trs({0, -0.14f * k, 0}, Quat::Euler(15 * k, 0, 0), {1, 1, 1});
      b.headTilt = 35 * k;
      b.armSwing = -10 * k;
      b.kneeLeft = b.kneeRight = 50 * k;
      b.tint = 0.35f * k;
      b.tintColor = {0.45f, 0.45f, 0.5f, 1};
      break;
    }
    case CharacterPose::Celebration: {
      const float hop = std::fabs(std::sin(t * kTau * 1.2f));
      b.root = Mat4::Trs({0, 0.18f * hop, 0}, Quat::Euler(0, 20 * std::sin(t * kTau * 0.6f), 0), {1, 1, 1});
      b.armRaise = 150 + 15 * std::sin(t * kTau * 2.4f);
      b.kneeLeft = b.kneeRight = 40 * (1 - hop);
      b.tint = 0.15f;
      b.tintColor = {1, 0.9f, 0.4f, 1};
      break;
    }
    case CharacterPose::Attack: {
      // The catch: Morvath rears up with his arms high, then pounces forward and grabs.
      const float rear = Smooth(Clamp01(t / 0.4f));
      const float pounce = Smooth(Clamp01((t - 0.4f) / 0.25f));
      const float shake = t > 0.65f ? std::sin(t * kTau * 6) * 0.5f : 0.0f;
      const float lean = -14 * rear * (1 - pounce) + 28 * pounce + 2 * shake;
      const float lift = 0.1f * rear * (1 - pounce);
      b.root = Mat4::Trs({0, lift, 0.3f * pounce}, Quat::Euler(lean, 0, 0), {1, 1 + 0.12f * rear * (1 - pounce), 1});
      b.armRaise = 130 * rear * (1 - pounce) + 10 * pounce;
      b.armForward = 95 * pounce;
      b.elbow = 20;
      b.headTilt = -15 * rear * (1 - pounce) + 10 * pounce;
      b.tint = 0.45f * std::max(rear, pounce);
      b.tintColor = {0.9f, 0.1f, 0.1f, 1};
      break;
    }
    case CharacterPose::Cry: {
      const float shake = std::sin(t * kTau * 5);
      b.root = Mat4::Trs({0.02f * shake, -0.05f, 0}, Quat::Euler(12, 0, 0), {1, 1, 1});
      b.armForward = 120;
      b.armRaise = 20;
      b.elbow = 60;
      b.headTilt = 20;
      b.tint = 0.3f;
      b.tintColor = {0.3f, 0.5f, 1, 1};
      break;
    }
  }
  return b;
}

// A joint at `at` turned about x (swing forward) and z (raise sideways, `side` −1 left, +1 right).
Mat4 Joint(Vec3 at, float swing, float raise, float side) {
  return Mat4::Trs(at, Quat::Euler(-swing, 0, side * raise), {1, 1, 1});
}
// A box hanging `length` down from a joint.
Mat4 Hanging(const Mat4& joint, float length, float thickness) {
  return joint * Mat4::Trs({0, -length / 2, 0}, Quat::Identity(), {thickness, length, thickness});
}

// A two-piece limb: the upper piece from `root`, the lower one from its end bent by `bend` (positive
// forwards), and the end point's frame for a hand or a shoe.
struct Limb2 {
  Mat4 upper, lower, end;
};
Limb2 TwoPiece(Vec3 root, float swing, float raise, float side, float bend, float l1, float l2, float thickness) {
  const Mat4 top = Joint(root, swing, raise, side);
  const Mat4 middle = top * Mat4::Trs({0, -l1, 0}, Quat::Euler(-bend, 0, 0), {1, 1, 1});
  return {Hanging(top, l1, thickness), Hanging(middle, l2, thickness * 0.9f), middle * Mat4::Trs({0, -l2, 0}, Quat::Identity(), {1, 1, 1})};
}

struct Parts {
  std::vector<RigPart>& out;
  const Body& b;
  void add(const char* mesh, const Mat4& local, Color c) const {
    c.a *= b.alpha;
    out.push_back({mesh, b.root * local, c});
  }
};

void Hero(std::vector<RigPart>& out, const Body& b, Color base) {
  const Parts p{out, b};
  const Color skin = Tint({0.98f, 0.8f, 0.64f, 1}, b.tintColor, b.tint);
  const Color shirt = Tint(base, b.tintColor, b.tint);
  const Color trousers = Tint(Shade(base, 0.45f), b.tintColor, b.tint);
  const Color shoe{0.95f, 0.95f, 0.95f, 1};
  const Color hair{0.3f, 0.18f, 0.1f, 1};
  // Legs: thigh and shin, the shoe longer forwards than back.
  for (int side : {-1, 1}) {
    const float swing = side < 0 ? b.legSwing : -b.legSwing;
    const float knee = side < 0 ? b.kneeLeft : b.kneeRight;
    const Limb2 leg = TwoPiece({0.09f * static_cast<float>(side), 0.45f, 0}, swing, 0, static_cast<float>(side), -knee, 0.22f, 0.21f, 0.12f);
    p.add("cube", leg.upper, trousers);
    p.add("cube", leg.lower, trousers);
    p.add("cube", leg.end * Mat4::Trs({0, -0.01f, 0.05f}, Quat::Identity(), {0.13f, 0.07f, 0.25f}), shoe);
  }
  p.add("cube", Mat4::Trs({0, 0.64f, 0}, Quat::Identity(), {0.32f, 0.4f, 0.2f}), shirt);
  p.add("cube", Mat4::Trs({0, 0.46f, 0}, Quat::Identity(), {0.33f, 0.05f, 0.21f}), Shade(trousers, 0.7f));  // belt
  for (int side : {-1, 1}) {
    const float swing = (side < 0 ? b.armSwing : -b.armSwing) + b.armForward;
    const Limb2 arm = TwoPiece({0.2f * static_cast<float>(side), 0.82f, 0}, swing, b.armRaise, static_cast<float>(side), b.elbow, 0.19f, 0.17f, 0.09f);
    p.add("cube", arm.upper, shirt);
    p.add("cube", arm.lower, shirt);
    p.add("bead", arm.end * Mat4::Trs({0, -0.02f, 0}, Quat::Identity(), {0.08f, 0.08f, 0.08f}), skin);
  }
  const Mat4 head = Mat4::Trs({0, 0.86f, 0}, Quat::Euler(b.headTilt, 0, 0), {1, 1, 1});
  p.add("sphere", head * Mat4::Trs({0, 0.16f, 0}, Quat::Identity(), {0.28f, 0.28f, 0.28f}), skin);
  p.add("sphere", head * Mat4::Trs({0, 0.24f, -0.02f}, Quat::Identity(), {0.29f, 0.16f, 0.28f}), hair);
  // A red cap whose brim points the way the hero faces: from the camera high above, the brim and the
  // shoes are what show the facing at a glance.
  const Color cap = Tint({0.9f, 0.2f, 0.15f, 1}, b.tintColor, b.tint);
  p.add("sphere", head * Mat4::Trs({0, 0.27f, -0.01f}, Quat::Identity(), {0.27f, 0.13f, 0.27f}), cap);
  p.add("cube", head * Mat4::Trs({0, 0.26f, 0.16f}, Quat::Identity(), {0.22f, 0.03f, 0.16f}), Shade(cap, 0.8f));
  p.add("bead", head * Mat4::Trs({-0.055f, 0.18f, 0.125f}, Quat::Identity(), {0.05f, 0.06f, 0.03f}), {0.1f, 0.1f, 0.15f, 1});
  p.add("bead", head * Mat4::Trs({0.055f, 0.18f, 0.125f}, Quat::Identity(), {0.05f, 0.06f, 0.03f}), {0.1f, 0.1f, 0.15f, 1});
  p.add("bead", head * Mat4::Trs({0, 0.13f, 0.14f}, Quat::Identity(), {0.04f, 0.04f, 0.05f}), Shade(skin, 0.85f));
}

// Morvath is big and round-shouldered, in a long robe; face and apron are separate renderers so the
// slow effect can swap each one's material.
void MorvathBody(std::vector<RigPart>& out, const Body& b, Color base) {
  const Parts p{out, b};
  const Color robe = Tint(base, b.tintColor, b.tint);
  p.add("cone", Mat4::Trs({0, 0.45f, 0}, Quat::Identity(), {0.62f, 0.9f, 0.52f}), robe);
  p.add("sphere", Mat4::Trs({0, 0.82f, 0}, Quat::Identity(), {0.46f, 0.3f, 0.4f}), robe);
  for (int side : {-1, 1}) {
    const float swing = (side < 0 ? b.armSwing : -b.armSwing) + b.armForward;
    const Limb2 arm = TwoPiece({0.27f * static_cast<float>(side), 0.86f, 0}, swing, b.armRaise + 12, static_cast<float>(side),
                               b.elbow * 0.6f, 0.26f, 0.24f, 0.13f);
    p.add("cube", arm.upper, Shade(robe, 0.85f));
    p.add("cube", arm.lower, Shade(robe, 0.78f));
    // Pale, long-fingered hands: what the hero sees coming.
    p.add("bead", arm.end * Mat4::Trs({0, -0.03f, 0}, Quat::Identity(), {0.12f, 0.1f, 0.12f}), {0.85f, 0.82f, 0.7f, 1});
  }
  p.add("cone", Mat4::Trs({0, 1.32f, -0.03f}, Quat::Euler(-12 + b.headTilt * 0.5f, 0, 0), {0.3f, 0.32f, 0.3f}), Shade(robe, 0.6f));
}

void MorvathFace(std::vector<RigPart>& out, const Body& b, Color base) {
  const Parts p{out, b};
  const Color skin = Tint(base, b.tintColor, b.tint);
  const Mat4 head = Mat4::Trs({0, 1.0f, 0.04f}, Quat::Euler(b.headTilt, 0, 0), {1, 1, 1});
  p.add("sphere", head * Mat4::Trs({0, 0.08f, 0}, Quat::Identity(), {0.3f, 0.3f, 0.3f}), skin);
  const Color eye = b.tint > 0.2f && b.tintColor.r > 0.8f ? Color{1, 0.1f, 0.1f, 1} : Color{0.95f, 0.85f, 0.1f, 1};
  p.add("bead", head * Mat4::Trs({-0.07f, 0.12f, 0.135f}, Quat::Identity(), {0.07f, 0.05f, 0.04f}), eye);
  p.add("bead", head * Mat4::Trs({0.07f, 0.12f, 0.135f}, Quat::Identity(), {0.07f, 0.05f, 0.04f}), eye);
  p.add("cone", head * Mat4::Trs({0, 0.05f, 0.17f}, Quat::Euler(90, 0, 0), {0.06f, 0.1f, 0.06f}), Shade(skin, 0.85f));
  p.add("cube", head * Mat4::Trs({0, -0.03f, 0.13f}, Quat::Identity(), {0.12f, 0.025f, 0.03f}), {0.25f, 0.05f, 0.05f, 1});
}

void MorvathApron(std::vector<RigPart>& out, const Body& b, Color base) {
  const Parts p{out, b};
  const Color cloth = Tint(base, b.tintColor, b.tint * 0.5f);
  p.add("cube", Mat4::Trs({0, 0.48f, 0.17f}, Quat::Euler(-12, 0, 0), {0.34f, 0.55f, 0.03f}), cloth);
  p.add("cube", Mat4::Trs({0, 0.72f, 0.19f}, Quat::Identity(), {0.38f, 0.04f, 0.035f}), Shade(cloth, 0.8f));
}

}  // namespace

CharacterPose PoseFromState(std::string_view stateName) {
  const std::string s = Lower(stateName);
  auto has = [&](const char* word) { return s.find(word) != std::string::npos; };
  if (has("trap")) return CharacterPose::TrapDeath;
  if (has("death") || has("die") || has("dead")) return CharacterPose::Death;
  if (has("defeat") || has("lose") || has("lost")) return CharacterPose::Defeated;
  if (has("celebrat") || has("victory") || has("win") || has("dance")) return CharacterPose::Celebration;
  if (has("attack")) return CharacterPose::Attack;
  if (has("cry")) return CharacterPose::Cry;
  if (has("run") || has("walk") || has("move")) return CharacterPose::Run;
  return CharacterPose::Idle;
}

std::string_view PoseName(CharacterPose pose) {
  switch (pose) {
    case CharacterPose::Idle: return "idle";
    case CharacterPose::Run: return "run";
    case CharacterPose::Death: return "death";
    case CharacterPose::TrapDeath: return "trap death";
    case CharacterPose::Defeated: return "defeated";
    case CharacterPose::Celebration: return "celebration";
    case CharacterPose::Attack: return "attack";
    case CharacterPose::Cry: return "cry";
  }
  return "idle";
}

bool IsCharacterMesh(std::string_view mesh) {
  return mesh == "hero" || mesh == "character" || mesh == "morvath" || mesh == "morvathFace" || mesh == "morvathApron";
}

std::vector<RigPart> PoseCharacter(std::string_view mesh, CharacterPose pose, float time, Color base, CharacterPose from) {
  std::vector<RigPart> parts;
  const bool morvath = mesh.starts_with("morvath");
  const Body body = PoseBody(pose, std::max(0.0f, time), from, morvath);
  if (mesh == "morvath") MorvathBody(parts, body, base);
  else if (mesh == "morvathFace") MorvathFace(parts, body, base);
  else if (mesh == "morvathApron") MorvathApron(parts, body, base);
  else if (IsCharacterMesh(mesh)) Hero(parts, body, base);
  return parts;
}

float ShadowShare(CharacterPose pose, float time) {
  if (pose != CharacterPose::TrapDeath) return 1;
  return 1 - Clamp01((time - 0.3f) / (kTrapFallSeconds - 0.3f));
}

}  // namespace render
