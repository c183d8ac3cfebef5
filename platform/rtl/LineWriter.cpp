#include "platform/rtl/LineWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/detail/FileOps.h"

namespace rtl {
namespace {

using detail::Fail;

constexpr size_t kChunk = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kTempPrefix = ".vokabo-";
constexpr std::string_view kTempSuffix = ".tmp";  // never ".slv": no dictionary looks like one
constexpr size_t kTempNameLength = kTempPrefix.size() + 6 + kTempSuffix.size();

bool isTemporaryName(std::string_view name) {
  return name.size() == kTempNameLength && name.substr(0, kTempPrefix.size()) == kTempPrefix &&
         name.substr(name.size() - kTempSuffix.size()) == kTempSuffix;
}

// The temporary files this process's own writers hold open. A cleanup never opens one
// of them, whatever the file system makes of the lock: where flock is emulated by
// byte-range locks, which belong to a process (NFS), this process would get the lock on
// its own file (the catalogue's, while a new dictionary is written), and closing the
// descriptor it opened for that would release the writer's lock as well.
class OwnTemporaries {
 public:
  void Add(int fd, const struct stat& file) {
    std::lock_guard<std::mutex> hold(mutex_);
    files_.push_back({fd, file.st_dev, file.st_ino});
  }
  void Remove(int fd) {
    std::lock_guard<std::mutex> hold(mutex_);
    files_.erase(std::remove_if(files_.begin(), files_.end(), [fd](const Own& f) { return f.fd == fd; }),
                 files_.end());
  }
  bool Holds(const struct stat& file) {
    std::lock_guard<std::mutex> hold(mutex_);
    return std::any_of(files_.begin(), files_.end(),
                       [&](const Own& f) { return f.dev == file.st_dev && f.ino == file.st_ino; });
  }

 private:
  struct Own {
    int fd;
    dev_t dev;
    ino_t ino;
  };
  std::mutex mutex_;
  std::vector<Own> files_;
};

OwnTemporaries& ownTemporaries() {
  static OwnTemporaries own;
  return own;
}

// Removes the temporary files of writers that are gone: those whose lock can be taken.
// Best effort: what can't be removed now is tried again by the next writer.
void removeAbandonedTemporaries(const String& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (!isTemporaryName(entry->d_name)) continue;
    struct stat named {};
    if (::fstatat(::dirfd(dir), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        ownTemporaries().Holds(named))
      continue;
    const String path = folder + "/" + entry->d_name;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {}, current {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(path.c_str(), &current) == 0 && current.st_dev == held.st_dev && current.st_ino == held.st_ino)
      ::unlink(path.c_str());  // while locked: its writer, if any came back, sees it unlinked
    ::close(fd);
  }
  ::closedir(dir);
}

// A new temporary file in the folder, created and then locked. A file that another
// writer's cleanup removed between the two steps is made again.
int createTemporary(const String& folder, String& tempPath, const String& target) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    tempPath = folder + "/" + String(kTempPrefix) + "XXXXXX" + String(kTempSuffix);
    int fd = ::mkostemps(tempPath.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC);
    if (fd < 0) {
      int err = errno;
      tempPath.clear();
      Fail(err, target);
    }
    try {
      struct stat st {};
      detail::LockWaiting(fd, target);
      if (::fstat(fd, &st) != 0) Fail(errno, target);
      if (st.st_nlink > 0) {
        ownTemporaries().Add(fd, st);
        return fd;
      }
    } catch (...) {
      ::close(fd);
      ::unlink(tempPath.c_str());
      tempPath.clear();
      throw;
    }
    ::close(fd);
  }
  tempPath.clear();
  throw EInOutError(io::kSharingViolation);
}

void syncFolder(const String& folder, const String& target) {
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) Fail(errno, target);
  // EINVAL: a file system that has nothing to sync for a folder.
  if (::fsync(dir) != 0 && errno != EINVAL) {
    int err = errno;
    ::close(dir);
    Fail(err, target);
  }
  ::close(dir);
}

}  // namespace

LineWriter::LineWriter(const String& path, Target target, Encoding encoding) : path_(path), encoding_(encoding) {
  struct stat st {};
  const bool exists = detail::ExistsAsRegularFile(path, st);
  if (!exists && target == Target::MustExist) Fail(ENOENT, path);
  if (exists) {
    // Write access, as writing in place would need; the lock is held on this handle.
    targetFd_ = detail::OpenLockedForWriting(path, O_RDWR);
    if (::fstat(targetFd_, &st) != 0) {
      int err = errno;
      Discard();
      Fail(err, path);
    }
    mode_ = st.st_mode & 07777;
    owner_ = st.st_uid;
    group_ = st.st_gid;
    keepOwner_ = true;
  } else {
    // A new file: the permissions a plain create would give it.
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode_ = 0666 & ~mask;
  }
  const String folder = detail::FolderOf(path);
  removeAbandonedTemporaries(folder);
  try {
    tempFd_ = createTemporary(folder, tempPath_, path);
  } catch (...) {
    Discard();
    throw;
  }
  if (encoding_ == Encoding::Utf8) out_ = kByteOrderMark;
}

LineWriter::~LineWriter() { Discard(); }

void LineWriter::Discard() noexcept {
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());  // before its lock goes with the close
  tempPath_.clear();
  if (tempFd_ >= 0) {
    ownTemporaries().Remove(tempFd_);
    ::close(tempFd_);
  }
  tempFd_ = -1;
  if (targetFd_ >= 0) ::close(targetFd_);
  targetFd_ = -1;
}

std::string LineWriter::ReadCurrent() {
  if (targetFd_ < 0) return {};
  size_t size = 0;
  std::unique_ptr<char[]> bytes = detail::ReadAll(targetFd_, path_, size);
  return std::string(bytes.get(), size);
}

void LineWriter::Flush() {
  if (out_.empty()) return;
  detail::WriteAll(tempFd_, out_.data(), out_.size(), path_);
  out_.clear();
}

bool LineWriter::TryWriteLine(std::string_view text) {
  if (encoding_ == Encoding::Utf8) {
    out_ += text;
  } else {
    const size_t before = out_.size();
    if (!AppendUtf8AsWindows1250(text, out_)) {
      out_.resize(before);
      return false;
    }
  }
  out_ += "\r\n";
  if (out_.size() >= kChunk) Flush();
  return true;
}

void LineWriter::WriteLine(std::string_view text) {
  if (!TryWriteLine(text)) throw EInOutError(io::kPathNotFound);
}

void LineWriter::Restart(Encoding encoding) {
  out_.clear();
  if (::ftruncate(tempFd_, 0) != 0 || ::lseek(tempFd_, 0, SEEK_SET) != 0) Fail(errno, path_);
  encoding_ = encoding;
  if (encoding_ == Encoding::Utf8) out_ = kByteOrderMark;
}

void LineWriter::Commit() {
  Flush();
  // The new file keeps the old one's owner and group where this process may set them;
  // where it may not, the file is still written, as the process's own.
  if (keepOwner_ && ::fchown(tempFd_, owner_, group_) != 0) {
    [[maybe_unused]] const int groupOnly = ::fchown(tempFd_, static_cast<uid_t>(-1), group_);
  }
  if (::fchmod(tempFd_, mode_) != 0) Fail(errno, path_);
  if (::fsync(tempFd_) != 0) Fail(errno, path_);
  // Renamed while still open and locked, so no cleanup can take it away first.
  if (::rename(tempPath_.c_str(), path_.c_str()) != 0) Fail(errno, path_);
  tempPath_.clear();
  Discard();
  syncFolder(detail::FolderOf(path_), path_);
}

void TruncateFile(const String& path) {
  struct stat st {};
  const bool exists = detail::ExistsAsRegularFile(path, st);
  const int fd = detail::OpenLockedForWriting(path, O_WRONLY | (exists ? 0 : O_CREAT));
  if (::ftruncate(fd, 0) != 0 || ::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    Fail(err, path);
  }
  if (::close(fd) != 0) Fail(errno, path);
}

}  // namespace rtl
