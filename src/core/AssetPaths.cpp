/*
 * Derives the asset, docs and level folders from one compiled-in path; only the level folder can
 * be redirected, through a process-wide override.
 */
#include "core/AssetPaths.h"

#ifndef MORVATH_ASSETS_DIR
#define MORVATH_ASSETS_DIR "assets"
#endif

namespace game {
namespace {
std::filesystem::path& LevelsOverride() {
  static std::filesystem::path path;
  return path;
}
}  // namespace

std::filesystem::path AssetPaths::AssetsDirectory() { return MORVATH_ASSETS_DIR; }

// A trailing slash in the configured path would make parent_path() return the assets folder
// itself.
std::filesystem::path AssetPaths::DocsDirectory() { return AssetsDirectory().parent_path() / "docs"; }

std::filesystem::path AssetPaths::LevelsDirectory() {
  return LevelsOverride().empty() ? AssetsDirectory() / "levels" : LevelsOverride();
}

void AssetPaths::SetLevelsDirectory(std::filesystem::path directory) { LevelsOverride() = std::move(directory); }

}  // namespace game
