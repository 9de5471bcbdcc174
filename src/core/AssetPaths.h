// Where the game's assets are read from. The shipped assets sit in the source tree's assets/ folder
// (the build records its path); the headless driver's --levels-dir points level loading elsewhere.
#pragma once

#include <filesystem>

namespace game {

class AssetPaths {
 public:
  static std::filesystem::path AssetsDirectory();
  // The game's own pages (the privacy policy), shipped next to the assets folder.
  static std::filesystem::path DocsDirectory();
  // The folder holding the level files; the shipped one unless overridden.
  static std::filesystem::path LevelsDirectory();
  // An empty path restores the shipped folder.
  static void SetLevelsDirectory(std::filesystem::path directory);
};

}  // namespace game
