// The preference store: 32-bit integers under text keys that survive restarts of the game (and, for the
// few keys whose rule says so, a text: PreferenceKind::text).
//
// PreferenceStore keeps the whole map in memory and writes it through to a backend on every change, so
// there is no flush to forget. Every write is a merge (platform/PreferenceMerge.h): the backend reads
// what is stored now, the store merges it with its own values by each key's policy, and the backend
// writes the result — on the desktop all under an advisory lock on the data folder (flock), so two
// copies of the game on one folder never undo each other's progress, and each copy takes in the
// other's along the way. The policies and the range of each key's sound values are the game's
// (SetRules); a value outside its range, read from a file or given to SetInt, becomes the nearest sound
// one, logged once per key and run. A value of the wrong kind (a text where the rule asks for a number,
// or the other way round) or a text longer than its rule allows has no nearest sound one: it is left out,
// logged once, and the key's default applies.
//
// The default backend is a file holding one small JSON object,
//   {
//     "KeptAttempt": "6 63 MM2-80RW-8D17-27GN-W10B-K6QR-Q",
//     "LevelsUnlocked": 3,
//     "MusicStatus": 1
//   }
// read by nlohmann-json's SAX parser with a strict handler of ours (no key twice, integers and strings
// only, faults named by line and column) and written by nlohmann's writer (keys sorted, one per line). Writes are
// crash-safe: the text goes to a new temporary file "<file>.tmp-XXXXXX" in the same folder, which is
// flushed and fsync'ed, renamed over the old file, and then the folder is fsync'ed; a process killed at
// any moment leaves either the old or the new file, never a torn one. The file is opened as a regular
// file only (platform/DataFile.h): a symbolic link, a folder or a named pipe in its place is moved aside
// to "<file>.set-aside-YYYYMMDD-HHMMSS", never followed or waited on. A file that cannot be read or is
// not exactly such an object of integers and strings is moved aside to "<file>.corrupt-YYYYMMDD-HHMMSS" (with "-2",
// "-3", ... if that name is taken); either way an error line names both and the store starts empty so
// every default applies. A file the game may not read (permission denied) is not damaged: it is left
// as it is, and nothing is saved over it for the run. A failed write is logged and the value stays in
// memory for the rest of the run (the store remembers why, in words for the player: SaveProblem);
// nothing here throws or aborts. A missing folder is created on the first save.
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

#include "platform/PreferenceMerge.h"

namespace engine {

// Parses the file text with nlohmann-json, strictly: exactly one JSON object whose values are integers
// in the 32-bit range (no fraction, no exponent) or strings, no key twice, nothing but white space around
// it and no NUL byte anywhere. A key whose bytes, or whose string's bytes, are not UTF-8 text is not one
// of ours: it is left out of the answer and, if `ignoredKeys` is given, named there by its line and
// column, and the rest is kept. (Which keys hold texts is the rules' business, not the format's.) On
// failure answers nullopt and, if `error` is given, what is wrong "at line L, column C" (columns count
// bytes from 1).
std::optional<PreferenceMap> ParsePreferenceText(std::string_view text, std::string* error = nullptr,
                                                 std::vector<std::string>* ignoredKeys = nullptr);
// Writes the map in the format above, sorted by key, one a line; ParsePreferenceText gives back the same
// map for any UTF-8 keys.
std::string FormatPreferenceText(const PreferenceMap& values);

// How a save went. `problem` says why it failed in words for the player ("the disk is full").
struct PreferenceSaveResult {
  bool ok = true;
  std::string problem;
};

class IPreferenceBackend {
 public:
  // Makes the stored copy from the stored one (what the store merges: MergePreferences).
  using Update = std::function<PreferenceMap(const PreferenceMap& stored)>;

  virtual ~IPreferenceBackend() = default;
  // Reads the whole store. A backend that finds its data damaged deals with it itself (keeps a copy,
  // logs) and answers what it could keep, usually nothing.
  virtual PreferenceMap Load() = 0;
  // Reads what is stored now, hands it to `update` and stores what that answers, keeping other writers
  // out in between where the backend can (the file backend's folder lock). On failure logs why and
  // answers it.
  virtual PreferenceSaveResult Save(const Update& update) = 0;
};

// The file backend described above.
class FilePreferenceBackend final : public IPreferenceBackend {
 public:
  // Files larger than this are not preferences of ours; they count as corrupt.
  static constexpr std::size_t kMaximumFileSize = 1 << 20;

  explicit FilePreferenceBackend(std::filesystem::path file);

  PreferenceMap Load() override;
  PreferenceSaveResult Save(const Update& update) override;

  const std::filesystem::path& File() const { return file_; }
  // Where the last read moved a corrupt file or what stood in its place; empty when it did not.
  const std::filesystem::path& CorruptCopy() const { return corruptCopy_; }

 private:
  // Reads the file as it is now (the caller holds the folder's lock where it can).
  PreferenceMap ReadStored();
  void RemoveStaleTemporaryFiles() const;
  void SetAside(const std::string& reason);

  std::filesystem::path file_;
  std::filesystem::path corruptCopy_;
  // Set when the file must not be saved over this run; why, in the log's words and the player's.
  bool savingBlocked_ = false;
  std::string blockedReason_;
  std::string blockedProblem_;
  bool blockedLogged_ = false;
};

// Keeps the "stored" data in memory. Backends sharing one `storage` see each other's saves, which is how a
// test restarts the game without a file. SetFailing makes every Save fail (logged once) with `problem`, as
// a full disk would; start-up uses it when there is no data folder to save into.
class MemoryPreferenceBackend final : public IPreferenceBackend {
 public:
  explicit MemoryPreferenceBackend(std::shared_ptr<PreferenceMap> storage = nullptr);

  PreferenceMap Load() override;
  PreferenceSaveResult Save(const Update& update) override;

  void SetFailing(bool failing, std::string problem = "the storage is full") {
    failing_ = failing;
    failureLogged_ = false;
    problem_ = std::move(problem);
  }
  const std::shared_ptr<PreferenceMap>& Storage() const { return storage_; }

 private:
  std::shared_ptr<PreferenceMap> storage_;
  bool failing_ = false;
  bool failureLogged_ = false;
  std::string problem_;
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

  // The game's policies and ranges (kept across backends). Without them every key is one with no
  // policy: a save keeps what this copy set and the stored value of everything else.
  void SetRules(PreferenceRules rules);
  std::optional<PreferenceRule> RuleOf(std::string_view key) const { return RuleFor(rules_, key); }

  // Uses the file backend on `file` and loads it (see above for a corrupt file).
  void Open(std::filesystem::path file);
  // A fresh MemoryPreferenceBackend: starts empty; values then live only for the run.
  void OpenInMemory();
  // Uses `backend` and loads from it; null is the same as OpenInMemory.
  void SetBackend(std::unique_ptr<IPreferenceBackend> backend);

  // An integer key's value (the default for a missing key, or one that holds a text).
  int GetInt(std::string_view key, int defaultValue) const;
  void SetInt(std::string_view key, int value);
  // A text key's value (the default for a missing key, or one that holds a number). SetText refuses, with
  // an error in the log, a text that is not UTF-8.
  std::string GetText(std::string_view key, std::string_view defaultValue = {}) const;
  void SetText(std::string_view key, std::string text);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  // Empties the store: the one write that is not a merge.
  void DeleteAll();
  // Takes in what another copy stored since (the browser's `storage` event): merged as a save merges,
  // and written back only when this copy holds something the stored copy lacks.
  void Refresh();

  const PreferenceMap& Values() const { return values_; }
  // False when the most recent write-through failed (the values are still held in memory).
  bool LastSaveSucceeded() const { return lastSaveSucceeded_; }
  // Why the most recent failed save failed, in words for the player; empty after a success.
  const std::string& SaveProblem() const { return saveProblem_; }
  // How many times a save has failed after the one before it succeeded (the first failure counts too):
  // a change of this number is a new run of failures, worth telling the player about.
  int SaveFailures() const { return saveFailures_; }

 private:
  void WriteThrough();
  // `values` with every value outside its key's range brought into it, and every value of the wrong kind
  // left out (logged once per key and run).
  PreferenceMap Checked(PreferenceMap values, std::string_view where);
  // The sound form of `value`, or nothing when there is none (the wrong kind, a text too long).
  std::optional<PreferenceValue> CheckedValue(std::string_view key, PreferenceValue value, std::string_view where);
  void Set(std::string_view key, PreferenceValue value);

  PreferenceMap values_;
  PreferenceRules rules_;
  PreferenceKeySet setHere_;   // set since the last successful save
  PreferenceKeySet deleted_;   // deleted since the last successful save
  bool cleared_ = false;       // DeleteAll since the last successful save
  PreferenceKeySet reported_;  // keys whose out-of-range value has been logged
  std::unique_ptr<IPreferenceBackend> backend_;
  bool lastSaveSucceeded_ = true;
  std::string saveProblem_;
  int saveFailures_ = 0;
};

}  // namespace engine
