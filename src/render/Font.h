// Font: a TrueType font baked into one coverage atlas with stb_truetype, and the layout of styled text.
//
// The atlas holds printable ASCII, Latin-1 and a few symbols the interface uses (arrows, stars, hearts,
// bullets, dashes, quotes) at one pixel height; other sizes scale those glyphs. A character the atlas
// lacks is drawn as '?'. Layout works in pixels with y up: it breaks lines at '\n' and wraps words that
// would run past the box's width (a single word longer than the box stays whole), then places the block
// in the box by the alignment. Each glyph quad keeps the colour and style of the run it came from.
#pragma once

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
  float x0, y0, x1, y1;  // quad relative to the pen on the baseline, pixels at the baked height, y up
  float s0, t0, s1, t1;  // atlas coordinates (t grows downwards, as the atlas rows are stored)
  float advance;
};

class Font {
 public:
  // Reads and bakes a font file. Answers an error message (the file and the reason) on failure.
  std::optional<std::string> Load(const std::filesystem::path& file, float pixelHeight = 56.0f);
  bool loaded() const { return !glyphs_.empty(); }

  const Glyph* Find(uint32_t codepoint) const;
  float pixelHeight() const { return pixelHeight_; }
  float ascent() const { return ascent_; }    // pixels above the baseline, at the baked height
  float descent() const { return descent_; }  // pixels below (negative)
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

  int atlasWidth() const { return atlasWidth_; }
  int atlasHeight() const { return atlasHeight_; }
  const std::vector<uint8_t>& atlas() const { return atlas_; }  // one coverage byte a pixel, rows top first

 private:
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::vector<uint8_t> atlas_;
  int atlasWidth_ = 1024, atlasHeight_ = 1024;
  float pixelHeight_ = 56;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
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
  float width = 0;  // widest line, pixels
};

// Lays out `runs` in a box of `boxWidth` × `boxHeight` pixels at `sizePx`; runs without a colour take
// `defaultColor`.
TextBlock LayoutText(const Font& font, const std::vector<engine::TextRun>& runs, float sizePx, float boxWidth,
                     float boxHeight, engine::TextAlignment alignment, engine::Color defaultColor);

}  // namespace render
