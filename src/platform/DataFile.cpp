#include "platform/DataFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <thread>

namespace engine {

namespace {

EntryKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::regular;
  if (S_ISLNK(mode)) return EntryKind::symbolicLink;
  if (S_ISDIR(mode)) return EntryKind::folder;
  if (S_ISFIFO(mode)) return EntryKind::pipe;
  return EntryKind::other;
}

}  // namespace

std::string EntryKindText(EntryKind kind) {
  switch (kind) {
    case EntryKind::missing: return "nothing";
    case EntryKind::regular: return "a file";
    case EntryKind::symbolicLink: return "a symbolic link";
    case EntryKind::folder: return "a folder";
    case EntryKind::pipe: return "a named pipe (FIFO)";
    case EntryKind::other: return "a device or socket";
  }
  return "something else";
}

EntryKind EntryKindAt(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return EntryKind::missing;
  return KindOfMode(st.st_mode);
}

OpenedFile OpenRegularFile(const std::filesystem::path& file, int flags, mode_t mode) {
  OpenedFile out;
  const bool create = (flags & O_CREAT) != 0;
  // Created only where nothing stands: a dangling link or anything else is never made into a file.
  const int openFlags = (flags & ~O_CREAT) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(file.c_str(), openFlags);
  if (fd < 0 && errno == ENOENT && create) {
    fd = ::open(file.c_str(), openFlags | O_CREAT | O_EXCL, mode);
    // Another copy of the game made it in between: open what it made, with the same checks.
    if (fd < 0 && errno == EEXIST) fd = ::open(file.c_str(), openFlags);
  }
  if (fd < 0) {
    const int error = errno;
    // ELOOP: a link in the last place; EISDIR: a folder opened for writing; ENXIO: a pipe with no reader
    // or a device with nothing behind it. Name what is there rather than the errno.
    out.found = EntryKindAt(file);
    if (out.found == EntryKind::regular || out.found == EntryKind::missing) out.error = error;
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    out.error = errno;
    ::close(fd);
    return out;
  }
  out.found = KindOfMode(st.st_mode);
  if (out.found != EntryKind::regular) {
    ::close(fd);
    return out;
  }
  // A regular file never blocks; the flag goes so that later reads and writes behave as plain ones.
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  out.fd = fd;
  return out;
}

std::string FileTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::filesystem::path FreeName(const std::string& base) {
  std::filesystem::path name = base;
  for (int n = 2; EntryKindAt(name) != EntryKind::missing; ++n) name = base + "-" + std::to_string(n);
  return name;
}

std::optional<std::filesystem::path> SetAsideEntry(const std::filesystem::path& entry, int* error) {
  const std::filesystem::path aside = FreeName(entry.string() + ".set-aside-" + FileTimeStamp());
  // rename() moves the name: a link is moved, not what it points at.
  if (::rename(entry.c_str(), aside.c_str()) != 0) {
    if (error) *error = errno;
    return std::nullopt;
  }
  return aside;
}

FolderLock::FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds patience) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= giveUp) {
      error_ = errno == EINTR ? EWOULDBLOCK : errno;
      ::close(fd);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  fd_ = fd;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

}  // namespace engine
