#include "render/CharacterRig.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace render {
namespace {

using engine::Color;
using engine::Quat;
using engine::Vec3;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

Color Shade(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }
Color Tint(Color c, Color t, float k) { return Color::Lerp(c, {t.r, t.g, t.b, c.a}, k); }

// The whole figure's motion for a pose: where its root goes and how it leans.
struct Body {
  Mat4 root;            // applied to every part
  float armSwing = 0;   // degrees, forward/back
  float armRaise = 0;   // degrees, sideways up
  float armForward = 0; // degrees, reaching ahead
  float legSwing = 0;
  float headTilt = 0;   // degrees, nodding down
  float tint = 0;       // 0..1 towards the pose's tint colour
  Color tintColor{1, 1, 1, 1};
};

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Body PoseBody(CharacterPose pose, float t) {
  Body b;
  constexpr float kTau = 6.2831853f;
  switch (pose) {
    case CharacterPose::Idle: {
      float breathe = std::sin(t * kTau * 0.5f);
      b.root = Mat4::Trs({0, 0.015f * breathe, 0}, Quat::Identity(), {1, 1 + 0.02f * breathe, 1});
      b.armSwing = 4 * breathe;
      break;
    }
    case CharacterPose::Run: {
      float s = std::sin(t * kTau * 2.2f);
      b.root = Mat4::Trs({0, 0.04f * std::fabs(s), 0}, Quat::Euler(10, 0, 0), {1, 1, 1});
      b.armSwing = 45 * s;
      b.legSwing = 40 * s;
      break;
    }
    case CharacterPose::Death: {
      float k = Clamp01(t / 0.6f);
      b.root = Mat4::Trs({0, 0, -0.35f * k}, Quat::Euler(-85 * k, 0, 0), {1, 1, 1});
      b.armRaise = 60 * k;
      b.tint = 0.4f * k;
      b.tintColor = {0.4f, 0.4f, 0.45f, 1};
      break;
    }
    case CharacterPose::TrapDeath: {
      float k = Clamp01(t / 0.4f);
      b.root = Mat4::Trs({0, -0.25f * k, 0}, Quat::Identity(), {1 + 0.3f * k, 1 - 0.6f * k, 1 + 0.3f * k});
      b.armRaise = 80 * k;
      b.tint = 0.6f * k;
      b.tintColor = {0.8f, 0.05f, 0.05f, 1};
      break;
    }
    case CharacterPose::Defeated: {
      float k = Clamp01(t / 0.5f);
      b.root = Mat4::Trs({0, -0.18f * k, 0}, Quat::Euler(15 * k, 0, 0), {1, 1, 1});
      b.headTilt = 35 * k;
      b.armSwing = -10 * k;
      b.legSwing = 0;
      b.tint = 0.35f * k;
      b.tintColor = {0.45f, 0.45f, 0.5f, 1};
      break;
    }
    case CharacterPose::Celebration: {
      float hop = std::fabs(std::sin(t * kTau * 1.2f));
      b.root = Mat4::Trs({0, 0.18f * hop, 0}, Quat::Euler(0, 20 * std::sin(t * kTau * 0.6f), 0), {1, 1, 1});
      b.armRaise = 150 + 15 * std::sin(t * kTau * 2.4f);
      b.tint = 0.15f;
      b.tintColor = {1, 0.9f, 0.4f, 1};
      break;
    }
    case CharacterPose::Attack: {
      float k = std::sin(Clamp01(t / 0.5f) * 3.1415926f);
      b.root = Mat4::Trs({0, 0, 0.2f * k}, Quat::Euler(20 * k, 0, 0), {1, 1, 1});
      b.armForward = 80 + 20 * k;
      b.tint = 0.3f * k;
      b.tintColor = {0.9f, 0.1f, 0.1f, 1};
      break;
    }
    case CharacterPose::Cry: {
      float shake = std::sin(t * kTau * 5);
      b.root = Mat4::Trs({0.02f * shake, -0.05f, 0}, Quat::Euler(12, 0, 0), {1, 1, 1});
      b.armForward = 120;
      b.armRaise = 20;
      b.headTilt = 20;
      b.tint = 0.3f;
      b.tintColor = {0.3f, 0.5f, 1, 1};
      break;
    }
  }
  return b;
}

// A limb hanging from `shoulder`, `length` long, turned about x (swing) and z (raise).
Mat4 Limb(Vec3 shoulder, float length, float thickness, float swing, float raise, float side) {
  Mat4 pivot = Mat4::Trs(shoulder, Quat::Euler(-swing, 0, side * raise), {1, 1, 1});
  return pivot * Mat4::Trs({0, -length / 2, 0}, Quat::Identity(), {thickness, length, thickness});
}

void Hero(std::vector<RigPart>& parts, const Body& b, Color base) {
  const Color skin = Tint({0.98f, 0.8f, 0.64f, 1}, b.tintColor, b.tint);
  const Color shirt = Tint(base, b.tintColor, b.tint);
  const Color trousers = Tint(Shade(base, 0.45f), b.tintColor, b.tint);
  const Color hair{0.3f, 0.18f, 0.1f, 1};
  auto add = [&](const char* mesh, const Mat4& local, Color c) { parts.push_back({mesh, b.root * local, c}); };
  add("cube", Limb({-0.09f, 0.45f, 0}, 0.44f, 0.12f, b.legSwing, 0, -1), trousers);
  add("cube", Limb({0.09f, 0.45f, 0}, 0.44f, 0.12f, -b.legSwing, 0, 1), trousers);
  // Shoes, longer forwards than back.
  const Color shoe{0.95f, 0.95f, 0.95f, 1};
  add("cube", Limb({-0.09f, 0.45f, 0}, 0.44f, 0.12f, b.legSwing, 0, -1) * Mat4::Trs({0, -0.5f, 0.35f}, Quat::Identity(), {1.1f, 0.15f, 1.7f}), shoe);
  add("cube", Limb({0.09f, 0.45f, 0}, 0.44f, 0.12f, -b.legSwing, 0, 1) * Mat4::Trs({0, -0.5f, 0.35f}, Quat::Identity(), {1.1f, 0.15f, 1.7f}), shoe);
  add("cube", Mat4::Trs({0, 0.64f, 0}, Quat::Identity(), {0.32f, 0.4f, 0.2f}), shirt);
  const float raise = b.armRaise;
  add("cube", Limb({-0.2f, 0.82f, 0}, 0.36f, 0.09f, b.armSwing + b.armForward, raise, -1), shirt);
  add("cube", Limb({0.2f, 0.82f, 0}, 0.36f, 0.09f, -b.armSwing + b.armForward, raise, 1), shirt);
  Mat4 head = Mat4::Trs({0, 0.86f, 0}, Quat::Euler(b.headTilt, 0, 0), {1, 1, 1});
  add("sphere", head * Mat4::Trs({0, 0.16f, 0}, Quat::Identity(), {0.28f, 0.28f, 0.28f}), skin);
  add("sphere", head * Mat4::Trs({0, 0.24f, -0.02f}, Quat::Identity(), {0.29f, 0.16f, 0.28f}), hair);
  // A red cap whose brim points the way the hero faces: from the camera high above, the brim and the
  // shoes are what show the facing at a glance.
  const Color cap = Tint({0.9f, 0.2f, 0.15f, 1}, b.tintColor, b.tint);
  add("sphere", head * Mat4::Trs({0, 0.27f, -0.01f}, Quat::Identity(), {0.27f, 0.13f, 0.27f}), cap);
  add("cube", head * Mat4::Trs({0, 0.26f, 0.16f}, Quat::Identity(), {0.22f, 0.03f, 0.16f}), Shade(cap, 0.8f));
  add("sphere", head * Mat4::Trs({-0.055f, 0.18f, 0.125f}, Quat::Identity(), {0.05f, 0.06f, 0.03f}), {0.1f, 0.1f, 0.15f, 1});
  add("sphere", head * Mat4::Trs({0.055f, 0.18f, 0.125f}, Quat::Identity(), {0.05f, 0.06f, 0.03f}), {0.1f, 0.1f, 0.15f, 1});
  add("sphere", head * Mat4::Trs({0, 0.13f, 0.14f}, Quat::Identity(), {0.04f, 0.04f, 0.05f}), Shade(skin, 0.85f));
}

// Morvath is big and round-shouldered, in a long robe; face and apron are separate renderers so the
// slow effect can swap each one's material.
void MorvathBody(std::vector<RigPart>& parts, const Body& b, Color base) {
  const Color robe = Tint(base, b.tintColor, b.tint);
  auto add = [&](const char* mesh, const Mat4& local, Color c) { parts.push_back({mesh, b.root * local, c}); };
  add("cone", Mat4::Trs({0, 0.45f, 0}, Quat::Identity(), {0.62f, 0.9f, 0.52f}), robe);
  add("sphere", Mat4::Trs({0, 0.82f, 0}, Quat::Identity(), {0.46f, 0.3f, 0.4f}), robe);
  add("cube", Limb({-0.27f, 0.86f, 0}, 0.48f, 0.13f, b.armSwing * 0.6f + b.armForward, b.armRaise + 12, -1), Shade(robe, 0.85f));
  add("cube", Limb({0.27f, 0.86f, 0}, 0.48f, 0.13f, -b.armSwing * 0.6f + b.armForward, b.armRaise + 12, 1), Shade(robe, 0.85f));
  add("cone", Mat4::Trs({0, 1.32f, -0.03f}, Quat::Euler(-12, 0, 0), {0.3f, 0.32f, 0.3f}), Shade(robe, 0.6f));
}

void MorvathFace(std::vector<RigPart>& parts, const Body& b, Color base) {
  const Color skin = Tint(base, b.tintColor, b.tint);
  auto add = [&](const char* mesh, const Mat4& local, Color c) { parts.push_back({mesh, b.root * local, c}); };
  Mat4 head = Mat4::Trs({0, 1.0f, 0.04f}, Quat::Euler(b.headTilt, 0, 0), {1, 1, 1});
  add("sphere", head * Mat4::Trs({0, 0.08f, 0}, Quat::Identity(), {0.3f, 0.3f, 0.3f}), skin);
  const Color eye = b.tint > 0.2f && b.tintColor.r > 0.8f ? Color{1, 0.1f, 0.1f, 1} : Color{0.95f, 0.85f, 0.1f, 1};
  add("sphere", head * Mat4::Trs({-0.07f, 0.12f, 0.135f}, Quat::Identity(), {0.07f, 0.05f, 0.04f}), eye);
  add("sphere", head * Mat4::Trs({0.07f, 0.12f, 0.135f}, Quat::Identity(), {0.07f, 0.05f, 0.04f}), eye);
  add("cone", head * Mat4::Trs({0, 0.05f, 0.17f}, Quat::Euler(90, 0, 0), {0.06f, 0.1f, 0.06f}), Shade(skin, 0.85f));
  add("cube", head * Mat4::Trs({0, -0.03f, 0.13f}, Quat::Identity(), {0.12f, 0.025f, 0.03f}), {0.25f, 0.05f, 0.05f, 1});
}

void MorvathApron(std::vector<RigPart>& parts, const Body& b, Color base) {
  const Color cloth = Tint(base, b.tintColor, b.tint * 0.5f);
  parts.push_back({"cube", b.root * Mat4::Trs({0, 0.48f, 0.17f}, Quat::Euler(-12, 0, 0), {0.34f, 0.55f, 0.03f}), cloth});
  parts.push_back({"cube", b.root * Mat4::Trs({0, 0.72f, 0.19f}, Quat::Identity(), {0.38f, 0.04f, 0.035f}), Shade(cloth, 0.8f)});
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

std::vector<RigPart> PoseCharacter(std::string_view mesh, CharacterPose pose, float time, Color base) {
  std::vector<RigPart> parts;
  const Body body = PoseBody(pose, std::max(0.0f, time));
  if (mesh == "morvath") MorvathBody(parts, body, base);
  else if (mesh == "morvathFace") MorvathFace(parts, body, base);
  else if (mesh == "morvathApron") MorvathApron(parts, body, base);
  else if (IsCharacterMesh(mesh)) Hero(parts, body, base);
  return parts;
}

}  // namespace render
