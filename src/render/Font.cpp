/*
 * Bakes a font's glyphs into a byte atlas and turns styled text into positioned quads that sample
 * it. Load must succeed first: it fills the atlas, the metrics and the glyph map, and layout
 * returns an empty block while that map is empty. LayoutText decodes the runs into one flat list
 * of styled characters, breaks it into lines, then places the lines by alignment. Both its
 * measuring and its drawing go through Find, so a substituted '?' takes the same width in both.
 */
#include "render/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "stb_rect_pack.h"
#include "stb_truetype.h"

namespace render {
namespace {

// Symbols beyond Latin-1 that interface texts use.
constexpr int kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x2190, 0x2191,
                                    0x2192, 0x2193, 0x2605, 0x2606, 0x2665, 0x2713, 0x2715, 0x25B6, 0x25C0, 0xFFFD};

}  // namespace

std::optional<std::string> Font::Load(const std::filesystem::path& file, float pixelHeight) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot open font file \"" + file.string() + "\"";
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  // The empty check comes first because stb reads the header straight from the buffer. The font
  // info keeps pointing into `data`, which therefore has to live until the last stb call below.
  if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
    return "\"" + file.string() + "\" is not a TrueType font";

  pixelHeight_ = pixelHeight;
  atlas_.assign(static_cast<size_t>(atlasWidth_) * static_cast<size_t>(atlasHeight_), 0);
  stbtt_pack_context pack;
  // Stride 0 means tightly packed rows, and the padding of 1 keeps a pixel between glyphs so that
  // filtered sampling does not pick up a neighbour.
  if (!stbtt_PackBegin(&pack, atlas_.data(), atlasWidth_, atlasHeight_, 0, 1, nullptr)) return "cannot start packing the font atlas";
  stbtt_PackSetOversampling(&pack, 1, 1);

  std::vector<int> codepoints;
  // The two ranges skip the control codes 127 to 159. With the extra symbols, 95 + 96 + 20 = 211
  // codepoints are requested.
  for (int c = 32; c < 127; ++c) codepoints.push_back(c);
  for (int c = 160; c < 256; ++c) codepoints.push_back(c);
  codepoints.insert(codepoints.end(), std::begin(kExtraCodepoints), std::end(kExtraCodepoints));
  std::vector<stbtt_packedchar> packed(codepoints.size());
  stbtt_pack_range range{};
  range.font_size = pixelHeight;
  range.array_of_unicode_codepoints = codepoints.data();
  range.num_chars = static_cast<int>(codepoints.size());
  range.chardata_for_range = packed.data();
  // Glyphs that do not fit are left out (and then drawn as '?'); the set above fits at the default size.
  stbtt_PackFontRanges(&pack, data.data(), 0, &range, 1);
  stbtt_PackEnd(&pack);

  // This scale makes ascent minus descent equal the pixel height, and it matches the one the
  // packer uses for a positive font size, so metrics and glyphs agree.
  const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  ascent_ = static_cast<float>(asc) * scale;
  descent_ = static_cast<float>(desc) * scale;
  lineGap_ = static_cast<float>(gap) * scale;

  glyphs_.clear();
  for (size_t i = 0; i < codepoints.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    // A space has no ink but does have an advance, so it passes this test; an entry with neither
    // is dropped.
    if (p.x1 <= p.x0 && p.xadvance == 0) continue;
    // A codepoint the font lacks would otherwise keep the font's own missing-glyph box. Leaving it
    // out of the map lets Find fall back to '?'.
    if (codepoints[i] != 32 && !stbtt_FindGlyphIndex(&info, codepoints[i])) continue;
    Glyph g;
    g.x0 = p.xoff;
    g.x1 = p.xoff2;
    // The signs flip and the ends swap: offsets of -40 and 10 become y1 = 40 and y0 = -10. As t0
    // is the glyph's top row, it belongs with y1.
    g.y0 = -p.yoff2;  // stb's y grows downwards
    g.y1 = -p.yoff;
    g.s0 = static_cast<float>(p.x0) / static_cast<float>(atlasWidth_);
    g.s1 = static_cast<float>(p.x1) / static_cast<float>(atlasWidth_);
    g.t0 = static_cast<float>(p.y0) / static_cast<float>(atlasHeight_);
    g.t1 = static_cast<float>(p.y1) / static_cast<float>(atlasHeight_);
    g.advance = p.xadvance;
    glyphs_[static_cast<uint32_t>(codepoints[i])] = g;
  }
  if (glyphs_.empty()) return "no glyph of \"" + file.string() + "\" could be baked";
  return std::nullopt;
}

// The pointer refers into the glyph map, so a later Load invalidates it. It is null when the map
// has neither the codepoint nor '?'.
const Glyph* Font::Find(uint32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return &it->second;
  it = glyphs_.find('?');
  return it == glyphs_.end() ? nullptr : &it->second;
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For E2 80 93, `extra` is 2 and the mask 0x0F,
    // giving 2, then 0x80, then 0x2013.
    uint32_t cp = extra == 0 ? c : (c & (0x3Fu >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + static_cast<size_t>(k) >= text.size()) {
        ok = false;
        break;
      }
      const auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Advancing a single byte keeps what follows a broken sequence: E2 followed by 'A' yields
      // U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

namespace {

struct Styled {
  uint32_t cp;
  engine::Color color;
  bool bold, italic;
};

}  // namespace

TextBlock LayoutText(const Font& font, const std::vector<engine::TextRun>& runs, float sizePx, float boxWidth,
                     float boxHeight, engine::TextAlignment alignment, engine::Color defaultColor) {
  TextBlock block;
  if (!font.loaded() || sizePx <= 0) return block;
  // Glyph measures are stored at the baked height, so every one is multiplied by k to reach the
  // requested size.
  const float k = sizePx / font.pixelHeight();

  std::vector<Styled> chars;
  for (const engine::TextRun& run : runs)
    for (uint32_t cp : DecodeUtf8(run.text)) chars.push_back({cp, run.color.value_or(defaultColor), run.bold, run.italic});

  auto advanceOf = [&](uint32_t cp) {
    const Glyph* g = font.Find(cp);
    return g ? g->advance * k : 0.0f;
  };

  // Break into lines: explicit newlines, then greedy word wrap.
  std::vector<std::vector<Styled>> lines(1);
  float lineWidth = 0;
  size_t i = 0;
  while (i < chars.size()) {
    if (chars[i].cp == '\n') {
      lines.emplace_back();
      lineWidth = 0;
      ++i;
      continue;
    }
    // The next word with the spaces before it.
    size_t j = i;
    float w = 0;
    while (j < chars.size() && chars[j].cp == ' ') w += advanceOf(chars[j++].cp);
    size_t wordStart = j;
    while (j < chars.size() && chars[j].cp != ' ' && chars[j].cp != '\n') w += advanceOf(chars[j++].cp);
    // With a box of 100, a line at 80 and a space plus word of 35, the word moves down. An empty
    // line takes its word whatever the width, which also stops the loop from wrapping the same
    // word forever. Spaces with no word after them never cause a wrap.
    if (lineWidth > 0 && lineWidth + w > boxWidth && wordStart < j) {
      lines.emplace_back();
      lineWidth = 0;
      i = wordStart;  // the spaces before a wrapped word are dropped
      continue;
    }
    for (size_t c = i; c < j; ++c) lines.back().push_back(chars[c]);
    lineWidth += w;
    i = j;
  }

  const float lineHeight = font.lineHeight() * k;
  const float ascent = font.ascent() * k;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  const int a = static_cast<int>(alignment);
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  // y grows upwards, so `top` is the block's upper edge: a block of 40 centred in a box of 100
  // starts at 70 and ends at 30. Nothing is clipped when the block is taller than the box.
  float top = row == 0 ? boxHeight : row == 1 ? (boxHeight + blockHeight) / 2 : blockHeight;
  block.lines = static_cast<int>(lines.size());
  for (size_t l = 0; l < lines.size(); ++l) {
    float width = 0;
    for (const Styled& s : lines[l]) width += advanceOf(s.cp);
    block.width = std::max(block.width, width);
    float x = column == 0 ? 0 : column == 1 ? (boxWidth - width) / 2 : boxWidth - width;
    const float baseline = top - ascent - lineHeight * static_cast<float>(l);
    for (const Styled& s : lines[l]) {
      const Glyph* g = font.Find(s.cp);
      if (!g) continue;
      // Glyphs without ink add no quad but still move the pen below.
      if (s.cp != ' ' && g->x1 > g->x0)
        block.quads.push_back({x + g->x0 * k, baseline + g->y0 * k, x + g->x1 * k, baseline + g->y1 * k, g->s0, g->t0, g->s1,
                               g->t1, s.color, s.bold, s.italic});
      x += g->advance * k;
    }
  }
  return block;
}

}  // namespace render
