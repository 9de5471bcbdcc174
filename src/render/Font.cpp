#include "render/Font.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/PlainText.h"
#include "stb_truetype.h"

namespace render {
namespace {

// Space left round each glyph in the atlas, so that its mipmaps do not mix neighbouring glyphs.
constexpr int kPadding = 2;

// The characters beyond printable ASCII that the game's texts use: a few signs (degree, middle dot,
// times), dashes, quotes, the ellipsis, arrows, stars, a heart, a tick and a cross, the play triangles,
// and the replacement character. The rest of Latin-1 (accented letters) is left out: no text of the game
// has one, and the web download carries only these glyphs. Anything else is drawn as '?'.
constexpr int kExtraCodepoints[] = {0x00B0, 0x00B7, 0x00D7, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                                    0x201D, 0x2022, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605,
                                    0x2606, 0x2665, 0x2713, 0x2715, 0x25B6, 0x25C0, 0xFFFD};

}  // namespace

std::optional<std::string> Font::Load(const std::filesystem::path& file) {
  const std::optional<std::string> bytes = engine::ReadWholeFile(file);
  if (!bytes) return "cannot open font file \"" + file.string() + "\"";
  std::vector<unsigned char> data(bytes->begin(), bytes->end());
  stbtt_fontinfo info;
  if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
    return "\"" + file.string() + "\" is not a TrueType font";

  std::vector<int> codepoints;
  for (int c = 32; c < 127; ++c) codepoints.push_back(c);
  codepoints.insert(codepoints.end(), std::begin(kExtraCodepoints), std::end(kExtraCodepoints));

  // Every glyph of every size in one atlas, on shelves: left to right along a shelf as tall as its
  // tallest glyph, the next shelf above it when the row is full. The smaller atlas when all fit in it;
  // glyphs that do not fit even in the larger one are left out (and drawn as '?').
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  for (int height : {1024, 2048}) {
    atlasHeight_ = height;
    atlas_.assign(static_cast<size_t>(atlasWidth_) * static_cast<size_t>(atlasHeight_), 0);
    bakes_.clear();
    int x = kPadding, y = kPadding, shelf = 0;
    bool fitted = true;
    for (const float pixelHeight : kBakedSizes) {
      FontBake bake;
      bake.pixelHeight = pixelHeight;
      const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
      bake.ascent = static_cast<float>(asc) * scale;
      bake.descent = static_cast<float>(desc) * scale;
      bake.lineGap = static_cast<float>(gap) * scale;
      for (const int codepoint : codepoints) {
        const int index = stbtt_FindGlyphIndex(&info, codepoint);
        if (index == 0 && codepoint != ' ') continue;
        int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        if (x + w + kPadding > atlasWidth_) {
          x = kPadding;
          y += shelf + kPadding;
          shelf = 0;
        }
        if (y + h + kPadding > atlasHeight_) {
          fitted = false;
          continue;
        }
        if (w > 0 && h > 0)
          stbtt_MakeGlyphBitmap(&info,
                                &atlas_[static_cast<size_t>(y) * static_cast<size_t>(atlasWidth_) + static_cast<size_t>(x)],
                                w, h, atlasWidth_, scale, scale, index);
        Glyph g;
        g.x0 = static_cast<float>(x0);
        g.x1 = static_cast<float>(x1);
        g.y0 = static_cast<float>(-y1);  // stb's y grows downwards
        g.y1 = static_cast<float>(-y0);
        g.s0 = static_cast<float>(x) / static_cast<float>(atlasWidth_);
        g.s1 = static_cast<float>(x + w) / static_cast<float>(atlasWidth_);
        g.t0 = static_cast<float>(y) / static_cast<float>(atlasHeight_);
        g.t1 = static_cast<float>(y + h) / static_cast<float>(atlasHeight_);
        g.advance = static_cast<float>(advance) * scale;
        bake.glyphs[static_cast<uint32_t>(codepoint)] = g;
        x += w + kPadding;
        shelf = std::max(shelf, h);
      }
      bakes_.push_back(std::move(bake));
    }
    if (fitted) break;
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
