/*
 * Builds textures in memory as RGBA bytes from arithmetic, chosen by name. BuildTexture tries the
 * icon builder first, then compares the name with its own list and falls back to a rounded box.
 * The painters hand a per-pixel function to Paint, which runs it over the image and converts the
 * floats to bytes; sprite masks go through Shape, which works in -1..1 coordinates. Nothing is
 * kept between calls, and the irregularities come from a hash of position and seed, so the
 * patterns painted here repeat exactly from run to run.
 */
#include "render/Textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "render/Icons.h"

namespace render {
namespace {

// Channels may go above 1 while shades are multiplied together; Byte clamps them only when the
// pixel is stored.
struct Rgb {
  float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }

// Cheap deterministic hash noise in 0..1.
float Hash(int x, int y, int seed) {
  // Unsigned arithmetic lets the products wrap; the same multiplications on signed ints would
  // overflow, which is undefined.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth value noise over a lattice of `cell` pixels, wrapping every `period` lattice points.
float ValueNoise(float x, float y, float cell, int period, int seed) {
  float fx = x / cell, fy = y / cell;
  // A plain cast would round towards zero and fold the cells on either side of 0 into one; floor
  // keeps the fractions in 0..1 for negative positions too.
  int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
  // Eases the fraction so the slope is zero at lattice points; linear blending would show creases
  // along the lattice.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // The remainder of a negative number is negative in C++, hence the second step: with period 32,
  // -1 gives -1, then 31. For a seamless tile, cell times period must equal the image side.
  auto at = [&](int a, int b) { return Hash(((a % period) + period) % period, ((b % period) + period) % period, seed); };
  float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
  float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

// The clamped value is never negative, where adding a half before the cast rounds to nearest.
// NOLINTNEXTLINE(bugprone-incorrect-roundings)
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

TextureData Paint(int w, int h, bool repeat, const std::function<void(float x, float y, float& r, float& g, float& b, float& a)>& fn) {
  TextureData t;
  t.width = w;
  t.height = h;
  t.repeat = repeat;
  t.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Starts as opaque white, so a painter that ignores alpha yields an opaque image.
      float r = 1, g = 1, b = 1, a = 1;
      // Samples at pixel centres, so the first column is 0.5 and a mirrored shape comes out
      // symmetrical.
      fn(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, r, g, b, a);
      uint8_t* p = &t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      p[0] = Byte(r);
      p[1] = Byte(g);
      p[2] = Byte(b);
      p[3] = Byte(a);
    }
  return t;
}

// Four by four pixels are enough, as the colour is the same wherever it is sampled.
TextureData Solid(Rgb c, float a = 1) {
  return Paint(4, 4, true, [&](float, float, float& r, float& g, float& b, float& al) {
    r = c.r, g = c.g, b = c.b, al = a;
  });
}

void Set(Rgb c, float& r, float& g, float& b) { r = c.r, g = c.g, b = c.b; }

// A board skin: six cells a side with a thin seam between cells.
TextureData Board(Rgb light, Rgb dark, bool checker, int seed, float seam) {
  constexpr int kSize = 384, kCell = kSize / 6;
  return Paint(kSize, kSize, true, [&](float x, float y, float& r, float& g, float& b, float&) {
    int cx = static_cast<int>(x) / kCell, cy = static_cast<int>(y) / kCell;
    // Six cells is an even count, so the alternation also continues across the edge when the board
    // is tiled.
    bool odd = checker && ((cx + cy) % 2 == 1);
    Rgb c = odd ? dark : light;
    // 32 lattice points of 12 pixels span the 384 pixel side, so the mottling wraps without a
    // seam.
    float n = ValueNoise(x, y, 12, kSize / 12, seed);
    c = Scale(c, 0.92f + 0.12f * n);
    float lx = std::fmod(x, static_cast<float>(kCell)), ly = std::fmod(y, static_cast<float>(kCell));
    // Distance to the nearest cell border. Neighbouring cells each darken their outer two pixels,
    // making a seam four pixels wide, and the lighter rim inside it fades out at 5: at 2.5 the
    // factor is 1.05.
    float edge = std::min(std::min(lx, kCell - lx), std::min(ly, kCell - ly));
    if (edge < 2.0f) c = Scale(c, 1 - seam);
    else if (edge < 5.0f) c = Scale(c, 1 + 0.06f * (5 - edge) / 3);
    Set(c, r, g, b);
  });
}

TextureData Wooden() {
  // Planks, grain period, board halves and cells divide the side exactly.
  constexpr int kSize = 384, kPlank = kSize / 12, kGrain = kSize / 24, kHalf = kSize / 2, kCell = kSize / 6;
  const Rgb base{0.62f, 0.42f, 0.24f};
  return Paint(kSize, kSize, true, [&](float x, float y, float& r, float& g, float& b, float&) {
    int plank = static_cast<int>(y) / kPlank;
    // Slides each plank along by its own amount, so the end joints of neighbouring planks do not
    // line up. The wrap in the next line keeps the shifted plank continuous across the tile's
    // edge.
    float shift = Hash(plank, 0, 7) * kSize;
    float px = std::fmod(x + shift, static_cast<float>(kSize));
    // The noise bends the phase of the sine by up to 18 radians, which turns straight stripes
    // across y into wandering grain.
    float grain = std::sin((y * 0.6f + ValueNoise(px, y, 24, kGrain, 3) * 18.0f)) * 0.5f + 0.5f;
    Rgb c = Scale(base, 0.8f + 0.25f * Hash(plank, 1, 9) + 0.1f * grain);
    float ly = std::fmod(y, static_cast<float>(kPlank));
    if (ly < 2.0f) c = Scale(c, 0.55f);
    // Uses the shifted position, so the joints move with their plank; one comes every 192 pixels.
    if (std::fmod(px, static_cast<float>(kHalf)) < 2.0f) c = Scale(c, 0.6f);
    // Faint cell lines so the board's squares still read.
    float cx = std::fmod(x, static_cast<float>(kCell)), cy = std::fmod(y, static_cast<float>(kCell));
    // Uses the unshifted x, because the cell lines must stay on the board's grid whatever the
    // planks do.
    if (cx < 1.5f || cy < 1.5f) c = Scale(c, 0.8f);
    Set(c, r, g, b);
  });
}

TextureData Bricks(Rgb brick, Rgb mortar, int seed) {
  constexpr int kSize = 256, kCourse = kSize / 4, kBrick = kSize / 2;
  return Paint(kSize, kSize, true, [&](float x, float y, float& r, float& g, float& b, float&) {
    int course = static_cast<int>(y) / kCourse;
    // Odd courses move by half a brick, 64 pixels, for a running bond. The four courses are an
    // even count, so the bond carries on when tiled.
    float bx = x + (course % 2 ? kBrick / 2.0f : 0.0f);
    int index = static_cast<int>(bx) / kBrick;
    float lx = std::fmod(bx, static_cast<float>(kBrick)), ly = std::fmod(y, static_cast<float>(kCourse));
    bool joint = lx < 5 || ly < 5;
    Rgb c = joint ? mortar : Scale(brick, 0.85f + 0.25f * Hash(index, course, seed));
    c = Scale(c, 0.93f + 0.1f * ValueNoise(x, y, 8, kSize / 8, seed));
    if (!joint && ly > kCourse - 9) c = Scale(c, 1.08f);
    Set(c, r, g, b);
  });
}

TextureData Crate() {
  constexpr int kSize = 128;
  const Rgb wood{0.72f, 0.52f, 0.3f}, frame{0.5f, 0.33f, 0.18f};
  return Paint(kSize, kSize, false, [&](float x, float y, float& r, float& g, float& b, float&) {
    float border = std::min(std::min(x, kSize - x), std::min(y, kSize - y));
    // Perpendicular distance from the line x = y, which makes a single diagonal brace.
    float diag = std::fabs(x - y) / std::sqrt(2.0f);
    // Squeezing y to a fifth stretches the noise along y into streaks of grain.
    Rgb c = Scale(wood, 0.9f + 0.15f * ValueNoise(x, y * 0.2f, 6, kSize / 6, 5));
    if (border < 14 || diag < 8) c = frame;
    // Must follow the frame test, since these outermost pixels satisfy both.
    if (border < 2) c = Scale(frame, 0.6f);
    Set(c, r, g, b);
  });
}

TextureData Spikes() {
  constexpr int kSize = 128;
  return Paint(kSize, kSize, false, [&](float x, float y, float& r, float& g, float& b, float&) {
    Rgb c{0.35f, 0.35f, 0.38f};
    float cx = std::fmod(x, kSize / 3.0f) - kSize / 6.0f, cy = std::fmod(y, kSize / 3.0f) - kSize / 6.0f;
    float d = std::sqrt(cx * cx + cy * cy);
    // Brightest at the centre of each of the nine spots and equal to the base colour at distance
    // 12, so the spot has no hard rim.
    if (d < 12) c = Mix(Rgb{0.85f, 0.85f, 0.9f}, c, d / 12);
    float border = std::min(std::min(x, kSize - x), std::min(y, kSize - y));
    if (border < 6) c = Rgb{0.6f, 0.12f, 0.1f};
    Set(c, r, g, b);
  });
}

// Shapes for sprites: white with coverage in alpha, so the image's colour tints them.
TextureData Shape(const std::function<float(float u, float v)>& coverage) {
  constexpr int kSize = 128;
  return Paint(kSize, kSize, false, [&](float x, float y, float& r, float& g, float& b, float& a) {
    // Colour stays white even where alpha is 0, so blending between neighbouring pixels changes
    // coverage alone and brings in no dark fringe.
    r = g = b = 1;
    a = std::clamp(coverage(x / kSize * 2 - 1, y / kSize * 2 - 1), 0.0f, 1.0f);
  });
}

// Turns a signed distance, negative inside, into smoothed coverage: 0.5 on the outline, 1 from
// about -0.01 and 0 from about 0.01. In a 128 pixel shape, where a pixel is 1/64 wide, the ramp
// covers about 1.3 pixels.
float Edge(float signedDistance) { return std::clamp(0.5f - signedDistance * 48.0f, 0.0f, 1.0f); }

// Signed distance to a rounded square centred on 0. The square root measures outside the inner box
// and the min term inside it. With half 0.98 and radius 0.12, the point (0.98, 0) gives 0.12 + 0 -
// 0.12 = 0, and the centre gives -0.98.
float RoundedBox(float u, float v, float half, float radius) {
  float qx = std::fabs(u) - half + radius, qy = std::fabs(v) - half + radius;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

}  // namespace

// `known` may be null. An unrecognised name still gets a usable image, with `known` set to false.
TextureData BuildTexture(std::string_view name, bool* known) {
  if (known) *known = true;
  // Icons are asked first, so an icon hides a texture of the same name below.
  if (auto icon = BuildIcon(name)) return std::move(*icon);
  if (name == "chess") return Board({0.93f, 0.9f, 0.82f}, {0.36f, 0.3f, 0.27f}, true, 1, 0.25f);
  if (name == "blue") return Board({0.45f, 0.66f, 0.92f}, {0.28f, 0.45f, 0.78f}, true, 2, 0.45f);
  if (name == "wooden") return Wooden();
  if (name == "orangeWall") return Bricks({0.9f, 0.48f, 0.18f}, {0.85f, 0.8f, 0.7f}, 11);
  if (name == "yellowWall") return Bricks({0.95f, 0.8f, 0.3f}, {0.75f, 0.7f, 0.6f}, 12);
  if (name == "brownWall") return Bricks({0.5f, 0.3f, 0.18f}, {0.7f, 0.65f, 0.58f}, 13);
  if (name == "crate") return Crate();
  if (name == "spikes") return Spikes();
  if (name == "white") return Solid({1, 1, 1});
  // An outline: the second factor removes everything deeper than 0.06 inside the box, leaving a
  // band nearly four pixels wide.
  if (name == "cell") return Shape([](float u, float v) {
      float d = RoundedBox(u, v, 0.98f, 0.12f);
      return Edge(d) * (1 - Edge(d + 0.06f)) * 0.9f + 0.0f;
    });
  if (name == "shadow") return Shape([](float u, float v) {
      float r = std::sqrt(u * u + v * v);
      return (1 - r) * (1 - r) * 1.6f;
    });
  // The soft shadow a block casts on the floor: a rounded square fading out at its rim.
  if (name == "boxShadow") return Shape([](float u, float v) {
      float d = RoundedBox(u, v, 0.8f, 0.3f);
      // Fades from full at 0.2 inside the outline to nothing at 0.2 outside; with half 0.8, that
      // ends exactly at the image's edge.
      return std::clamp(0.5f - d * 2.5f, 0.0f, 1.0f);
    });
  // A shoe's print, toe up: the tutorial's trail of steps.
  if (name == "footprint") return Shape([](float u, float v) {
      auto ellipse = [](float x, float y, float rx, float ry) { return std::sqrt(x * x / (rx * rx) + y * y / (ry * ry)) - 1; };
      const float sole = ellipse(u + 0.05f, v - 0.28f, 0.62f, 0.62f);
      const float heel = ellipse(u - 0.05f, v + 0.62f, 0.48f, 0.32f);
      // The ellipse value is relative to the radii, not a distance; the factor 0.3 widens the soft
      // rim accordingly. Taking the maximum joins sole and heel without adding up where they
      // overlap.
      return std::max(Edge(sole * 0.3f), Edge(heel * 0.3f));
    });
  // Goes negative beyond radius 1, where Shape clamps it to 0, so the corners stay empty.
  if (name == "particle") return Shape([](float u, float v) {
      float r = std::sqrt(u * u + v * v);
      return 1 - r * r;
    });
  if (name == "circle") return Shape([](float u, float v) { return Edge(std::sqrt(u * u + v * v) - 0.96f); });
  // The disc of radius 0.96 minus the one of 0.72.
  if (name == "ring") return Shape([](float u, float v) {
      float r = std::sqrt(u * u + v * v);
      return Edge(r - 0.96f) * (1 - Edge(r - 0.72f));
    });
  // Points towards positive u. The head narrows from a half-width of 0.9 at u = 0 to its tip at
  // 0.9; passing 1 to Edge blanks it on the other side. The shaft runs from -0.85 to 0.15, so it
  // overlaps the head and leaves no gap.
  if (name == "arrow") return Shape([](float u, float v) {
      float head = std::fabs(v) + u * 1.0f - 0.9f;
      float shaft = std::max(std::fabs(v) - 0.18f, std::fabs(u + 0.35f) - 0.5f);
      return std::max(Edge(u > 0.0f ? head : 1.0f), Edge(shaft)) * (u < 0.9f ? 1.0f : 0.0f);
    });
  // "rounded" shares the fallback image, and this flag is all that tells it from an unknown name.
  if (known) *known = name == "rounded";
  return Shape([](float u, float v) { return Edge(RoundedBox(u, v, 0.99f, 0.22f)); });
}

}  // namespace render
