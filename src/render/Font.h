// Font: a TrueType font baked with stb_truetype at several pixel heights into one coverage atlas, and the
// layout of styled text.
//
// Text stays crisp from the smallest captions to the largest titles because it is never drawn far from
// the size it was baked at: the font is baked at heights a factor of √2 apart (kBakedSizes), and a text
// block takes the smallest bake at least as tall as its size, so its glyphs are shrunk by at most √2
// (the largest bake is stretched for bigger text). The atlas keeps two pixels of space round every glyph,
// so its mipmaps do not bleed one glyph into the next.
//
// Each bake holds printable ASCII and the few other characters the game's texts use (signs, arrows,
// stars, a heart, bullets, dashes, quotes; kExtraCodepoints in Font.cpp). Any other character is drawn
// as '?'. Layout works in pixels with y up:
// it breaks lines at '\n' and wraps words that would run past the box's width; a single word longer than
// the box (a web address) is broken between characters. Then it places the block in the box by the
// alignment, with the baseline and each glyph's left edge on whole pixels. Each glyph quad keeps the
// colour and style of the run it came from.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/widgets/RichText.h"
#include "platform/widgets/Text.h"

namespace render {

struct Glyph {
  float x0, y0, x1, y1;  // quad relative to the pen on the baseline, pixels at the bake's height, y up
  float s0, t0, s1, t1;  // atlas coordinates (t grows downwards, as the atlas rows are stored)
  float advance;
};

// The pixel heights the font is baked at.
inline constexpr std::array<float, 7> kBakedSizes{14, 20, 28, 40, 56, 79, 112};

// One baked height: its glyphs and metrics.
struct FontBake {
  float pixelHeight = 0;
  float ascent = 0, descent = 0, lineGap = 0;  // pixels at this height (descent negative)
  std::unordered_map<uint32_t, Glyph> glyphs;

  // The glyph of `codepoint`, else '?', else null.
  const Glyph* Find(uint32_t codepoint) const;
  float lineHeight() const { return ascent - descent + lineGap; }
};

class Font {
 public:
  // Reads a font file and bakes it at every size of kBakedSizes. Answers an error message (the file and
  // the reason) on failure.
  std::optional<std::string> Load(const std::filesystem::path& file);
  bool loaded() const { return !bakes_.empty() && !bakes_.back().glyphs.empty(); }

  // The bake that draws text of `sizePx` pixels: the smallest at least that tall, else the largest.
  const FontBake& BakeFor(float sizePx) const;
  const std::vector<FontBake>& bakes() const { return bakes_; }

  // The largest bake's glyph, metrics and height (the reference the others scale like).
  const Glyph* Find(uint32_t codepoint) const { return bakes_.empty() ? nullptr : bakes_.back().Find(codepoint); }
  float pixelHeight() const { return bakes_.empty() ? 0 : bakes_.back().pixelHeight; }
  float ascent() const { return bakes_.empty() ? 0 : bakes_.back().ascent; }
  float descent() const { return bakes_.empty() ? 0 : bakes_.back().descent; }
  float lineHeight() const { return bakes_.empty() ? 0 : bakes_.back().lineHeight(); }

  int atlasWidth() const { return atlasWidth_; }
  int atlasHeight() const { return atlasHeight_; }
  const std::vector<uint8_t>& atlas() const { return atlas_; }  // one coverage byte a pixel, rows top first

 private:
  std::vector<FontBake> bakes_;
  std::vector<uint8_t> atlas_;
  int atlasWidth_ = 2048, atlasHeight_ = 2048;
};

// The codepoints of UTF-8 text; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

struct GlyphQuad {
  float x0, y0, x1, y1;  // pixels in the box, origin bottom-left
  float s0, t0, s1, t1;
  engine::Color color;
  bool bold = false;
  bool italic = false;
};

struct TextBlock {
  std::vector<GlyphQuad> quads;
  int lines = 0;
  float width = 0;   // widest line, pixels
  float height = 0;  // all lines, pixels
};

// Lays out `runs` in a box of `boxWidth` × `boxHeight` pixels at `sizePx`; runs without a colour take
// `defaultColor`.
TextBlock LayoutText(const Font& font, const std::vector<engine::TextRun>& runs, float sizePx, float boxWidth,
                     float boxHeight, engine::TextAlignment alignment, engine::Color defaultColor);

}  // namespace render
