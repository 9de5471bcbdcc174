// Text: the words an interface object shows, with its colour, size and alignment.
//
// The string may carry colour mark-up (see RichText.h). The renderer draws `Runs()` — each run in its
// own colour or, when it has none, in `color` — scaled by the object's Widget opacity; the headless
// driver reports `PlainText()`. Runs are parsed again only after the text changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/widgets/RichText.h"

namespace engine {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Component {
 public:
  Color color = Color::White();
  int fontSize = 48;  // reference-canvas units
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool richText = true;  // off: mark-up is shown as written
  std::string font = "default";

  Text() = default;
  explicit Text(std::string initial) : text_(std::move(initial)) {}

  const std::string& text() const { return text_; }
  void SetText(std::string value);
  // Styled runs of the text (one unstyled run holding the raw string when richText is off).
  const std::vector<TextRun>& Runs() const;
  // The text as a reader sees it: mark-up removed (malformed mark-up stays, as it is shown).
  std::string PlainText() const;

 private:
  std::string text_;
  mutable std::vector<TextRun> runs_;
  mutable bool runsValid_ = false;
  mutable bool runsRich_ = true;
};

}  // namespace engine
