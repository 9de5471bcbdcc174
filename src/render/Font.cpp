#include "render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "stb_rect_pack.h"
#include "stb_truetype.h"

namespace render {
namespace {

// Symbols beyond Latin-1 that interface texts use.
// Space left round each glyph in the atlas, so that its mipmaps do not mix neighbouring glyphs.
constexpr int kPadding = 2;

constexpr int kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x2190, 0x2191,
                                    0x2192, 0x2193, 0x2605, 0x2606, 0x2665, 0x2713, 0x2715, 0x25B6, 0x25C0, 0xFFFD};

}  // namespace

std::optional<std::string> Font::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot open font file \"" + file.string() + "\"";
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
    return "\"" + file.string() + "\" is not a TrueType font";

  std::vector<int> codepoints;
  for (int c = 32; c < 127; ++c) codepoints.push_back(c);
  for (int c = 160; c < 256; ++c) codepoints.push_back(c);
  codepoints.insert(codepoints.end(), std::begin(kExtraCodepoints), std::end(kExtraCodepoints));

  // Every size in one atlas: the smaller atlas when all of them fit in it.
  std::vector<std::vector<stbtt_packedchar>> packed(kBakedSizes.size(), std::vector<stbtt_packedchar>(codepoints.size()));
  bool fitted = false;
  for (int height : {1024, 2048}) {
    atlasHeight_ = height;
    atlas_.assign(static_cast<size_t>(atlasWidth_) * static_cast<size_t>(atlasHeight_), 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, atlas_.data(), atlasWidth_, atlasHeight_, 0, kPadding, nullptr))
      return "cannot start packing the font atlas";
    stbtt_PackSetOversampling(&pack, 1, 1);
    std::vector<stbtt_pack_range> ranges(kBakedSizes.size());
    for (size_t b = 0; b < kBakedSizes.size(); ++b) {
      ranges[b] = {};
      ranges[b].font_size = kBakedSizes[b];
      ranges[b].array_of_unicode_codepoints = codepoints.data();
      ranges[b].num_chars = static_cast<int>(codepoints.size());
      ranges[b].chardata_for_range = packed[b].data();
    }
    fitted = stbtt_PackFontRanges(&pack, data.data(), 0, ranges.data(), static_cast<int>(ranges.size())) != 0;
    stbtt_PackEnd(&pack);
    if (fitted) break;
  }
  // Glyphs that did not fit even so are left out (and drawn as '?').

  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  bakes_.clear();
  for (size_t b = 0; b < kBakedSizes.size(); ++b) {
    FontBake bake;
    bake.pixelHeight = kBakedSizes[b];
    const float scale = stbtt_ScaleForPixelHeight(&info, bake.pixelHeight);
    bake.ascent = static_cast<float>(asc) * scale;
    bake.descent = static_cast<float>(desc) * scale;
    bake.lineGap = static_cast<float>(gap) * scale;
    for (size_t i = 0; i < codepoints.size(); ++i) {
      const stbtt_packedchar& p = packed[b][i];
      if (p.x1 <= p.x0 && p.xadvance == 0) continue;
      if (codepoints[i] != 32 && !stbtt_FindGlyphIndex(&info, codepoints[i])) continue;
      Glyph g;
      g.x0 = p.xoff;
      g.x1 = p.xoff2;
      g.y0 = -p.yoff2;  // stb's y grows downwards
      g.y1 = -p.yoff;
      g.s0 = static_cast<float>(p.x0) / static_cast<float>(atlasWidth_);
      g.s1 = static_cast<float>(p.x1) / static_cast<float>(atlasWidth_);
      g.t0 = static_cast<float>(p.y0) / static_cast<float>(atlasHeight_);
      g.t1 = static_cast<float>(p.y1) / static_cast<float>(atlasHeight_);
      g.advance = p.xadvance;
      bake.glyphs[static_cast<uint32_t>(codepoints[i])] = g;
    }
    bakes_.push_back(std::move(bake));
  }
  if (!loaded()) {
    bakes_.clear();
    return "no glyph of \"" + file.string() + "\" could be baked";
  }
  return std::nullopt;
}

const Glyph* FontBake::Find(uint32_t codepoint) const {
  auto it = glyphs.find(codepoint);
  if (it != glyphs.end()) return &it->second;
  it = glyphs.find('?');
  return it == glyphs.end() ? nullptr : &it->second;
}

const FontBake& Font::BakeFor(float sizePx) const {
  for (const FontBake& bake : bakes_)
    if (bake.pixelHeight >= sizePx - 0.01f) return bake;
  return bakes_.back();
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
  const FontBake& bake = font.BakeFor(sizePx);
  const float k = sizePx / bake.pixelHeight;

  std::vector<Styled> chars;
  for (const engine::TextRun& run : runs)
    for (uint32_t cp : DecodeUtf8(run.text)) chars.push_back({cp, run.color.value_or(defaultColor), run.bold, run.italic});

  auto advanceOf = [&](uint32_t cp) {
    const Glyph* g = bake.Find(cp);
    return g ? g->advance * k : 0.0f;
  };

  // Break into lines: explicit newlines, then greedy word wrap; a word wider than the box on a line of its
  // own is broken between characters.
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
    if (lineWidth > 0 && lineWidth + w > boxWidth && wordStart < j) {
      lines.emplace_back();
      lineWidth = 0;
      i = wordStart;  // the spaces before a wrapped word are dropped
      continue;
    }
    if (lineWidth + w > boxWidth && wordStart < j) {
      // Alone on its line and still too wide: as many characters as fit, the rest on the next line.
      size_t c = i;
      for (; c < j; ++c) {
        const float a = advanceOf(chars[c].cp);
        if (lineWidth + a > boxWidth && c > wordStart) break;
        lines.back().push_back(chars[c]);
        lineWidth += a;
      }
      if (c < j) {
        lines.emplace_back();
        lineWidth = 0;
      }
      i = c;
      continue;
    }
    for (size_t c = i; c < j; ++c) lines.back().push_back(chars[c]);
    lineWidth += w;
    i = j;
  }

  const float lineHeight = bake.lineHeight() * k;
  const float ascent = bake.ascent * k;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  const int a = static_cast<int>(alignment);
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  const float top = row == 0 ? boxHeight : row == 1 ? (boxHeight + blockHeight) / 2 : blockHeight;
  block.lines = static_cast<int>(lines.size());
  block.height = blockHeight;
  for (size_t l = 0; l < lines.size(); ++l) {
    float width = 0;
    for (const Styled& s : lines[l]) width += advanceOf(s.cp);
    block.width = std::max(block.width, width);
    float x = column == 0 ? 0 : column == 1 ? (boxWidth - width) / 2 : boxWidth - width;
    // On whole pixels: a glyph drawn across a pixel boundary is smeared over two.
    const float baseline = std::round(top - ascent - lineHeight * static_cast<float>(l));
    for (const Styled& s : lines[l]) {
      const Glyph* g = bake.Find(s.cp);
      if (!g) continue;
      if (s.cp != ' ' && g->x1 > g->x0) {
        const float left = std::round(x + g->x0 * k);
        block.quads.push_back({left, baseline + g->y0 * k, left + (g->x1 - g->x0) * k, baseline + g->y1 * k, g->s0, g->t0,
                               g->s1, g->t1, s.color, s.bold, s.italic});
      }
      x += g->advance * k;
    }
  }
  return block;
}

}  // namespace render
