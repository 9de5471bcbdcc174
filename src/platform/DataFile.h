// Opening the files the game keeps in its data folder (the preferences, the reminders, the analytics
// log) safely, whatever has been put in their place.
//
// A name in the data folder is opened as a regular file only. The open never follows a symbolic link
// as the last part of the path (O_NOFOLLOW: a link planted there, pointing at some other file, is never
// read, appended to or changed) and never waits (O_NONBLOCK, so a named pipe or a device cannot stop
// the game before its first frame); then fstat must show a regular file. A data folder that is itself
// reached through a link works as before: only the last part of the path is checked. What is found
// instead of a file is reported by kind, and SetAsideEntry moves it out of the way — the link itself,
// never what it points at — so that the game can go on with a fresh file of its own.
//
// Main thread, or any thread that owns the file it names.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// What stands at a name in the folder.
enum class EntryKind { missing, regular, symbolicLink, folder, pipe, other };

// "a symbolic link", "a folder", "a named pipe (FIFO)", "a device or socket", "a file", "nothing".
std::string EntryKindText(EntryKind kind);
// What stands at `path`, without following a link there.
EntryKind EntryKindAt(const std::filesystem::path& path);

struct OpenedFile {
  int fd = -1;                           // open, blocking again, close-on-exec; −1 when not opened
  EntryKind found = EntryKind::missing;  // regular when fd is open; else what was there
  int error = 0;                         // errno of a failure that is not about the kind (EACCES, ENOSPC, …)

  bool ok() const { return fd >= 0; }
};

// Opens `file` with `flags` (O_RDONLY, O_WRONLY | O_APPEND, …; O_CREAT creates it with `mode` when it is
// missing, and only then) as a regular file, as described above. The caller closes fd.
OpenedFile OpenRegularFile(const std::filesystem::path& file, int flags, mode_t mode = 0600);

// Renames whatever stands at `entry` to "<entry>.set-aside-YYYYMMDD-HHMMSS" (with "-2", "-3", … when
// taken). Answers the new name, or nothing (and the errno in `error`) when it could not be moved.
std::optional<std::filesystem::path> SetAsideEntry(const std::filesystem::path& entry, int* error = nullptr);

// "20240131-235959" in local time, for the names of kept copies.
std::string FileTimeStamp();

// The first free name of `base`, `base`-2, `base`-3, … (nothing stands there, not even a dangling link).
std::filesystem::path FreeName(const std::string& base);

// An advisory lock (flock) on a folder, held while the object lives: what keeps two copies of the game
// from reading and writing the same files at the same time. It waits for another holder up to
// `patience` (a holder keeps it for a few milliseconds; one that is stuck must not stop the game), then
// gives up with EWOULDBLOCK. Only copies of the game that take the lock are kept out.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder,
                      std::chrono::milliseconds patience = std::chrono::milliseconds(2000));
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return fd_ >= 0; }
  int error() const { return error_; }  // errno when not held

 private:
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace engine
