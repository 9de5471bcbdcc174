// Text: caches the parsed runs of its string.
#include "platform/widgets/Text.h"

namespace engine {

void Text::SetText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  runsValid_ = false;
}

const std::vector<TextRun>& Text::Runs() const {
  // richText is a public field that can change without a call, so the mode the runs were built for
  // is kept in runsRich_ and compared here; otherwise switching it would return stale runs.
  if (!runsValid_ || runsRich_ != richText) {
    if (richText) {
      runs_ = ParseRichText(text_);
    } else {
      runs_.clear();
      if (!text_.empty()) runs_.push_back(TextRun{text_});
    }
    runsValid_ = true;
    runsRich_ = richText;
  }
  return runs_;
}

std::string Text::PlainText() const {
  std::string out;
  for (const TextRun& r : Runs()) out += r.text;
  return out;
}

}  // namespace engine
