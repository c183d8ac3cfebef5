#include "platform/rtl/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/detail/FileOps.h"

namespace rtl {

int IoCodeFromErrno(int err, const String& path) {
  switch (err) {
    case ENOENT: {
      struct stat st {};
      String folder = detail::FolderOf(path);
      if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return io::kPathNotFound;
      return io::kFileNotFound;
    }
    case ENOTDIR: return io::kPathNotFound;
    case EMFILE:
    case ENFILE: return io::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:  // a link where none may be
    case ENXIO:  // a FIFO without a reader, a device without its driver
      return io::kAccessDenied;
    case EROFS: return io::kWriteProtect;
    case EWOULDBLOCK: return io::kSharingViolation;
    case ENOSPC:
    case EDQUOT: return io::kDiskFull;
    case ENAMETOOLONG: return io::kNameTooLong;
    case EIO: return 1117;        // the platform's device I/O error
    default: return 10000 + err;  // a code of its own, shown as "I/O error %d"
  }
}

bool SameFile(const String& a, const String& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace detail {

namespace {
constexpr auto kLockWait = std::chrono::seconds(2);
// Short, so that a waiter finds the lock free in the gaps between other writers' turns.
constexpr auto kLockPoll = std::chrono::milliseconds(1);
constexpr size_t kChunk = 64 * 1024;
}  // namespace

void Fail(int err, const String& path) { throw EInOutError(IoCodeFromErrno(err, path)); }

String FolderOf(const String& path) {
  size_t slash = path.rfind('/');
  if (slash == String::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int OpenRegularForReading(const String& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Fail(errno, path);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw EInOutError(io::kAccessDenied);
  }
  return fd;
}

bool ExistsAsRegularFile(const String& path, struct stat& st) {
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) {
      // A missing folder is "Invalid filename", not a file still to be made.
      if (IoCodeFromErrno(ENOENT, path) != io::kFileNotFound) Fail(ENOENT, path);
      return false;
    }
    Fail(errno, path);
  }
  if (!S_ISREG(st.st_mode)) throw EInOutError(io::kAccessDenied);
  return true;
}

LockDeadline LockWaitFromNow() { return std::chrono::steady_clock::now() + kLockWait; }

void LockWaiting(int fd, const String& path, LockDeadline until) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) Fail(errno, path);
    std::this_thread::sleep_for(kLockPoll);
  }
}

// The wait is one span of time for the whole open, however often the file is replaced
// meanwhile: under steady contention every writer renames a new file over the one the
// others wait for, and a count of such changes would give up long before the time.
int OpenLockedForWriting(const String& path, int flags) {
  const LockDeadline until = LockWaitFromNow();
  for (;;) {
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) Fail(errno, path);
    struct stat held {
    }, current{};
    try {
      if (::fstat(fd, &held) != 0) Fail(errno, path);
      if (!S_ISREG(held.st_mode)) throw EInOutError(io::kAccessDenied);
      LockWaiting(fd, path, until);
    } catch (...) {
      ::close(fd);
      throw;
    }
    if (::lstat(path.c_str(), &current) == 0 && current.st_dev == held.st_dev && current.st_ino == held.st_ino)
      return fd;
    ::close(fd);
    if (std::chrono::steady_clock::now() >= until) throw EInOutError(io::kSharingViolation);
  }
}

std::unique_ptr<char[]> ReadAll(int fd, const String& path, size_t& size) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) Fail(errno, path);
  // Left uninitialised until read: a large file is read straight into fresh pages. One
  // byte more than the size tells the end in the first read.
  size_t capacity = static_cast<size_t>(st.st_size) + 1;
  std::unique_ptr<char[]> bytes(new char[capacity]);
  size = 0;
  for (;;) {
    if (size == capacity) {
      std::unique_ptr<char[]> larger(new char[capacity * 2 + kChunk]);
      std::memcpy(larger.get(), bytes.get(), size);
      bytes = std::move(larger);
      capacity = capacity * 2 + kChunk;
    }
    ssize_t n = ::pread(fd, bytes.get() + size, capacity - size, static_cast<off_t>(size));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, path);
    }
    if (n == 0) break;
    size += static_cast<size_t>(n);
  }
  return bytes;
}

void WriteAll(int fd, const char* p, size_t left, const String& path) {
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, path);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace detail
}  // namespace rtl
