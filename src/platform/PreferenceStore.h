// The preference store: 32-bit integers under text keys that survive restarts of the game.
//
// PreferenceStore keeps the whole map in memory and writes it through to a backend on every change, so
// there is no flush to forget. The default backend is a file holding one small JSON object,
//   {
//     "LevelsUnlocked": 3,
//     "MusicStatus": 1
//   }
// read by nlohmann-json's SAX parser with a strict handler of ours (no key twice, integers only, faults
// named by line and column) and written by nlohmann's writer (keys sorted, one per line). Writes are
// crash-safe: the text goes to a new temporary file "<file>.tmp-XXXXXX" in the same folder, which is
// flushed and fsync'ed, renamed over the old file, and then the folder is fsync'ed; a process killed at any moment leaves either the old or the new file, never a torn one. A file that
// cannot be read or is not exactly such an object of integers is moved aside to
// "<file>.corrupt-YYYYMMDD-HHMMSS" (with "-2", "-3", ... if that name is taken), an error line naming
// both is logged, and the store starts empty so every default applies. A failed write is logged and the
// value stays in memory for the rest of the run; nothing here throws or aborts. A missing folder is
// created on the first save.
// MemoryPreferenceBackend keeps the data in a map that outlives the store (tests reopen from it; a run
// with no data directory uses it); the browser build's storage is one more IPreferenceBackend.
// Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using PreferenceMap = std::map<std::string, int, std::less<>>;

// Parses the file text with nlohmann-json, strictly: exactly one JSON object whose values are integers
// in the 32-bit range (no fraction, no exponent), no key twice, nothing but white space around it and no
// NUL byte anywhere. A key whose bytes are not UTF-8 text is not one of ours: it is left out of the
// answer and, if `ignoredKeys` is given, named there by its line and column, and the rest is kept. On
// failure answers nullopt and, if `error` is given, what is wrong "at line L, column C" (columns count
// bytes from 1).
std::optional<PreferenceMap> ParsePreferenceText(std::string_view text, std::string* error = nullptr,
                                                 std::vector<std::string>* ignoredKeys = nullptr);
// Writes the map in the format above, sorted by key, one a line; ParsePreferenceText gives back the same
// map for any UTF-8 keys.
std::string FormatPreferenceText(const PreferenceMap& values);

class IPreferenceBackend {
 public:
  virtual ~IPreferenceBackend() = default;
  // Reads the whole store. A backend that finds its data damaged deals with it itself (keeps a copy,
  // logs) and answers what it could keep, usually nothing.
  virtual PreferenceMap Load() = 0;
  // Replaces the stored data with `values`. On failure logs why and answers false.
  virtual bool Save(const PreferenceMap& values) = 0;
};

// The file backend described above.
class FilePreferenceBackend final : public IPreferenceBackend {
 public:
  // Files larger than this are not preferences of ours; they count as corrupt.
  static constexpr std::size_t kMaximumFileSize = 1 << 20;

  explicit FilePreferenceBackend(std::filesystem::path file);

  PreferenceMap Load() override;
  bool Save(const PreferenceMap& values) override;

  const std::filesystem::path& File() const { return file_; }
  // Where the last Load moved a corrupt file; empty when it did not.
  const std::filesystem::path& CorruptCopy() const { return corruptCopy_; }

 private:
  void RemoveStaleTemporaryFiles() const;
  void SetAside(const std::string& reason);

  std::filesystem::path file_;
  std::filesystem::path corruptCopy_;
  // Set when a corrupt file could not be moved aside: saving would overwrite the only copy.
  bool savingBlocked_ = false;
};

// Keeps the "stored" data in memory. Backends sharing one `storage` see each other's saves, which is how a
// test restarts the game without a file. SetFailing makes every Save fail (logged), as a full disk would.
class MemoryPreferenceBackend final : public IPreferenceBackend {
 public:
  explicit MemoryPreferenceBackend(std::shared_ptr<PreferenceMap> storage = nullptr);

  PreferenceMap Load() override;
  bool Save(const PreferenceMap& values) override;

  void SetFailing(bool failing) { failing_ = failing; }
  const std::shared_ptr<PreferenceMap>& Storage() const { return storage_; }

 private:
  std::shared_ptr<PreferenceMap> storage_;
  bool failing_ = false;
};

class PreferenceStore {
 public:
  // The file's name inside the data directory.
  static constexpr std::string_view kFileName = "preferences.json";

  // The store the game uses; in memory until the front end opens a file.
  static PreferenceStore& Instance();

  PreferenceStore() = default;  // an empty store in memory
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Uses the file backend on `file` and loads it (see above for a corrupt file).
  void Open(std::filesystem::path file);
  // A fresh MemoryPreferenceBackend: starts empty; values then live only for the run.
  void OpenInMemory();
  // Uses `backend` and loads from it; null is the same as OpenInMemory.
  void SetBackend(std::unique_ptr<IPreferenceBackend> backend);

  int GetInt(std::string_view key, int defaultValue) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  const PreferenceMap& Values() const { return values_; }
  // False when the most recent write-through failed (the values are still held in memory).
  bool LastSaveSucceeded() const { return lastSaveSucceeded_; }

 private:
  void WriteThrough();

  PreferenceMap values_;
  std::unique_ptr<IPreferenceBackend> backend_;
  bool lastSaveSucceeded_ = true;
};

}  // namespace engine
