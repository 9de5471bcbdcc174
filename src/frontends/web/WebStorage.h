// WebStorage: what the game remembers, kept in the browser's localStorage.
//
// The preferences are one localStorage item, "morvaths-maze/preferences.json", holding the same JSON
// text as the desktop file. localStorage writes are synchronous and each replaces the whole item, so a
// change is either stored whole or not at all, even when the tab closes right after it (IndexedDB,
// being asynchronous, could not promise that). Each write is the store's merge of its values with what is
// stored (platform/PreferenceMerge.h, the same rule as the desktop's), so a tab that has not yet heard of
// another tab's unlock cannot write it back down, and a switch turned off stays off; when another tab
// writes, the browser's `storage` event merges the stored values into this tab's store at once (Sync,
// PreferenceStore::Refresh; a hidden tab gets no frames to wait for). An item that does not parse is
// copied aside to "morvaths-maze/preferences.json.corrupt-<ms since 1970>" with an error in the log, and
// the defaults apply; nothing is thrown away. A write the browser refuses (storage full or switched off)
// is logged, the game says so on screen, and the values live on in memory for the visit.
//
// The other small files of the data directory (the scheduled reminders, the analytics log) live in the
// in-memory file system while the page runs; FileMirror copies each to a localStorage item of its name
// whenever it changes and puts it back before the game starts, so reminders scheduled when the tab was
// hidden are still known at the next visit.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/PreferenceStore.h"

namespace game {

class WebPreferenceBackend final : public engine::IPreferenceBackend {
 public:
  static constexpr const char* kItem = "morvaths-maze/preferences.json";

  engine::PreferenceMap Load() override;
  engine::PreferenceSaveResult Save(const Update& update) override;

  // Called once: listens for other tabs' writes.
  static void ListenToOtherTabs();
  // Takes in what another tab stored (PreferenceStore::Refresh), once per `storage` event; also called
  // once per frame, when it costs nothing unless an event was missed.
  static void Sync();
};

class FileMirror {
 public:
  // Files (paths in the page's file system) to keep in localStorage items of their file name.
  explicit FileMirror(std::vector<std::filesystem::path> files) : files_(std::move(files)) {}
  // Writes each stored item back to its file (before the game opens them).
  void Restore();
  // Stores each file whose contents changed since the last look.
  void Store();

 private:
  std::vector<std::filesystem::path> files_;
  std::map<std::filesystem::path, std::string> last_;
};

}  // namespace game
