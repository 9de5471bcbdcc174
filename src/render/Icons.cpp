// The interface's icons and panel shapes, painted by code from signed distances: white with coverage in
// alpha, so the image's colour tints them. Each icon is built from a few primitives (discs, rings, arcs,
// capsules, boxes, triangles) in a square of −1..1 with y up; a shape's distance is negative inside, and
// the coverage turns from 1 to 0 across about one texel at the outline, so edges stay smooth when the
// renderer shrinks the icon through its mipmaps.
#include "render/Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

namespace render {
namespace {

constexpr float kPi = 3.14159265f;

struct P {
  float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator*(P a, float k) { return {a.x * k, a.y * k}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }
P Rotated(P p, float degrees) {
  const float a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// --- signed distances (negative inside)
float Disc(P p, P c, float r) { return Len(p - c) - r; }
float Ring(P p, P c, float r, float halfWidth) { return std::fabs(Len(p - c) - r) - halfWidth; }
float Capsule(P p, P a, P b, float r) {
  const P pa = p - a, ba = b - a;
  const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Len(pa - ba * h) - r;
}
float Box(P p, P c, P half, float radius = 0) {
  const float qx = std::fabs(p.x - c.x) - half.x + radius, qy = std::fabs(p.y - c.y) - half.y + radius;
  return std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f)) +
         std::min(std::max(qx, qy), 0.0f) - radius;
}
// A triangle with corners a, b, c (any winding).
float Triangle(P p, P a, P b, P c) {
  const P e0 = b - a, e1 = c - b, e2 = a - c;
  const P v0 = p - a, v1 = p - b, v2 = p - c;
  auto part = [](P v, P e) { return v - e * std::clamp(Dot(v, e) / Dot(e, e), 0.0f, 1.0f); };
  const P q0 = part(v0, e0), q1 = part(v1, e1), q2 = part(v2, e2);
  const float s = e0.x * e2.y - e0.y * e2.x > 0 ? 1.0f : -1.0f;
  const float d = std::min({Dot(q0, q0), Dot(q1, q1), Dot(q2, q2)});
  const float side =
      std::min({s * (v0.x * e0.y - v0.y * e0.x), s * (v1.x * e1.y - v1.y * e1.x), s * (v2.x * e2.y - v2.y * e2.x)});
  return side > 0 ? -std::sqrt(d) : std::sqrt(d);
}
// The part of a ring between two angles (degrees, counter-clockwise from +x), with round ends.
float Arc(P p, P c, float r, float halfWidth, float from, float to) {
  const P d = p - c;
  float a = std::atan2(d.y, d.x) * 180 / kPi;
  while (a < from) a += 360;
  if (a <= to) return Ring(p, c, r, halfWidth);
  auto end = [&](float deg) { return c + P{std::cos(deg * kPi / 180), std::sin(deg * kPi / 180)} * r; };
  return std::min(Len(p - end(from)), Len(p - end(to))) - halfWidth;
}
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }

using Distance = std::function<float(P)>;

TextureData Paint(int size, const std::function<float(P)>& coverage) {
  TextureData t;
  t.width = t.height = size;
  t.repeat = false;
  t.rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const P p{(static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1,
                (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1};
      uint8_t* px = &t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      px[0] = px[1] = px[2] = 255;
      // The clamped value is never negative, where adding a half before the cast rounds to nearest.
      // NOLINTNEXTLINE(bugprone-incorrect-roundings)
      px[3] = static_cast<uint8_t>(std::clamp(coverage(p), 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  return t;
}

constexpr int kIconSize = 160;

// An icon from a distance: one texel of soft edge.
TextureData Icon(const Distance& d) {
  const float texels = kIconSize / 2.0f;
  return Paint(kIconSize, [&](P p) { return 0.5f - d(p) * texels; });
}

// --- the icons (each fills about the middle 80 % of its square)

float PauseIcon(P p) { return Union(Box(p, {-0.3f, 0}, {0.14f, 0.62f}, 0.08f), Box(p, {0.3f, 0}, {0.14f, 0.62f}, 0.08f)); }

float Arrowhead(P p, P tip, float degrees, float size) {
  // A triangle pointing along `degrees` with its tip at `tip`.
  const P back = Rotated({-size, 0}, degrees), side = Rotated({0, size * 0.8f}, degrees);
  return Triangle(p, tip, tip + back + side, tip + back - side);
}

// An arrowhead at the end of an arc at `angle` (degrees) of the circle round `c`, pointing on round the
// circle: counter-clockwise when `ccw`.
float ArcArrow(P p, P c, float r, float angle, bool ccw, float size) {
  const float a = angle * kPi / 180;
  const float heading = angle + (ccw ? 90.0f : -90.0f);
  const P end = c + P{std::cos(a), std::sin(a)} * r;
  return Arrowhead(p, end + Rotated({size * 0.75f, 0}, heading), heading, size);
}

float UndoIcon(P p) {
  // A hook: a half-turn arc over the top, running back into an arrow pointing left.
  const float arc = Arc(p, {0.12f, -0.02f}, 0.46f, 0.11f, -90, 90);
  const float top = Capsule(p, {0.12f, 0.44f}, {-0.4f, 0.44f}, 0.11f);
  const float bottom = Capsule(p, {0.12f, -0.48f}, {-0.2f, -0.48f}, 0.11f);
  return Union(Union(arc, Union(top, bottom)), Arrowhead(p, {-0.78f, 0.44f}, 180, 0.36f));
}

float RestartIcon(P p) {
  // A circle turning clockwise, open at the top right where its arrow points on.
  return Union(Arc(p, {0, 0}, 0.56f, 0.11f, 100, 400), ArcArrow(p, {0, 0}, 0.56f, 100, false, 0.34f));
}

float HintIcon(P p) {
  // A light bulb: the glass, its neck and two bands of the screw.
  const float glass = Disc(p, {0, 0.2f}, 0.5f);
  const float neck = Box(p, {0, -0.32f}, {0.24f, 0.16f}, 0.04f);
  const float bulb = Union(glass, neck);
  const float bands = Union(Box(p, {0, -0.58f}, {0.22f, 0.05f}, 0.04f), Box(p, {0, -0.74f}, {0.14f, 0.05f}, 0.04f));
  // A gleam cut out of the glass.
  const float gleam = Arc(p, {0, 0.2f}, 0.3f, 0.06f, 100, 160);
  return Union(Cut(bulb, gleam), bands);
}

float FreezeIcon(P p) {
  // A snowflake: three bars through the middle, each end with a pair of twigs.
  float d = 1e9f;
  for (int k = 0; k < 3; ++k) {
    const P q = Rotated(p, -60.0f * static_cast<float>(k));
    d = Union(d, Capsule(q, {0, -0.78f}, {0, 0.78f}, 0.08f));
    for (float end : {0.5f, -0.5f}) {
      const float s = end > 0 ? 1.0f : -1.0f;
      d = Union(d, Capsule(q, {0, end}, {0.22f, end + s * 0.22f}, 0.07f));
      d = Union(d, Capsule(q, {0, end}, {-0.22f, end + s * 0.22f}, 0.07f));
    }
  }
  return d;
}

float SlowIcon(P p) {
  // A snail: the shell a spiral of two rings, the body along the ground, two feelers.
  const float shell = Union(Ring(p, {0.12f, 0.08f}, 0.42f, 0.12f), Disc(p, {0.12f, 0.08f}, 0.1f));
  const float spiral = Arc(p, {0.12f, 0.08f}, 0.22f, 0.08f, 0, 290);
  const float body = Capsule(p, {-0.7f, -0.44f}, {0.7f, -0.44f}, 0.12f);
  const float head = Capsule(p, {-0.62f, -0.44f}, {-0.62f, -0.06f}, 0.12f);
  const float feelers =
      Union(Capsule(p, {-0.62f, -0.1f}, {-0.78f, 0.3f}, 0.05f), Capsule(p, {-0.58f, -0.1f}, {-0.5f, 0.32f}, 0.05f));
  return Union(Union(shell, spiral), Union(Union(body, head), feelers));
}

float SolutionIcon(P p) {
  // The way out: a winding trail of dots up to a flag.
  float d = Capsule(p, {0.3f, -0.1f}, {0.3f, 0.78f}, 0.06f);
  d = Union(d, Triangle(p, {0.33f, 0.78f}, {0.33f, 0.36f}, {0.8f, 0.57f}));
  const P dots[] = {{-0.62f, -0.7f}, {-0.26f, -0.74f}, {0.1f, -0.64f}, {0.34f, -0.4f}};
  for (const P& c : dots) d = Union(d, Disc(p, c, 0.1f));
  return d;
}

float Speaker(P p) {
  const float box = Box(p, {-0.52f, 0}, {0.14f, 0.2f}, 0.03f);
  const float cone = Triangle(p, {-0.46f, 0.2f}, {-0.06f, 0.56f}, {-0.06f, -0.56f});
  const float cone2 = Triangle(p, {-0.46f, -0.2f}, {-0.06f, 0.56f}, {-0.06f, -0.56f});
  return Union(box, Union(cone, Union(cone2, Box(p, {-0.3f, 0}, {0.16f, 0.2f}))));
}

float SoundOnIcon(P p) {
  return Union(Speaker(p), Union(Arc(p, {-0.06f, 0}, 0.3f, 0.07f, -50, 50), Arc(p, {-0.06f, 0}, 0.56f, 0.07f, -50, 50)));
}

float Cross(P p, P c, float half, float width) {
  return Union(Capsule(p, c + P{-half, -half}, c + P{half, half}, width),
               Capsule(p, c + P{-half, half}, c + P{half, -half}, width));
}

float SoundOffIcon(P p) { return Union(Speaker(p), Cross(p, {0.44f, 0}, 0.22f, 0.07f)); }

float Note(P p) {
  // Two notes joined by a beam.
  auto head = [&](P c) {
    const P q = Rotated(p - c, 25);
    return Len(P{q.x / 1.25f, q.y}) - 0.17f;
  };
  float d = Union(head({-0.38f, -0.5f}), head({0.4f, -0.36f}));
  d = Union(d, Capsule(p, {-0.22f, -0.48f}, {-0.22f, 0.52f}, 0.06f));
  d = Union(d, Capsule(p, {0.56f, -0.34f}, {0.56f, 0.66f}, 0.06f));
  d = Union(d, Capsule(p, {-0.22f, 0.46f}, {0.56f, 0.62f}, 0.1f));
  return d;
}

float MusicOnIcon(P p) { return Note(p); }

float MusicOffIcon(P p) {
  // The note crossed out by one stroke, with a gap cut round the stroke so it reads over the note.
  const float stroke = Capsule(p, {-0.72f, -0.72f}, {0.72f, 0.72f}, 0.08f);
  return Union(Cut(Note(p), Capsule(p, {-0.72f, -0.72f}, {0.72f, 0.72f}, 0.18f)), stroke);
}

float ShareIcon(P p) {
  const P a{0.42f, 0.5f}, b{-0.42f, 0}, c{0.42f, -0.5f};
  float d = Union(Disc(p, a, 0.2f), Union(Disc(p, b, 0.2f), Disc(p, c, 0.2f)));
  return Union(d, Union(Capsule(p, a, b, 0.07f), Capsule(p, b, c, 0.07f)));
}

float BackIcon(P p) {
  return Union(Capsule(p, {-0.5f, 0}, {0.6f, 0}, 0.11f),
               Union(Capsule(p, {-0.55f, 0}, {-0.08f, 0.47f}, 0.11f), Capsule(p, {-0.55f, 0}, {-0.08f, -0.47f}, 0.11f)));
}

float ArrowUpIcon(P p) { return Union(Capsule(p, {0, -0.72f}, {0, 0.3f}, 0.12f), Arrowhead(p, {0, 0.82f}, 90, 0.46f)); }

float PlayIcon(P p) { return Triangle(p, {-0.42f, 0.62f}, {-0.42f, -0.62f}, {0.64f, 0}) - 0.04f; }

float ReplayIcon(P p) {
  // A circling arrow round a small play triangle.
  const float arc = Union(Arc(p, {0, 0}, 0.64f, 0.09f, 120, 390), ArcArrow(p, {0, 0}, 0.64f, 390, true, 0.28f));
  return Union(arc, Triangle(p, {-0.2f, 0.3f}, {-0.2f, -0.3f}, {0.3f, 0}) - 0.02f);
}

float HomeIcon(P p) {
  const float roof = Triangle(p, {0, 0.74f}, {-0.76f, 0.02f}, {0.76f, 0.02f});
  const float walls = Box(p, {0, -0.36f}, {0.5f, 0.4f}, 0.04f);
  const float door = Box(p, {0, -0.5f}, {0.14f, 0.26f}, 0.03f);
  return Cut(Union(roof, walls), door);
}

float NextIcon(P p) {
  return Union(Triangle(p, {-0.62f, 0.56f}, {-0.62f, -0.56f}, {0.2f, 0}) - 0.03f, Box(p, {0.46f, 0}, {0.11f, 0.56f}, 0.04f));
}

float PreviousIcon(P p) { return NextIcon({-p.x, p.y}); }

float GearIcon(P p) {
  const float r = Len(p);
  const float a = std::atan2(p.y, p.x);
  const float teeth = std::cos(a * 8) > 0.2f ? 0.74f : 0.58f;
  const float body = r - teeth;
  return Cut(std::max(body, -1.0f), Disc(p, {0, 0}, 0.24f));
}

float AdvertIcon(P p) {
  // A screen with a play sign on it: what watching an advert costs.
  const float screen = Cut(Box(p, {0, 0.04f}, {0.78f, 0.56f}, 0.16f), Box(p, {0, 0.04f}, {0.62f, 0.4f}, 0.06f));
  return Union(screen, Triangle(p, {-0.16f, 0.28f}, {-0.16f, -0.2f}, {0.28f, 0.04f}) - 0.02f);
}

float PersonIcon(P p) {
  return Union(Disc(p, {0, 0.36f}, 0.28f), Cut(Disc(p, {0, -0.56f}, 0.56f), Box(p, {0, -1.0f}, {1, 0.3f})));
}

float ShieldIcon(P p) {
  const float top = Box(p, {0, 0.3f}, {0.58f, 0.38f}, 0.06f);
  const float tip = Triangle(p, {-0.58f, 0.0f}, {0.58f, 0.0f}, {0, -0.78f});
  const float tick =
      Union(Capsule(p, {-0.26f, 0.08f}, {-0.06f, -0.14f}, 0.08f), Capsule(p, {-0.06f, -0.14f}, {0.3f, 0.34f}, 0.08f));
  return Cut(Union(top, tip), tick);
}

float ExitIcon(P p) {
  const float door = Cut(Box(p, {-0.28f, 0}, {0.42f, 0.7f}, 0.04f), Box(p, {-0.28f, 0}, {0.28f, 0.56f}));
  const float arrow = Union(Capsule(p, {-0.1f, 0}, {0.66f, 0}, 0.09f), Arrowhead(p, {0.86f, 0}, 0, 0.3f));
  return Union(Cut(door, Box(p, {0.2f, 0}, {0.18f, 0.16f})), arrow);
}

float TickIcon(P p) {
  return Union(Capsule(p, {-0.6f, 0.02f}, {-0.18f, -0.42f}, 0.14f), Capsule(p, {-0.18f, -0.42f}, {0.64f, 0.5f}, 0.14f));
}

float StarShape(P p, float r, float inner) {
  // Five points, the first straight up, folded into one half-point (after Inigo Quilez's star).
  const P k1{0.809017f, -0.587785f}, k2{-k1.x, k1.y};
  p.x = std::fabs(p.x);
  p = p - k1 * (2 * std::max(Dot(k1, p), 0.0f));
  p = p - k2 * (2 * std::max(Dot(k2, p), 0.0f));
  p.x = std::fabs(p.x);
  p.y -= r;
  const P ba = P{-k1.y, k1.x} * inner - P{0, 1};
  const float h = std::clamp(Dot(p, ba) / Dot(ba, ba), 0.0f, r);
  const float side = p.y * ba.x - p.x * ba.y;
  return Len(p - ba * h) * (side > 0 ? 1.0f : -1.0f);
}

float StarIcon(P p) { return StarShape(p + P{0, 0.08f}, 0.9f, 0.5f) - 0.03f; }
float StarOutlineIcon(P p) { return std::fabs(StarShape(p + P{0, 0.08f}, 0.84f, 0.5f)) - 0.07f; }

float LockIcon(P p) {
  const float body = Box(p, {0, -0.24f}, {0.5f, 0.4f}, 0.1f);
  const float shackle = Cut(Arc(p, {0, 0.2f}, 0.3f, 0.1f, 0, 180), Box(p, {0, -0.4f}, {1, 0.4f}));
  const float legs = Union(Box(p, {-0.3f, 0.12f}, {0.1f, 0.12f}), Box(p, {0.3f, 0.12f}, {0.1f, 0.12f}));
  return Cut(Union(body, Union(shackle, legs)), Union(Disc(p, {0, -0.18f}, 0.1f), Box(p, {0, -0.34f}, {0.045f, 0.14f})));
}

float FingerIcon(P p) {
  // A fingertip pressing down: the pad of the finger, and a ring round where it touches.
  const P tip{-0.06f, 0.24f}, knuckle{0.3f, -0.62f};
  const float finger = Capsule(p, tip, knuckle, 0.24f);
  const float touch = Ring(p, tip, 0.46f, 0.06f);
  return Union(finger, Cut(touch, Capsule(p, tip, knuckle, 0.36f)));
}

struct Named {
  std::string_view name;
  float (*distance)(P);
};

constexpr Named kIcons[] = {
    {"iconPause", PauseIcon},     {"iconUndo", UndoIcon},         {"iconRestart", RestartIcon},   {"iconHint", HintIcon},
    {"iconFreeze", FreezeIcon},   {"iconSlow", SlowIcon},         {"iconSolution", SolutionIcon}, {"soundOn", SoundOnIcon},
    {"soundOff", SoundOffIcon},   {"musicOn", MusicOnIcon},       {"musicOff", MusicOffIcon},     {"iconShare", ShareIcon},
    {"iconBack", BackIcon},       {"iconPlay", PlayIcon},         {"iconReplay", ReplayIcon},     {"iconHome", HomeIcon},
    {"iconNext", NextIcon},       {"iconPrevious", PreviousIcon}, {"iconSettings", GearIcon},     {"iconAdvert", AdvertIcon},
    {"iconPerson", PersonIcon},   {"iconPrivacy", ShieldIcon},    {"iconExit", ExitIcon},         {"tick", TickIcon},
    {"starFull", StarIcon},       {"starEmpty", StarOutlineIcon}, {"iconLock", LockIcon},         {"iconFinger", FingerIcon},
    {"iconArrowUp", ArrowUpIcon},
};

}  // namespace

std::vector<std::string_view> IconNames() {
  std::vector<std::string_view> names;
  for (const Named& n : kIcons) names.push_back(n.name);
  return names;
}

std::optional<TextureData> BuildIcon(std::string_view name) {
  for (const Named& n : kIcons)
    if (n.name == name) return Icon(n.distance);
  constexpr int kPanelSize = 128;
  const float texels = kPanelSize / 2.0f;
  // A card or a button face for nine-piece drawing: the corners' curve lies inside the outer quarter.
  if (name == "panel") return Paint(kPanelSize, [&](P p) { return 0.5f - Box(p, {0, 0}, {0.98f, 0.98f}, 0.44f) * texels; });
  // Its outline alone (a glow or a focus ring round a button).
  if (name == "panelRing")
    return Paint(kPanelSize, [&](P p) {
      return 0.5f - (std::fabs(Box(p, {0, 0}, {0.92f, 0.92f}, 0.4f)) - 0.035f) * texels;
    });
  // A glow round a button: brightest at its edge, fading outwards, clear inside.
  if (name == "panelGlow")
    return Paint(kPanelSize, [](P p) {
      const float d = Box(p, {0, 0}, {0.7f, 0.7f}, 0.34f);
      if (d < -0.04f) return 0.0f;
      const float k = std::clamp(1 - d / 0.28f, 0.0f, 1.0f);
      return k * k;
    });
  // A flash round the window's edges (a catch's impact): clear in a wide middle, deepening to the corners.
  if (name == "edgeFlash")
    return Paint(kPanelSize, [](P p) {
      const float r = std::sqrt(p.x * p.x * 0.8f + p.y * p.y * 0.9f);
      const float k = std::clamp((r - 0.35f) / 0.75f, 0.0f, 1.0f);
      return k * k * (3 - 2 * k);
    });
  // A soft shadow for nine-piece drawing: full under the middle, fading out over the outer quarter.
  if (name == "softShadow")
    return Paint(kPanelSize, [](P p) {
      const float d = Box(p, {0, 0}, {0.5f, 0.5f}, 0.3f);
      const float k = std::clamp(1 - d / 0.48f, 0.0f, 1.0f);
      return k * k * (3 - 2 * k);
    });
  return std::nullopt;
}

}  // namespace render
