// The desktop front end's start-up assets and helpers, without a window: meshes, textures, the posed
// characters, the font and text layout, the synthesised clips, the window's options and the camera's
// projection.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "frontends/shared/ClipSynthesis.h"
#include "frontends/desktop/DesktopOptions.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/audio/AudioClip.h"
#include "platform/presentation/Camera.h"
#include "platform/widgets/RichText.h"
#include "render/CameraView.h"
#include "render/CharacterRig.h"
#include "render/Font.h"
#include "render/Meshes.h"
#include "render/RendererInfo.h"
#include "render/SceneRenderer.h"
#include "render/Icons.h"
#include "render/Textures.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec3;

// The index count must be a multiple of three, each index must point at an existing vertex, and
// each normal's length may be off 1 by at most 0.001.
TEST(Meshes, EveryNamedMeshIsAClosedListOfTrianglesWithUnitNormals) {
  for (const char* name : {"cube", "block", "wall", "floor", "quad", "plane", "sphere", "bead", "cylinder", "cone", "disc", "trap", "door", "stairs"}) {
    SCOPED_TRACE(name);
    // Starts at the opposite of the expected answer, so a builder that never writes through the
    // pointer fails here instead of passing by luck.
    bool known = false;
    render::MeshData m = render::BuildMesh(name, &known);
    EXPECT_TRUE(known);
    ASSERT_FALSE(m.indices.empty());
    EXPECT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const render::Vertex& v : m.vertices) EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-3f);
  }
}

// Only the height is measured. EXPECT_FLOAT_EQ allows no more than float rounding, so a model
// reaching 0.49 fails, as it would float or sink once it is raised by half its height.
TEST(Meshes, BoardPiecesFillTheUnitBoxTheSceneScales) {
  // The level spawner raises each model by half its height: a piece must span -0.5..0.5 upwards.
  for (const char* name : {"block", "wall", "floor", "stairs", "door"}) {
    SCOPED_TRACE(name);
    render::MeshData m = render::BuildMesh(name);
    float lo = 1e9f, hi = -1e9f;
    for (const render::Vertex& v : m.vertices) lo = std::min(lo, v.py), hi = std::max(hi, v.py);
    EXPECT_FLOAT_EQ(lo, -0.5f);
    EXPECT_FLOAT_EQ(hi, 0.5f);
  }
  // The stairs climb towards +z: the back half is taller than the front.
  render::MeshData stairs = render::BuildMesh("stairs");
  // Vertices with z below -0.3 count as the front, and all the others, the middle included, as the
  // back. The conditional expression is itself assignable, so one statement updates whichever
  // maximum the vertex belongs to.
  float frontTop = -1, backTop = -1;
  for (const render::Vertex& v : stairs.vertices) (v.pz < -0.3f ? frontTop : backTop) = std::max(v.pz < -0.3f ? frontTop : backTop, v.py);
  EXPECT_LT(frontTop, backTop);
}

// Here the flag starts true, so the builder has to clear it. The fallback is recognised as the
// cube by its index count, not by comparing vertices.
TEST(Meshes, AnUnknownNameIsABoxAndSaysSo) {
  bool known = true;
  render::MeshData m = render::BuildMesh("no such mesh", &known);
  EXPECT_FALSE(known);
  EXPECT_EQ(m.indices.size(), render::BuildMesh("cube").indices.size());
}

// Packs one pixel as 0xRRGGBB and drops the alpha. Pixels are stored row by row, four bytes each:
// in a texture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. There is no bounds check, so x
// and y must lie inside the texture.
uint32_t PixelAt(const render::TextureData& t, int x, int y) {
  const uint8_t* p = &t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
  return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

// The plain sum of red, green and blue, from 0 for black to 765 for white. The tone limits in the
// board skin test are on this scale.
int Brightness(const render::TextureData& t, int x, int y) {
  const uint8_t* p = &t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
  return p[0] + p[1] + p[2];
}

TEST(Textures, EveryTextureTheScenesNameIsPaintedByCode) {
  for (const char* name :
       {"chess",     "wooden",    "blue",     "orangeWall", "yellowWall", "brownWall", "crate",   "spikes",
        "cell",      "shadow",    "particle", "circle",     "ring",       "arrow",     "rounded", "white",
        "footprint", "boxShadow", "panel",    "panelRing",  "softShadow", "edgeFlash"}) {
    SCOPED_TRACE(name);
    bool known = false;
    render::TextureData t = render::BuildTexture(name, &known);
    EXPECT_TRUE(known);
    ASSERT_GT(t.width, 0);
    // Four bytes a pixel with no row padding. The pixel helpers and the alpha lookups in these
    // tests compute their offsets on that basis.
    ASSERT_EQ(t.rgba.size(), static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4);
  }
}

// Every icon is a shape on a clear ground: painted, transparent along its edges (so that it never shows
// as a square on its button), and covering a fair share of its square (so that it is seen).
TEST(Textures, EveryIconIsAShapeClearOfItsSquaresEdges) {
  // Guards the loop below: with an empty or shortened name list it would pass without having
  // checked much.
  ASSERT_GT(render::IconNames().size(), 20u);
  for (std::string_view name : render::IconNames()) {
    SCOPED_TRACE(std::string(name));
    bool known = false;
    const render::TextureData t = render::BuildTexture(name, &known);
    EXPECT_TRUE(known);
    ASSERT_GT(t.width, 64);
    // Reads byte 3 of a pixel, its alpha, with the same row-by-row offset as PixelAt.
    auto alpha = [&](int x, int y) {
      return t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4 + 3];
    };
    int edge = 0;
    // One counter walks all four edges, with the width also serving as the row limit, so this
    // relies on icons being square. The int{} wrappers give std::max a list of a single type,
    // since alpha() returns bytes.
    for (int k = 0; k < t.width; ++k)
      edge = std::max({edge, int{alpha(k, 0)}, int{alpha(k, t.height - 1)}, int{alpha(0, k)}, int{alpha(t.width - 1, k)}});
    EXPECT_LT(edge, 40) << "the icon runs into its square's edge";
    long covered = 0;
    // The comparison adds 1 for each pixel more than about half opaque, so soft edge pixels count
    // only when mostly covered. On a 128 by 128 icon the limits below allow from 984 to 11468 such
    // pixels out of 16384.
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x) covered += alpha(x, y) > 128;
    const double share = static_cast<double>(covered) / (t.width * t.height);
    EXPECT_GT(share, 0.06);
    EXPECT_LT(share, 0.7);
  }
}

TEST(Textures, BoardSkinsShowSixCellsARepeatInAlternatingTones) {
  for (const char* name : {"chess", "blue"}) {
    SCOPED_TRACE(name);
    render::TextureData t = render::BuildTexture(name);
    // Six cells share the width, so a texture 384 wide has cells of 64, and the samples below fall
    // at x = 32, 96 and 160, all in the first row of cells.
    const int cell = t.width / 6;
    // Centres of neighbouring cells differ clearly; cells two apart match in tone.
    const int a = Brightness(t, cell / 2, cell / 2), b = Brightness(t, cell + cell / 2, cell / 2), c = Brightness(t, 2 * cell + cell / 2, cell / 2);
    EXPECT_GT(std::abs(a - b), 60);
    EXPECT_LT(std::abs(a - c), 40);
  }
}

// All three skins are sampled at the same relative point and the set drops duplicates, so a size
// of 3 means three different colours. Any difference in RGB is enough; how far apart they look is
// not measured.
TEST(Textures, WallSkinsDifferFromEachOther) {
  std::set<uint32_t> centres;
  for (const char* name : {"orangeWall", "yellowWall", "brownWall"}) {
    render::TextureData t = render::BuildTexture(name);
    centres.insert(PixelAt(t, t.width / 4, t.height / 8 + 2));
  }
  EXPECT_EQ(centres.size(), 3u);
}

TEST(Textures, AnUnknownSpriteIsARoundedPanelTransparentAtItsCorners) {
  bool known = true;
  render::TextureData t = render::BuildTexture("someMenuSprite", &known);
  EXPECT_FALSE(known);
  // Byte 3 is the alpha of the very first pixel. It must be exactly 0, and the centre's exactly
  // 255, so a half-transparent panel would fail.
  EXPECT_EQ(t.rgba[3], 0);                                                               // corner
  EXPECT_EQ(t.rgba[(static_cast<size_t>(t.height / 2) * static_cast<size_t>(t.width) + static_cast<size_t>(t.width / 2)) * 4 + 3], 255);  // centre
}

// Several state names may share a pose, and the empty name means Idle. The trap names must reach
// TrapDeath and not the plain Death pose, which matters if the matching is ever loosened to parts
// of words.
TEST(CharacterRig, StateNamesMapToPoses) {
  struct Case {
    const char* state;
    render::CharacterPose pose;
  } cases[] = {
      {"idle", render::CharacterPose::Idle},          {"", render::CharacterPose::Idle},
      {"run", render::CharacterPose::Run},            {"RunForward", render::CharacterPose::Run},
      {"death", render::CharacterPose::Death},        {"trapDeath", render::CharacterPose::TrapDeath},
      {"TrapDie", render::CharacterPose::TrapDeath},  {"defeated", render::CharacterPose::Defeated},
      {"celebration", render::CharacterPose::Celebration}, {"victory", render::CharacterPose::Celebration},
      {"attack", render::CharacterPose::Attack},      {"cry", render::CharacterPose::Cry},
  };
  for (const Case& c : cases) EXPECT_EQ(render::PoseFromState(c.state), c.pose) << c.state;
}

// Where the part's own origin lands in the figure's space. A part's scale and rotation do not move
// this point, so tests built on it see where parts are placed, not how far their surfaces reach.
Vec3 PartCentre(const render::RigPart& p) { return p.local.TransformPoint({0, 0, 0}); }

TEST(CharacterRig, EveryCharacterMeshHasPartsAndAFaceOnItsFront) {
  for (const char* mesh : {"hero", "morvath", "morvathFace", "morvathApron"}) {
    SCOPED_TRACE(mesh);
    EXPECT_TRUE(render::IsCharacterMesh(mesh));
    EXPECT_FALSE(render::PoseCharacter(mesh, render::CharacterPose::Idle, 0, {1, 0, 0, 1}).empty());
  }
  EXPECT_FALSE(render::IsCharacterMesh("block"));
  // The hero's eyes sit on the +z side of its head: the figure shows its heading.
  auto parts = render::PoseCharacter("hero", render::CharacterPose::Idle, 0, {0, 0, 1, 1});
  // The greatest z over all part centres, not the eyes in particular. A figure built facing -z
  // would have its foremost details at negative z and miss the 0.1 limit.
  float frontmost = -1;
  for (const auto& p : parts) frontmost = std::max(frontmost, PartCentre(p).z);
  EXPECT_GT(frontmost, 0.1f);
}

TEST(CharacterRig, RunningMovesTheLimbsAndFallingLowersTheHead) {
  auto run0 = render::PoseCharacter("hero", render::CharacterPose::Run, 0.0f, {0, 0, 1, 1});
  auto run1 = render::PoseCharacter("hero", render::CharacterPose::Run, 0.1f, {0, 0, 1, 1});
  // The loop below pairs parts by index, so both poses must return the same parts in the same
  // order. The assertion also keeps run1[i] in range.
  ASSERT_EQ(run0.size(), run1.size());
  // The largest shift of any one part. Limbs swing while other parts may hardly move, so an
  // average could hide the motion.
  float moved = 0;
  for (size_t i = 0; i < run0.size(); ++i) moved = std::max(moved, (PartCentre(run0[i]) - PartCentre(run1[i])).Length());
  EXPECT_GT(moved, 0.02f);

  // The height of the highest part centre, which stands in for the head. Falling poses are
  // compared with the idle figure by this one number.
  auto highest = [](const std::vector<render::RigPart>& parts) {
    float y = -1;
    for (const auto& p : parts) y = std::max(y, PartCentre(p).y);
    return y;
  };
  const float standing = highest(render::PoseCharacter("hero", render::CharacterPose::Idle, 0, {0, 0, 1, 1}));
  // The poses are sampled at 2.0, not at 0, because a fall that has only just begun may still look
  // upright. By then the highest centre must be more than 0.1 below the standing one.
  for (auto pose : {render::CharacterPose::Death, render::CharacterPose::TrapDeath, render::CharacterPose::Defeated})
    EXPECT_LT(highest(render::PoseCharacter("hero", pose, 2.0f, {0, 0, 1, 1})), standing - 0.1f) << render::PoseName(pose);
}

TEST(CharacterRig, TheMaterialColourDressesTheFigure) {
  // The slow effect swaps Morvath's material: a green robe must show green.
  const engine::Color green{0.35f, 0.85f, 0.4f, 1};
  auto parts = render::PoseCharacter("morvath", render::CharacterPose::Idle, 0, green);
  // Only the first part is compared, so the part order matters: part 0 must carry the material
  // colour unshaded, as the comparison is exact.
  EXPECT_EQ(parts[0].color, green);
}

// The font is loaded once for the whole suite and shared through a static member. The tests must
// only read it; the one that tries a failing load uses a Font of its own, so the shared one stays
// loaded.
class FontTest : public ::testing::Test {
 protected:
  // Load answers an error text, or nothing on success, hence the check that there is no value.
  static void SetUpTestSuite() { ASSERT_FALSE(font_.Load(render::FontFile(std::string(MORVATH_ASSETS_DIR))).has_value()); }
  static render::Font font_;
};
render::Font FontTest::font_;

TEST_F(FontTest, TheShippedFontBakesTextAndSymbols) {
  EXPECT_TRUE(font_.loaded());
  for (uint32_t cp : {uint32_t{'A'}, uint32_t{'z'}, uint32_t{0xE9}, uint32_t{0x2605}, uint32_t{0x2192}}) {
    const render::Glyph* g = font_.Find(cp);
    ASSERT_NE(g, nullptr) << cp;
    EXPECT_GT(g->advance, 0);
  }
  // A missing character falls back to '?'.
  EXPECT_EQ(font_.Find(0x4E00), font_.Find('?'));
}

// Crisp from 12 to 96 px: every size is drawn from a bake at least as tall (never stretched) and at most
// √2 taller (never shrunk so far that its strokes thin out), and every bake holds every glyph.
TEST_F(FontTest, EverySizeFrom12To96IsDrawnCloseToABakedSize) {
  // Steps of 0.5 are exact in a float, so 96 itself is reached. Size 24.5 needs a bake between
  // 24.5 and about 34.65 px, so neighbouring bakes may not lie much more than a factor of √2
  // apart, and the tallest must be at least 96.
  for (float size = 12; size <= 96; size += 0.5f) {
    const render::FontBake& bake = font_.BakeFor(size);
    EXPECT_GE(bake.pixelHeight, size) << size;
    EXPECT_LE(bake.pixelHeight, size * 1.4143f) << size;
  }
  // The first bake serves as the reference count for all the others, so a glyph that did not fit
  // into one of them shows up as a smaller number.
  const size_t glyphs = font_.bakes().front().glyphs.size();
  for (const render::FontBake& bake : font_.bakes()) {
    // Printable ASCII and the other characters the game's texts use are in every bake; a character
    // left out (an accented letter) is drawn as '?'.
    for (uint32_t c = 32; c < 127; ++c) EXPECT_EQ(bake.glyphs.count(c), 1u) << c << " at " << bake.pixelHeight;
    for (uint32_t c : {0xB7u, 0xD7u, 0x2014u, 0x2190u, 0x2605u, 0x2606u, 0xFFFDu})
      EXPECT_EQ(bake.glyphs.count(c), 1u) << c << " at " << bake.pixelHeight;
    // Both lookups go through the same bake, so the fallback has to work in each bake separately
    // and not just in the font's default one.
    EXPECT_EQ(bake.Find(0xE9), bake.Find('?'));
    EXPECT_EQ(bake.glyphs.size(), glyphs) << "the bake at " << bake.pixelHeight << " px lost glyphs";
    // Glyph sizes follow the bake's height.
    EXPECT_NEAR(bake.Find('M')->x1 - bake.Find('M')->x0,
                (font_.Find('M')->x1 - font_.Find('M')->x0) * bake.pixelHeight / font_.pixelHeight(), 2.5f);
  }
}

// A word wider than its box (a web address) is broken between characters instead of running out of it.
TEST_F(FontTest, AWordWiderThanTheBoxIsBrokenInsideIt) {
  auto runs = engine::ParseRichText("Play on https://morvaths-maze.example.com/play?id=com.example.morvath");
  // The box is 300 wide and 600 high. The colour is left at its default because only the line
  // count and glyph positions are checked.
  const render::TextBlock block = render::LayoutText(font_, runs, 40, 300, 600, engine::TextAlignment::MiddleCenter, {});
  EXPECT_GE(block.lines, 3);
  for (const auto& q : block.quads) {
    // Glyph edges may stick out by one pixel on either side of the box, here and in the wrapping
    // test.
    EXPECT_GE(q.x0, -1);
    EXPECT_LE(q.x1, 301);
  }
}

TEST_F(FontTest, MissingFontFileIsReportedByName) {
  render::Font f;
  auto error = f.Load("/nonexistent/font.ttf");
  // Must be an ASSERT, because the next line dereferences the optional.
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("/nonexistent/font.ttf"), std::string::npos);
  EXPECT_FALSE(f.loaded());
}

// The same runs are laid out in a narrow and a very wide box, so only the width can cause the
// extra lines. A newline breaks even where there is plenty of room: three letters in a box 5000
// wide still take three lines.
TEST_F(FontTest, LongTextWrapsAtTheBoxWidthAndNewlinesBreak) {
  auto runs = engine::ParseRichText("Swipe to run: you keep running until a wall stops you.");
  render::TextBlock narrow = render::LayoutText(font_, runs, 40, 300, 400, engine::TextAlignment::UpperLeft, engine::Color::White());
  EXPECT_GT(narrow.lines, 1);
  EXPECT_LE(narrow.width, 300.0f);
  for (const auto& q : narrow.quads) EXPECT_LE(q.x1, 300.0f + 1);
  render::TextBlock wide = render::LayoutText(font_, runs, 40, 5000, 400, engine::TextAlignment::UpperLeft, engine::Color::White());
  EXPECT_EQ(wide.lines, 1);
  EXPECT_EQ(render::LayoutText(font_, engine::ParseRichText("a\nb\nc"), 40, 5000, 400, engine::TextAlignment::UpperLeft, {}).lines, 3);
}

TEST_F(FontTest, AlignmentPlacesTheBlockInTheBox) {
  auto runs = engine::ParseRichText("OK");
  auto left = render::LayoutText(font_, runs, 40, 400, 200, engine::TextAlignment::MiddleLeft, {});
  auto centre = render::LayoutText(font_, runs, 40, 400, 200, engine::TextAlignment::MiddleCenter, {});
  auto right = render::LayoutText(font_, runs, 40, 400, 200, engine::TextAlignment::MiddleRight, {});
  auto top = render::LayoutText(font_, runs, 40, 400, 200, engine::TextAlignment::UpperCenter, {});
  ASSERT_FALSE(left.quads.empty());
  EXPECT_LT(left.quads[0].x0, 10);
  EXPECT_NEAR(centre.quads[0].x0 - left.quads[0].x0, (400 - centre.width) / 2, 1.0f);
  EXPECT_GT(right.quads.back().x1, 390);
  // Layout y grows upwards, so the top-aligned block has the larger y1.
  EXPECT_GT(top.quads[0].y1, centre.quads[0].y1 + 40);
}

TEST_F(FontTest, ColourRunsKeepTheirColours) {
  const engine::Color white = engine::Color::White();
  auto block = render::LayoutText(font_, engine::ParseRichText("a<color=#ff0000>b</color>c"), 40, 500, 100,
                                  engine::TextAlignment::MiddleCenter, white);
  // Tags produce no quads, and quads follow reading order, so indices 0, 1 and 2 are a, b and c.
  // The assertion protects the indexing below.
  ASSERT_EQ(block.quads.size(), 3u);
  EXPECT_EQ(block.quads[0].color, white);
  // The extra parentheses keep the commas inside the braces from being read as separators of macro
  // arguments.
  EXPECT_EQ(block.quads[1].color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(block.quads[2].color, white);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  // C3 A9 gives 3 * 64 + 0x29 = 0xE9, and the three bytes E2 98 85 give 0x2605.
  EXPECT_EQ(render::DecodeUtf8("A\xC3\xA9\xE2\x98\x85"), (std::vector<uint32_t>{'A', 0xE9, 0x2605}));
  // The literal is split because a hex escape takes every hex digit that follows, and 'b' is one.
  // The bad byte costs one replacement character and decoding resumes right after it.
  EXPECT_EQ(render::DecodeUtf8("\xFF" "b"), (std::vector<uint32_t>{0xFFFD, 'b'}));
  // A sequence cut short yields one replacement for each of its bytes, not one for the whole
  // sequence.
  EXPECT_EQ(render::DecodeUtf8("\xE2\x98"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
}

TEST(ClipSynthesis, EveryGameClipHasAnAudibleSoundWithinRange) {
  for (const char* name : {"click", "swipe", "music", "menuMusic", "levelComplete", "levelFailed", "revive", "enemyAttack",
                           "staminaIncrease", "enemyFreeze", "enemySlow", "growl", "countdown", "evilLaugh", "footsteps"}) {
    SCOPED_TRACE(name);
    bool known = false;
    std::vector<float> s = game::SynthesizeClip(name, 2.0f, &known);
    EXPECT_TRUE(known);
    ASSERT_FALSE(s.empty());
    // The peak is taken over absolute values, since samples swing both ways. Above 0.05 counts as
    // audible, and 1.0 is the ceiling beyond which a sample would leave the normal range.
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
  }
}

TEST(ClipSynthesis, MusicFillsTheClipExactlySoItsLoopJoins) {
  for (float seconds : {4.0f, 32.0f}) {
    std::vector<float> s = game::SynthesizeClip("music", seconds);
    // The length must match to the sample, as any surplus or shortfall would shift the point where
    // the loop restarts. With both ends within 0.001 of zero, the jump from last sample to first
    // is at most 0.002.
    EXPECT_EQ(s.size(), static_cast<size_t>(seconds * engine::AudioClip::kSampleRate));
    EXPECT_NEAR(s.front(), 0.0f, 1e-3f);
    EXPECT_NEAR(s.back(), 0.0f, 1e-3f);
  }
}

TEST(ClipSynthesis, AnUnknownNameStillSoundsAndSaysSo) {
  bool known = true;
  std::vector<float> a = game::SynthesizeClip("newSound", 0.3f, &known);
  EXPECT_FALSE(known);
  EXPECT_FALSE(a.empty());
  // The clip may be shorter than asked but not longer. The one extra sample allows for rounding,
  // as 0.3 has no exact float value.
  EXPECT_LE(a.size(), static_cast<size_t>(0.3f * engine::AudioClip::kSampleRate) + 1);
}

TEST(DesktopOptions, TakesItsOwnOptionsAndLeavesTheRest) {
  std::vector<std::string> args{"--data-dir", "/tmp/x", "--screenshot", "out.png", "--script", "s.txt", "--frame-stats",
                                "--frames", "10", "--window", "800x600", "--all-effects", "--seed", "3"};
  game::DesktopOptions o;
  EXPECT_FALSE(game::ExtractDesktopOptions(args, o).has_value());
  // The arguments are edited in place: each option taken goes together with its value, while the
  // flags --frame-stats and --all-effects take none. What remains keeps its order for whoever
  // parses it next.
  EXPECT_EQ(args, (std::vector<std::string>{"--data-dir", "/tmp/x", "--seed", "3"}));
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_TRUE(o.frameStats);
  EXPECT_TRUE(o.allEffects);
  EXPECT_EQ(o.frames, 10);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
}

// The cases cover a value missing at the end, another option standing where the value should be, a
// zero or non-numeric count, a window size without a height, and one that is too small.
TEST(DesktopOptions, BadValuesAreNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--screenshot"}, "--screenshot"},           {{"--screenshot", "--seed"}, "--screenshot"},
      {{"--frames", "0"}, "--frames"},              {{"--frames", "ten"}, "--frames"},
      {{"--window", "800"}, "--window"},            {{"--window", "10x10"}, "--window"},
  };
  // Taken by non-const reference because the extraction edits the argument list it is given. Each
  // case gets fresh options, so nothing carries over.
  for (Case& c : cases) {
    game::DesktopOptions o;
    auto error = game::ExtractDesktopOptions(c.args, o);
    ASSERT_TRUE(error.has_value()) << c.mentions;
    EXPECT_NE(error->find(c.mentions), std::string::npos) << *error;
  }
}

using CameraView = testing_support::EngineFixture;

TEST_F(CameraView, APointAheadLandsInTheMiddleAndOneBehindNowhere) {
  engine::Scene* scene = engine::SceneManager::activeScene();
  engine::GameObject* obj = scene->CreateObject("Camera");
  // An off-centre position with both tilt and turn, so that a mistake in the translation or in
  // either rotation moves the projected point away from the middle.
  obj->SetPosition({1, 5, -3});
  obj->SetEulerAngles({60, 20, 0});
  auto* cam = obj->AddComponent<engine::Camera>();
  const render::CameraView view = render::ViewOf(*cam, 540, 960);
  // Seven units straight ahead must land at half the window, (270, 480). The distance does not
  // matter for a point on the camera's axis as long as it is in view.
  const auto centre = render::ProjectToScreen(view, obj->position() + obj->forward() * 7, 540, 960);
  ASSERT_TRUE(centre.has_value());
  EXPECT_NEAR(centre->x, 270, 0.5f);
  EXPECT_NEAR(centre->y, 480, 0.5f);
  // To the camera's right shows right of centre; above shows higher.
  EXPECT_GT(render::ProjectToScreen(view, obj->position() + obj->forward() * 7 + obj->right(), 540, 960)->x, 270);
  // Rotating (0, 1, 0) gives the camera's own up direction, which differs from the world's because
  // the camera is tilted by 60 degrees. Screen y grows upwards.
  EXPECT_GT(render::ProjectToScreen(view, obj->position() + obj->forward() * 7 + obj->rotation() * Vec3{0, 1, 0}, 540, 960)->y, 480);
  // A point behind the camera gives an empty result. Dividing by its negative depth would
  // otherwise place it, mirrored, on the screen.
  EXPECT_FALSE(render::ProjectToScreen(view, obj->position() - obj->forward() * 3, 540, 960).has_value());
}

}  // namespace

// The name alone decides. One hardware entry contains "LLVM" just as the llvmpipe one does, so
// that word cannot be the test. An empty name counts as hardware and gets four samples.
TEST(RendererInfo, SoftwareRenderersGetNoMultisamplingAndGpusGetFour) {
  struct Case {
    const char* name;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 swrast", true},
      {"Software Rasterizer", true},
      {"Google SwiftShader", true},
      {"GDI Generic", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render::IsSoftwareRenderer(c.name), c.software) << c.name;
    EXPECT_EQ(render::MultisampleSamplesFor(c.name), c.software ? 0 : 4) << c.name;
  }
}
