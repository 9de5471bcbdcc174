// Crash-safe whole-file writes. The text goes to a new temporary file "<file>.tmp-XXXXXX" in the same
// folder (created when missing), which is flushed and fsync'ed, renamed over the old file, and then the
// folder is fsync'ed. A process killed at any moment leaves either the old or the new file, never a torn
// one; at worst a stray temporary file stays behind, which readers ignore.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct AtomicWriteResult {
  // Why the file was not replaced ("cannot write the temporary file: No space left on device"); empty
  // when it was.
  std::optional<std::string> error;
  int errorNumber = 0;  // the errno behind `error`
  // The file was replaced but its folder could not be synced, so the rename may not yet be durable.
  std::optional<std::string> folderSyncError;
  bool ok() const { return !error; }
};

AtomicWriteResult WriteFileAtomically(const std::filesystem::path& file, std::string_view text);

// How old a temporary file must be before a tidy-up may take it for abandoned.
inline constexpr std::chrono::seconds kAbandonedTemporaryAge{30};
// True when `temporary` (a "<file>.tmp-XXXXXX" left in the folder) has no live writer: it is older than
// kAbandonedTemporaryAge and nobody holds its lock. A writer locks its temporary file from creation until
// the rename, so a second copy of the game starting while the first saves never removes it.
bool IsAbandonedTemporary(const std::filesystem::path& temporary);

// The folder a file lives in ("." for a bare name).
std::filesystem::path FolderOf(const std::filesystem::path& file);

}  // namespace engine
