/*
 * Settles which folders the game reads from and keeps the choice in two process-wide paths, where
 * an empty path means nothing is chosen yet. Outside the browser build, the first request for the
 * assets folder searches around the executable and stores the result. Docs and, unless overridden,
 * levels are derived from the assets folder at each call, so they follow a later change of it.
 */
#include "core/AssetPaths.h"

#include <system_error>

#ifndef MORVATH_INSTALLED_ASSETS
#define MORVATH_INSTALLED_ASSETS "../share/morvaths-maze/assets"
#endif

namespace game {
namespace fs = std::filesystem;

namespace {

fs::path& AssetsOverride() {
  static fs::path path;
  return path;
}

fs::path& LevelsOverride() {
  static fs::path path;
  return path;
}

fs::path RunningExecutable() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

bool HoldsLevels(const fs::path& directory) {
  // With an error code, a folder that cannot be examined counts as holding no levels instead of
  // throwing.
  std::error_code ec;
  return fs::is_directory(directory / "levels", ec);
}

}  // namespace

fs::path AssetPaths::AssetsDirectory() {
#ifdef __EMSCRIPTEN__
  if (AssetsOverride().empty()) return "/assets";  // the browser build's packed files
#endif
  // A search that finds nothing stores an empty path, so the next call searches again.
  if (AssetsOverride().empty()) AssetsOverride() = Locate().directory;
  return AssetsOverride();
}

void AssetPaths::SetAssetsDirectory(fs::path directory) { AssetsOverride() = std::move(directory); }

fs::path AssetPaths::DocsDirectory() { return AssetsDirectory().parent_path() / "docs"; }

fs::path AssetPaths::LevelsDirectory() { return LevelsOverride().empty() ? AssetsDirectory() / "levels" : LevelsOverride(); }

void AssetPaths::SetLevelsDirectory(fs::path directory) { LevelsOverride() = std::move(directory); }

AssetPaths::Found AssetPaths::Locate(const fs::path& executable) {
  Found found;
  const fs::path exe = executable.empty() ? RunningExecutable() : executable;
  if (exe.empty()) return found;
  const fs::path folder = exe.parent_path();
  for (const fs::path& place : {folder / "assets", folder / MORVATH_INSTALLED_ASSETS, folder / ".." / "assets"}) {
    // Purely textual, without touching the disk: from /g/bin the last place, /g/bin/../assets,
    // becomes /g/assets.
    const fs::path tidy = place.lexically_normal();
    found.looked.push_back(tidy);
    if (HoldsLevels(tidy)) {
      found.directory = tidy;
      break;
    }
  }
  return found;
}

std::string AssetPaths::CheckAssetsDirectory(const fs::path& directory) {
  std::error_code ec;
  const fs::file_status st = fs::status(directory, ec);
  // Tested before ec, since a missing path can set ec too and would be reported as unreadable.
  if (st.type() == fs::file_type::not_found) return "\"" + directory.string() + "\": no such folder";
  if (ec) return "\"" + directory.string() + "\" cannot be read: " + ec.message();
  if (st.type() != fs::file_type::directory) return "\"" + directory.string() + "\" is not a folder";
  if (!HoldsLevels(directory)) return "\"" + directory.string() + "\" holds no levels folder: it is not the game's assets";
  return {};
}

}  // namespace game
