#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace engine {
namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

AtomicWriteResult WriteFileAtomically(const std::filesystem::path& file, std::string_view text) {
  AtomicWriteResult result;
  const auto fail = [&result](const std::string& step, int error) {
    result.error = step + ": " + ErrnoText(error);
    result.errorNumber = error;
    return result;
  };
  // The folder is made when first needed; if that fails, creating the temporary file below fails too and
  // says why.
  std::error_code folderError;
  std::filesystem::create_directories(FolderOf(file), folderError);

  std::string pattern = file.string() + ".tmp-XXXXXX";
  std::vector<char> temporary(pattern.begin(), pattern.end());
  temporary.push_back('\0');
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return fail("cannot create a temporary file", errno);
  // The lock says "my writer is alive" to another copy of the game tidying the folder
  // (IsAbandonedTemporary); it is held until the temporary name is gone, so the file is closed only
  // after the rename.
  ::flock(fd, LOCK_EX);
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.data());
    ::close(fd);
    return fail("cannot write the temporary file", error);
  }
  if (::rename(temporary.data(), file.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.data());
    ::close(fd);
    return fail("cannot replace the file", error);
  }
  if (::close(fd) != 0) return fail("cannot close the file", errno);
  const int folder = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0 || ::fsync(folder) != 0) result.folderSyncError = ErrnoText(errno);
  if (folder >= 0) ::close(folder);
  return result;
}

bool IsAbandonedTemporary(const std::filesystem::path& temporary) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(temporary, error);
  if (error) return false;
  // A writer holds its temporary file for milliseconds; one this old whose lock is free has no writer.
  if (std::filesystem::file_time_type::clock::now() - written < kAbandonedTemporaryAge) return false;
  const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

}  // namespace engine
