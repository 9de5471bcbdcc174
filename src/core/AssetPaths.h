// Where the game's assets are read from: the folder holding levels/, fonts/ and scripts/, with the game's
// own pages (docs/, the privacy policy) beside it.
//
// The front end settles the folder at start-up: the one given with --assets-dir, else the first of these
// places, relative to the running executable, that holds the levels:
//   <executable's folder>/assets                        a build tree (the build links assets/ there), or a
//                                                       game unpacked into one folder
//   <executable's folder>/../share/morvaths-maze/assets  installed at a prefix (cmake --install; the path
//                                                       from the bin folder to the data folder as the
//                                                       build's install folders make it)
//   <executable's folder>/../assets                     the build tree's programs in its subfolders (tests,
//                                                       benchmarks, fuzz replays)
// A program that does not settle it (a test, a tool) gets the same search the first time it asks. The
// browser build reads its packed files under /assets. The headless driver's --levels-dir points level
// loading elsewhere.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace game {

class AssetPaths {
 public:
  static std::filesystem::path AssetsDirectory();
  // Uses `directory` from now on (an empty path: the search again).
  static void SetAssetsDirectory(std::filesystem::path directory);
  // The game's own pages (the privacy policy), shipped next to the assets folder.
  static std::filesystem::path DocsDirectory();
  // The folder holding the level files; the shipped one unless overridden.
  static std::filesystem::path LevelsDirectory();
  // An empty path restores the shipped folder.
  static void SetLevelsDirectory(std::filesystem::path directory);

  struct Found {
    std::filesystem::path directory;            // empty when no place holds the assets
    std::vector<std::filesystem::path> looked;  // every place tried, in order
  };
  // The search above, from the executable at `executable` (the running one when empty).
  static Found Locate(const std::filesystem::path& executable = {});
  // Whether `directory` holds the game's assets (a levels folder); answers the reason when not.
  static std::string CheckAssetsDirectory(const std::filesystem::path& directory);
};

}  // namespace game
