// [SECTION] localStorage access   [SECTION] preferences   [SECTION] file mirror
#include "frontends/web/WebStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <iterator>
#include <optional>

#include "platform/Log.h"
#include "platform/PlainText.h"

// [SECTION] localStorage access

// Answers a malloc'ed copy of the item, or null when it is absent or storage cannot be read.
EM_JS(char*, morvath_storage_get, (const char* key), {
  try {
    var value = window.localStorage.getItem(UTF8ToString(key));
    return value === null ? 0 : allocateUTF8(value);
  } catch (e) {
    return 0;
  }
});

// Answers 1 when stored; otherwise logs the browser's reason and answers 0 when the storage is full, 2
// when the page may not use it at all (switched off, or no localStorage). (JavaScript inside: clang-format
// would split its === apart.)
// clang-format off
EM_JS(int, morvath_storage_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    console.error("localStorage refused " + UTF8ToString(key) + ": " + e);
    var full = e && (e.name === "QuotaExceededError" || e.name === "NS_ERROR_DOM_QUOTA_REACHED" || e.code === 22);
    return full ? 0 : 2;
  }
});
// clang-format on

EM_JS(void, morvath_storage_listen, (const char* key), {
  var watched = UTF8ToString(key);
  window.addEventListener("storage", function(event) {
    if (event.key === watched || event.key === null) Module["_morvath_storage_changed"]();
  });
});

namespace game {
namespace {

bool& OtherTabWrote() {
  static bool value = false;
  return value;
}

enum class StoreOutcome { stored, full, refused };

std::optional<std::string> GetItem(const std::string& key) {
  char* raw = morvath_storage_get(key.c_str());
  if (!raw) return std::nullopt;
  std::string value(raw);
  std::free(raw);
  return value;
}

StoreOutcome StoreItem(const std::string& key, const std::string& value) {
  switch (morvath_storage_set(key.c_str(), value.c_str())) {
    case 1: return StoreOutcome::stored;
    case 0: return StoreOutcome::full;
    default: return StoreOutcome::refused;
  }
}

bool SetItem(const std::string& key, const std::string& value) { return StoreItem(key, value) == StoreOutcome::stored; }

// The stored preferences; a damaged item is copied aside (once) and reads as empty.
engine::PreferenceMap ReadStored() {
  const std::optional<std::string> text = GetItem(WebPreferenceBackend::kItem);
  if (!text) return {};
  std::string error;
  if (std::optional<engine::PreferenceMap> values = engine::ParsePreferenceText(*text, &error)) return *values;
  const std::string aside = std::string(WebPreferenceBackend::kItem) + ".corrupt-" +
                            std::to_string(static_cast<long long>(emscripten_get_now() + EM_ASM_DOUBLE({ return performance["timeOrigin"]; })));
  if (SetItem(aside, *text)) {
    engine::Log::Error(std::string("The stored preferences (") + WebPreferenceBackend::kItem + ") cannot be read (" + error +
                       "); they are kept as " + aside + " and the defaults apply");
  } else {
    engine::Log::Error(std::string("The stored preferences (") + WebPreferenceBackend::kItem + ") cannot be read (" + error +
                       ") and could not be copied aside; the defaults apply");
  }
  return {};
}

}  // namespace

}  // namespace game

// Called from the `storage` listener when another tab changed the preferences.
// Taken in at once: a tab in the background gets no animation frames, yet must not write stale values.
extern "C" EMSCRIPTEN_KEEPALIVE void morvath_storage_changed() {
  game::OtherTabWrote() = true;
  game::WebPreferenceBackend::Sync();
}

namespace game {

// [SECTION] preferences

engine::PreferenceMap WebPreferenceBackend::Load() { return ReadStored(); }

engine::PreferenceSaveResult WebPreferenceBackend::Save(const Update& update) {
  // localStorage has no lock between tabs; a write another tab makes in between reaches this tab as a
  // `storage` event, whose merge (Sync) writes back whatever this tab holds that it lacks.
  const StoreOutcome outcome = StoreItem(kItem, engine::FormatPreferenceText(update(ReadStored())));
  if (outcome == StoreOutcome::stored) return {};
  engine::Log::Error(std::string("Could not store the preferences in the browser (") + kItem +
                     "); they are kept for this visit only");
  return {false, outcome == StoreOutcome::full ? "the browser's storage for this site is full"
                                               : "this browser does not let the page keep anything"};
}

void WebPreferenceBackend::ListenToOtherTabs() { morvath_storage_listen(kItem); }

void WebPreferenceBackend::Sync() {
  if (!OtherTabWrote()) return;
  OtherTabWrote() = false;
  // The same merge as a save: nothing either tab earned or set last is undone.
  engine::PreferenceStore::Instance().Refresh();
}

// [SECTION] file mirror

namespace {

std::string ItemFor(const std::filesystem::path& file) { return "morvaths-maze/" + file.filename().string(); }

std::optional<std::string> ReadFile(const std::filesystem::path& file) { return engine::ReadWholeFile(file); }

}  // namespace

void FileMirror::Restore() {
  for (const std::filesystem::path& file : files_) {
    const std::optional<std::string> text = GetItem(ItemFor(file));
    if (!text) continue;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    engine::WriteWholeFile(file, *text);
    last_[file] = *text;
  }
}

void FileMirror::Store() {
  for (const std::filesystem::path& file : files_) {
    const std::optional<std::string> text = ReadFile(file);
    if (!text) continue;
    auto it = last_.find(file);
    if (it != last_.end() && it->second == *text) continue;
    if (SetItem(ItemFor(file), *text)) last_[file] = *text;
  }
}

}  // namespace game
