// Command-line options of the game executable shared by the window and the headless driver (UsageText
// lists them, one line each): --headless, --data-dir, --levels-dir, --assets-dir, --ads, --seed, --frame-dt,
// --path-mode, --script, --help and --version. Parsing never exits the process; a bad option comes back
// as a message for the caller to print.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct HeadlessOptions {
  bool headless = false;
  bool help = false;
  bool version = false;
  std::string dataDir;
  std::string levelsDir;
  std::string assetsDir;           // empty: found beside the program (core/AssetPaths.h)
  std::optional<std::string> ads;  // "always", "never" or "random"; empty: MORVATH_ADS, else random
  std::optional<uint32_t> seed;
  double frameDt = 1.0 / 60.0;
  // How the board's path requests are searched: "workers" (threads, as the desktop game plays),
  // "deterministic" (on the main thread at the next upkeep; the default) or "immediate" (inside the
  // request). The game plays the same in all three.
  std::optional<std::string> pathMode;
  std::string script = "-";  // "-" reads standard input
};

struct OptionsResult {
  HeadlessOptions options;
  std::string error;  // empty when the options were good
};

OptionsResult ParseOptions(const std::vector<std::string>& args);
// Checks the folders and files the options name, before anything runs: --levels-dir must name a
// folder, --assets-dir one that holds the game's assets, and --script (unless "-") something that can
// be read as a file. Answers the reason, or empty.
std::string CheckOptionPaths(const HeadlessOptions& options);
// The usage lines and one line per shared option; the window's own options follow it where the build
// has a window (DesktopUsageText).
std::string UsageText();
// "morvath 0.1.0": the program and the project's version.
std::string VersionText();

// How any text from outside (an argument, a script word, a path) is shown in a message: in double
// quotes, control bytes escaped (\x0a, \x1b, …) so that a message is always one line that cannot steer a
// terminal, and cut after kShownLength characters ("..."), so that a 100 kB argument is not quoted
// whole.
inline constexpr size_t kShownLength = 80;
std::string ShownText(std::string_view text);

}  // namespace game
