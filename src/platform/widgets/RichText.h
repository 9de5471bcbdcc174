// Rich text: the `<color=…>` mark-up of interface texts, parsed into styled runs.
//
// Supported tags: `<color=#RRGGBB>`, `<color=#RRGGBBAA>`, `<color=name>` (the usual web colour names,
// case-insensitive, value optionally in quotes) closed by `</color>`, and `<b>` / `<i>` closed by
// `</b>` / `</i>`. Tags nest. The parser pairs every opening tag with the nearest later closing tag of the
// same kind; anything that does not pair up — an unclosed opening tag, a stray closing tag, an unknown
// colour, an unknown tag — is not mark-up and is shown literally, exactly as written. Parsing never fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace engine {

struct TextRun {
  std::string text;
  std::optional<Color> color;  // empty: the Text's own colour
  bool bold = false;
  bool italic = false;
  bool operator==(const TextRun&) const = default;
};

// Splits `markup` into runs of uniform style; adjacent runs always differ in style. Empty text gives no runs.
std::vector<TextRun> ParseRichText(std::string_view markup);
// The text as shown: valid mark-up removed, malformed mark-up kept.
std::string StripRichText(std::string_view markup);
// A colour value as written in mark-up: "#RRGGBB", "#RRGGBBAA" or a colour name. Empty if not one.
std::optional<Color> ParseMarkupColor(std::string_view value);

}  // namespace engine
