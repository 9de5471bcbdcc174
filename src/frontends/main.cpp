// The game executable. With --headless it runs the headless front end (frontends/headless/HeadlessMain.h);
// otherwise the desktop front end, when this build has one. Both are built on the front-end contract
// (frontends/FrontEnd.h); this file only reads the options and finds the assets.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "core/AssetPaths.h"
#include "frontends/headless/HeadlessMain.h"
#include "frontends/headless/HeadlessOptions.h"
#include "scenes/Boot.h"

#ifdef MORVATH_HAVE_DESKTOP
#include "frontends/desktop/DesktopMain.h"
#endif

namespace {

game::BootOptions BootOptionsFrom(const game::HeadlessOptions& o) {
  game::BootOptions b;
  b.dataDirectory = o.dataDir;
  b.levelsDirectory = o.levelsDir;
  b.seed = o.seed;
  return b;
}

// Every option this build knows, one line each.
std::string FullUsage() {
#ifdef MORVATH_HAVE_DESKTOP
  return game::UsageText() + game::DesktopUsageText();
#else
  return game::UsageText();
#endif
}

// The assets folder: --assets-dir, or the first of the places beside the program that holds it. Answers a
// message when there is none.
std::string SettleAssets(const game::HeadlessOptions& options) {
  if (!options.assetsDir.empty()) {
    game::AssetPaths::SetAssetsDirectory(options.assetsDir);
    return {};
  }
#ifdef __EMSCRIPTEN__
  return {};  // the browser build's driver reads its packed files under /assets
#else
  const game::AssetPaths::Found found = game::AssetPaths::Locate();
  if (found.directory.empty()) {
    std::string places;
    for (const auto& p : found.looked) places += (places.empty() ? "" : ", ") + p.string();
    return "cannot find the game's assets (a folder with levels/ in it); looked in " +
           (places.empty() ? std::string("no place (the program cannot tell where it is)") : places) +
           "; give --assets-dir DIR";
  }
  game::AssetPaths::SetAssetsDirectory(found.directory);
  return {};
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Asked by ./play: answers 0 when this build can open a window.
  if (args.size() == 1 && args[0] == "--has-desktop") {
#ifdef MORVATH_HAVE_DESKTOP
    return 0;
#else
    return 1;
#endif
  }
#ifdef MORVATH_HAVE_DESKTOP
  // The window's own options (--screenshot, --script, --frame-stats, ...) come out first when not headless.
  game::DesktopOptions desktop;
  if (std::find(args.begin(), args.end(), "--headless") == args.end())
    if (auto error = game::ExtractDesktopOptions(args, desktop)) {
      std::cerr << "morvath: " << *error << "\n" << FullUsage();
      return 2;
    }
#endif
  game::OptionsResult parsed = game::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "morvath: " << parsed.error << "\n" << FullUsage();
    return 2;
  }
  if (parsed.options.help) {
    std::cout << FullUsage();
    return 0;
  }
  if (parsed.options.version) {
    std::cout << game::VersionText();
    return 0;
  }
  if (std::string error = game::CheckOptionPaths(parsed.options); !error.empty()) {
    std::cerr << "morvath: " << error << "\n";
    return 2;
  }
  if (std::string error = SettleAssets(parsed.options); !error.empty()) {
    std::cerr << "morvath: " << error << "\n";
    return 2;
  }
  if (parsed.options.headless) return game::RunHeadless(BootOptionsFrom(parsed.options), parsed.options);
#ifdef MORVATH_HAVE_DESKTOP
  return game::RunDesktop(BootOptionsFrom(parsed.options), parsed.options, desktop);
#else
  std::cerr << "morvath: this build has no desktop front end; run it with --headless\n";
  return 2;
#endif
}
