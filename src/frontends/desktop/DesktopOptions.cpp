/*
 * Sorts the argument list in one pass: a window option, with its value if it takes one, goes into
 * the options struct, and anything else is kept in its original order for a later parser. The
 * first bad value ends the pass with a message, leaving the list untouched but the options before
 * it already stored. An option given twice keeps its last value.
 */
#include "frontends/desktop/DesktopOptions.h"

#include <charconv>

namespace game {
namespace {

bool ParseLong(const std::string& text, long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character that doesn't fit, so the end check is what refuses
  // "12abc"; empty or overflowing text sets ec.
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string DesktopUsageText() {
  return "window options:\n"
         "  --script FILE          play FILE's driver commands in the window, each frame drawn\n"
         "  --screenshot FILE      then save the last frame as a PNG picture in FILE\n"
         "  --frame-stats          at the end, print CPU time per frame, of the main thread and the whole process\n"
         "  --frames N             close the window after N frames\n"
         "  --all-effects          switch on every particle effect once started (for timing)\n"
         "  --window WxH           open the window W x H screen units large (default 540x960)\n";
}

std::optional<std::string> ExtractDesktopOptions(std::vector<std::string>& args, DesktopOptions& out) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::optional<std::string> {
      // A following argument that starts with "--" counts as a missing value and is not consumed.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return std::nullopt;
      return args[++i];
    };
    if (a == "--screenshot" || a == "--script") {
      auto v = value();
      if (!v || v->empty()) return a + " needs a file name";
      (a == "--screenshot" ? out.screenshot : out.script) = *v;
    } else if (a == "--frame-stats") {
      out.frameStats = true;
    } else if (a == "--all-effects") {
      out.allEffects = true;
    } else if (a == "--frames") {
      auto v = value();
      long n = 0;
      if (!v || !ParseLong(*v, n) || n < 1 || n > 10'000'000) return "--frames takes a whole number from 1 to 10000000";
      out.frames = n;
    } else if (a == "--window") {
      auto v = value();
      // "540x960" splits at index 3 into 540 and 960; a second x stays in the height, which
      // ParseLong then refuses.
      const size_t x = v ? v->find('x') : std::string::npos;
      long w = 0, h = 0;
      if (x == std::string::npos || !ParseLong(v->substr(0, x), w) || !ParseLong(v->substr(x + 1), h) || w < 64 || h < 64 ||
          w > 8192 || h > 8192)
        return "--window takes a size such as 540x960 (64 to 8192 each way)";
      out.width = static_cast<int>(w);
      out.height = static_cast<int>(h);
    } else {
      rest.push_back(a);
    }
  }
  args = std::move(rest);
  return std::nullopt;
}

}  // namespace game
