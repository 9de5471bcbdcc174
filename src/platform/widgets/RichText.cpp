// Rich text parsing: tokenise into tags and text, pair tags with one stack per tag kind, then emit runs
// from the paired tags only (unpaired ones become literal text).
#include "platform/widgets/RichText.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {
namespace {

// The values index the stacks in PairTags, so a further kind needs the array of three there
// enlarged.
enum class TagKind { Color, Bold, Italic };

struct Token {
  std::string_view raw;          // exactly as written
  bool isTag = false;
  bool closing = false;
  TagKind kind = TagKind::Color;
  Color color;                   // for an opening colour tag
  bool paired = false;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is required: std::tolower is undefined for negative values other
  // than EOF, which bytes above 127 can have where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Recognises `<…>` at the start of `s` as a tag; returns false if it is not mark-up we know.
bool ReadTag(std::string_view s, Token& t) {
  size_t end = s.find('>');
  if (end == std::string_view::npos) return false;
  std::string_view inner = s.substr(1, end - 1);
  // A second '<' before the '>' makes this one plain text; Tokenise then moves on by one character
  // and can still find the tag that starts at the second.
  if (inner.find('<') != std::string_view::npos) return false;
  t.raw = s.substr(0, end + 1);
  t.isTag = true;
  std::string body = Lower(inner);
  if (body == "/color") { t.closing = true; t.kind = TagKind::Color; return true; }
  if (body == "b" || body == "/b") { t.closing = body[0] == '/'; t.kind = TagKind::Bold; return true; }
  if (body == "i" || body == "/i") { t.closing = body[0] == '/'; t.kind = TagKind::Italic; return true; }
  if (body.rfind("color=", 0) == 0) {
    std::string_view value = inner.substr(6);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    auto c = ParseMarkupColor(value);
    if (!c) return false;
    t.kind = TagKind::Color;
    t.color = *c;
    return true;
  }
  return false;
}

std::vector<Token> Tokenise(std::string_view s) {
  std::vector<Token> tokens;
  size_t textStart = 0;
  for (size_t i = 0; i < s.size();) {
    Token tag;
    if (s[i] == '<' && ReadTag(s.substr(i), tag)) {
      // Flushes the text since the last tag as one token; the check keeps empty tokens out when
      // two tags touch.
      if (i > textStart) tokens.push_back({s.substr(textStart, i - textStart)});
      i += tag.raw.size();
      tokens.push_back(tag);
      textStart = i;
    } else {
      ++i;
    }
  }
  if (textStart < s.size()) tokens.push_back({s.substr(textStart)});
  return tokens;
}

void PairTags(std::vector<Token>& tokens) {
  std::array<std::vector<size_t>, 3> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (!t.isTag) continue;
    // One stack per kind lets kinds overlap: in the order b, i, /b, /i both pairs match. In b, b,
    // /b the second opening tag pairs and the first stays unpaired, so it is shown as text.
    auto& stack = open[static_cast<size_t>(t.kind)];
    if (!t.closing) {
      stack.push_back(i);
    } else if (!stack.empty()) {
      tokens[stack.back()].paired = true;
      t.paired = true;
      stack.pop_back();
    }
  }
}

}  // namespace

std::optional<Color> ParseMarkupColor(std::string_view value) {
  if (!value.empty() && value[0] == '#') {
    std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha stays 1 unless eight digits are given. For #ff8000 the second pair of digits gives 8 *
    // 16 + 0 = 128, so green is 128 / 255, about 0.5.
    std::array<float, 4> ch{0, 0, 0, 1};
    for (size_t k = 0; k < hex.size() / 2; ++k) {
      int hi = HexDigit(hex[2 * k]), lo = HexDigit(hex[2 * k + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
  }
  struct Named { const char* name; unsigned rgb; };
  // Names must be in lower case here, because the value is lower-cased before the exact
  // comparison.
  static constexpr Named kNames[] = {
      {"aqua", 0x00ffff},    {"black", 0x000000},   {"blue", 0x0000ff},      {"brown", 0xa52a2a},
      {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},  {"green", 0x008000},
      {"grey", 0x808080},    {"gray", 0x808080},    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
      {"magenta", 0xff00ff}, {"maroon", 0x800000},  {"navy", 0x000080},      {"olive", 0x808000},
      {"orange", 0xffa500},  {"purple", 0x800080},  {"red", 0xff0000},       {"silver", 0xc0c0c0},
      {"teal", 0x008080},    {"white", 0xffffff},   {"yellow", 0xffff00},
  };
  std::string name = Lower(value);
  for (const Named& n : kNames)
    if (name == n.name)
      return Color{static_cast<float>((n.rgb >> 16) & 0xff) / 255.0f, static_cast<float>((n.rgb >> 8) & 0xff) / 255.0f,
                   static_cast<float>(n.rgb & 0xff) / 255.0f, 1.0f};
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view markup) {
  std::vector<Token> tokens = Tokenise(markup);
  PairTags(tokens);
  std::vector<TextRun> runs;
  std::vector<Color> colors;
  int bold = 0, italic = 0;
  auto append = [&](std::string_view text) {
    if (text.empty()) return;
    TextRun style;
    if (!colors.empty()) style.color = colors.back();
    style.bold = bold > 0;
    style.italic = italic > 0;
    // Merges text of equal style, as around a stray closing tag: a, /b, c arrive as three tokens
    // in one style and make one run.
    if (!runs.empty() && runs.back().color == style.color && runs.back().bold == style.bold &&
        runs.back().italic == style.italic) {
      runs.back().text += text;
      return;
    }
    style.text = std::string(text);
    runs.push_back(std::move(style));
  };
  for (const Token& t : tokens) {
    if (!t.isTag || !t.paired) {
      append(t.raw);
      continue;
    }
    // Bold and italic are counters, not flags, so that nested tags of one kind work: after two
    // opening b tags and one closing, bold is 1 and the text is still bold.
    int delta = t.closing ? -1 : 1;
    switch (t.kind) {
      case TagKind::Color:
        // The stack cannot be empty at pop_back: only paired tags get here, and PairTags matches a
        // closing tag only with an earlier opening one.
        if (t.closing) colors.pop_back(); else colors.push_back(t.color);
        break;
      case TagKind::Bold: bold += delta; break;
      case TagKind::Italic: italic += delta; break;
    }
  }
  return runs;
}

std::string StripRichText(std::string_view markup) {
  std::string out;
  // Joins the runs of the full parser, so the result keeps the same unpaired tags that
  // ParseRichText leaves in the text.
  for (const TextRun& r : ParseRichText(markup)) out += r.text;
  return out;
}

}  // namespace engine
