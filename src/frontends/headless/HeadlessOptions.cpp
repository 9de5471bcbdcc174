/*
 * Turns the argument words into option values and builds the texts the program prints about them.
 * ParseOptions walks the words once, left to right, and stops at the first fault, handing numbers
 * to two strict parsers that must use up the whole word. It judges the words alone;
 * CheckOptionPaths is a separate step that asks the file system about the paths they name. Both
 * quote the user's text through ShownText.
 */
#include "frontends/headless/HeadlessOptions.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/AssetPaths.h"
#include "platform/FromChars.h"

namespace game {
namespace {

// Reads into a wider type first, so that 4294967296 parses and is then refused by the range test
// instead of wrapping to 0. "12x" fails because parsing ends before the x, and "-1" because
// from_chars takes no minus sign for an unsigned type. On failure out keeps its value.
bool ParseSeed(const std::string& text, uint32_t& out) {
  unsigned long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value > UINT32_MAX) return false;
  out = static_cast<uint32_t>(value);
  return true;
}

// The finite test matters to the caller: a NaN would pass its dt <= 0 || dt > 1 check, since both
// comparisons are false.
bool ParseSeconds(const std::string& text, double& out) {
  auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

std::string ShownText(std::string_view text) {
  std::string out = "\"";
  size_t shown = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Count characters, not bytes: continuation bytes of UTF-8 add to the character before them.
    if ((c & 0xc0) != 0x80 && shown++ == kShownLength) {
      // Reached at the start of character 81, so a text of exactly 80 is shown whole and the cut
      // never splits a UTF-8 character.
      out += "...";
      break;
    }
    // Byte 0x1b becomes \x1b: the high four bits pick the 1, the low four the b. Bytes from 0x80
    // up pass unchanged, which keeps UTF-8 letters readable.
    if (c < 0x20 || c == 0x7f) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string UsageText() {
  return "usage: morvath [OPTION...]             the game in a window (where this build has one)\n"
         "       morvath --headless [OPTION...]  the game played by a script of driver commands (README.md)\n"
         "options:\n"
         "  --headless             play the script without a window, printing the game's state as JSON lines\n"
         "  --data-dir DIR         keep the preferences in DIR (default: ~/.local/share/morvaths-maze)\n"
         "  --levels-dir DIR       read the level files from DIR instead of the shipped ones\n"
         "  --assets-dir DIR       read the game's assets from DIR (default: beside the program or its prefix)\n"
         "  --seed N               seed every random choice with N (the driver's default: 1)\n"
         "  --frame-dt SECONDS     each scripted frame lasts SECONDS of real time (default 1/60)\n"
         "  --ads MODE             the simulated adverts fill: always, never or random (default: random)\n"
         "  --path-mode MODE       path requests are searched: workers, deterministic (default), immediate\n"
         "  --script FILE|-        the driver's commands, one a line, from FILE or standard input (default)\n"
         "  --help, -h             print this list and exit\n"
         "  --version              print the program's version and exit\n";
}

std::string VersionText() {
#ifndef MORVATH_VERSION
// Lets a build that defines no version still compile.
#define MORVATH_VERSION "unknown"
#endif
  return std::string("morvath ") + MORVATH_VERSION + "\n";
}

OptionsResult ParseOptions(const std::vector<std::string>& args) {
  OptionsResult r;
  HeadlessOptions& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the word after the option and moves i onto it, so the loop does not read it again as
    // an option. Only a leading "--" counts as an option word: a lone "-" still reaches --script,
    // and "-1" reaches --seed, which refuses it.
    auto value = [&](std::string& out) {
      // An option word in the value's place means the value was left out.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
      // The comma expression sets the error, then returns r. An empty string is also the field's
      // default, so an explicit "" would look like an option never given.
      if (o.dataDir.empty()) return r.error = "--data-dir needs a non-empty folder", r;
    } else if (a == "--levels-dir") {
      if (!value(o.levelsDir)) return r;
      if (o.levelsDir.empty()) return r.error = "--levels-dir needs a non-empty folder", r;
    } else if (a == "--assets-dir") {
      if (!value(o.assetsDir)) return r;
      if (o.assetsDir.empty()) return r.error = "--assets-dir needs a non-empty folder", r;
    } else if (a == "--ads") {
      if (!value(v)) return r;
      if (v != "always" && v != "never" && v != "random")
        return r.error = "--ads takes always, never or random, not " + ShownText(v), r;
      o.ads = v;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      uint32_t seed = 0;
      if (!ParseSeed(v, seed)) return r.error = "--seed takes a whole number from 0 to 4294967295, not " + ShownText(v), r;
      o.seed = seed;
    } else if (a == "--frame-dt") {
      if (!value(v)) return r;
      double dt = 0;
      // Zero is refused and exactly 1 is accepted.
      if (!ParseSeconds(v, dt) || dt <= 0 || dt > 1)
        return r.error = "--frame-dt takes seconds above 0 and at most 1, not " + ShownText(v), r;
      o.frameDt = dt;
    } else if (a == "--path-mode") {
      if (!value(v)) return r;
      if (v != "workers" && v != "deterministic" && v != "immediate")
        return r.error = "--path-mode takes workers, deterministic or immediate, not " + ShownText(v), r;
      o.pathMode = v;
    } else if (a == "--script") {
      if (!value(o.script)) return r;
      if (o.script.empty()) return r.error = "--script needs a file name or -", r;
    } else {
      r.error = "unknown option " + ShownText(a);
      return r;
    }
  }
  return r;
}

// Returns the first reason found, in the order levels, assets, script. Empty folder options are
// skipped as not given.
std::string CheckOptionPaths(const HeadlessOptions& o) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!o.levelsDir.empty()) {
    const fs::file_status st = fs::status(o.levelsDir, ec);
    // A missing path can set ec too, so it is let through here to get the plainer "no such folder"
    // below.
    if (ec && st.type() != fs::file_type::not_found)
      return "--levels-dir " + ShownText(o.levelsDir) + " cannot be read: " + ec.message();
    if (st.type() == fs::file_type::not_found) return "--levels-dir " + ShownText(o.levelsDir) + ": no such folder";
    if (st.type() != fs::file_type::directory) return "--levels-dir " + ShownText(o.levelsDir) + " is not a folder";
  }
  if (!o.assetsDir.empty()) {
    if (std::string reason = AssetPaths::CheckAssetsDirectory(o.assetsDir); !reason.empty()) return "--assets-dir " + reason;
  }
  if (o.script != "-") {
    const fs::file_status st = fs::status(o.script, ec);
    // Opening a folder for reading can succeed on some systems, so the open test in RunHeadless
    // might not catch it. Other kinds, such as a named pipe, are let through.
    if (st.type() == fs::file_type::directory) return "--script " + ShownText(o.script) + " is a folder, not a script file";
    // A missing or unreadable script is reported when it is opened.
  }
  return {};
}

}  // namespace game
