#include "platform/rtl/LineWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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

// What mkostemps puts in place of its six X.
bool isGeneratedLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool isTemporaryName(std::string_view name) {
  if (name.size() != kTempNameLength || name.substr(0, kTempPrefix.size()) != kTempPrefix ||
      name.substr(name.size() - kTempSuffix.size()) != kTempSuffix)
    return false;
  const std::string_view generated = name.substr(kTempPrefix.size(), 6);
  return std::all_of(generated.begin(), generated.end(), isGeneratedLetter);
}

// A writer's temporary file is written to as long as it runs; one untouched for this
// long is old enough to be another's leftover. The lock decides; the age keeps a file
// just made, not yet locked, out of reach.
constexpr auto kAbandonedAge = std::chrono::seconds(5);

bool writtenLongAgo(const struct stat& st) {
  const auto written =
      std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
  return written + kAbandonedAge < std::chrono::system_clock::now();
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
    files_.erase(std::remove_if(files_.begin(), files_.end(), [fd](const Own& f) { return f.fd == fd; }), files_.end());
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

// A temporary file whose writer is gone, opened and locked, or -1: a regular file of
// the writers' pattern that this process does not hold, that `wanted` accepts by its
// state before it is opened, whose lock is free, and that is still the file of that
// name once locked.
int lockAbandoned(DIR* dir, const String& folder, const char* name,
                  const std::function<bool(const struct stat&)>& wanted, struct stat& held) {
  if (!isTemporaryName(name)) return -1;
  struct stat named {};
  if (::fstatat(::dirfd(dir), name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) || !wanted(named) ||
      ownTemporaries().Holds(named))
    return -1;
  const String path = folder + "/" + name;
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat current {};
  if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && wanted(held) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::lstat(path.c_str(), &current) == 0 && current.st_dev == held.st_dev && current.st_ino == held.st_ino)
    return fd;
  ::close(fd);
  return -1;
}

// Removes the temporary files of writers that are gone. A file with a second link is
// the mark of a new file (see CommitNew) and is left to RemoveAbandonedNewFiles.
// Best effort: what can't be removed now is tried again by the next writer.
void removeAbandonedTemporaries(const String& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const auto leftover = [](const struct stat& st) { return st.st_nlink == 1 && writtenLongAgo(st); };
  while (const dirent* entry = ::readdir(dir)) {
    struct stat held {};
    const int fd = lockAbandoned(dir, folder, entry->d_name, leftover, held);
    if (fd < 0) continue;
    ::unlink((folder + "/" + entry->d_name).c_str());  // while locked: its writer, if any came back, sees it unlinked
    ::close(fd);
  }
  ::closedir(dir);
}

// A new temporary file in the folder, created and then locked. A file that another
// writer's cleanup removed between the two steps is made again.
int createTemporary(const String& folder, String& tempPath, const String& target) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    tempPath = TemporaryTemplate(folder);
    int fd = ::mkostemps(tempPath.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC);
    if (fd < 0) {
      int err = errno;
      tempPath.clear();
      Fail(err, target);
    }
    try {
      struct stat st {};
      detail::LockWaiting(fd, target, detail::LockWaitFromNow());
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

namespace {

// The block's lines with CR LF breaks: each LF widened, unless a CR is before it.
void appendWithCrLf(std::string_view block, String& out) {
  size_t start = 0;
  for (size_t lf; (lf = block.find('\n', start)) != std::string_view::npos; start = lf + 1) {
    out.append(block.data() + start, lf - start);
    if (lf == 0 || block[lf - 1] != '\r') out += '\r';
    out += '\n';
  }
  out.append(block.data() + start, block.size() - start);
}

}  // namespace

bool LineWriter::TryWriteLines(std::string_view text) { return WriteBlocks(text, false); }

bool LineWriter::TryWriteLfLines(std::string_view text) {
  if (text.empty()) return true;
  if (!WriteBlocks(text, true)) return false;
  if (text.back() != '\n') {
    out_ += "\r\n";
    if (out_.size() >= kChunk) Flush();
  }
  return true;
}

bool LineWriter::WriteBlocks(std::string_view text, bool lfBreaks) {
  if (encoding_ == Encoding::Utf8 && !lfBreaks) {
    Flush();
    detail::WriteAll(tempFd_, text.data(), text.size(), path_);
    return true;
  }
  // Blocks of about a chunk, each ended after a whole character (and, with LF breaks,
  // after an LF where there is one, so that a CR LF is never cut); when one does not
  // fit, what was written of the text is taken back.
  Flush();
  const off_t fileBefore = ::lseek(tempFd_, 0, SEEK_CUR);
  bool flushed = false;
  while (!text.empty()) {
    size_t n = std::min(text.size(), kChunk);
    if (lfBreaks && n < text.size()) {
      const size_t lf = text.rfind('\n', n - 1);
      if (lf != std::string_view::npos) n = lf + 1;
    }
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    if (lfBreaks && n < text.size() && n > 1 && text[n - 1] == '\r') --n;  // a CR stays with its LF
    const std::string_view block = text.substr(0, n);
    bool fits = true;
    if (encoding_ == Encoding::Utf8)
      appendWithCrLf(block, out_);
    else
      fits = lfBreaks ? AppendUtf8AsWindows1250WithCrLf(block, out_) : AppendUtf8AsWindows1250(block, out_);
    if (!fits) {
      out_.clear();
      if (flushed &&
          (fileBefore < 0 || ::ftruncate(tempFd_, fileBefore) != 0 || ::lseek(tempFd_, fileBefore, SEEK_SET) < 0))
        Fail(errno, path_);
      return false;
    }
    text.remove_prefix(n);
    if (out_.size() >= kChunk) {
      Flush();
      flushed = true;
    }
  }
  return true;
}

void LineWriter::WriteEncoded(std::string_view bytes) {
  if (bytes.size() < kChunk) {
    out_ += bytes;
    if (out_.size() >= kChunk) Flush();
    return;
  }
  Flush();
  detail::WriteAll(tempFd_, bytes.data(), bytes.size(), path_);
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

void LineWriter::Prepare() {
  if (prepared_) return;
  Flush();
  // The new file keeps the old one's owner and group where this process may set them;
  // where it may not, the file is still written, as the process's own.
  if (keepOwner_ && ::fchown(tempFd_, owner_, group_) != 0) {
    [[maybe_unused]] const int groupOnly = ::fchown(tempFd_, static_cast<uid_t>(-1), group_);
  }
  if (::fchmod(tempFd_, mode_) != 0) Fail(errno, path_);
  if (::fsync(tempFd_) != 0) Fail(errno, path_);
  prepared_ = true;
}

void LineWriter::Commit() {
  Prepare();
  // Renamed while still open and locked, so no cleanup can take it away first.
  if (::rename(tempPath_.c_str(), path_.c_str()) != 0) Fail(errno, path_);
  placed_ = true;
  tempPath_.clear();
  Discard();
  syncFolder(detail::FolderOf(path_), path_);
}

void LineWriter::CommitNew() {
  Prepare();
  if (::link(tempPath_.c_str(), path_.c_str()) != 0) {
    const int err = errno;
    // EPERM: a file system without hard links (FAT); the name was free a moment ago.
    if (err != EPERM && err != EOPNOTSUPP && err != EMLINK) Fail(err, path_);
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) Fail(errno, path_);
    tempPath_.clear();  // no mark: the descriptor alone stays, for Withdraw()
  }
  placed_ = true;
  syncFolder(detail::FolderOf(path_), path_);
}

void LineWriter::Withdraw() noexcept {
  if (!placed_ || tempFd_ < 0) return;
  struct stat mine {
  }, named{};
  if (::fstat(tempFd_, &mine) == 0 && ::lstat(path_.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
      mine.st_ino == named.st_ino && ::unlink(path_.c_str()) == 0) {
    placed_ = false;
    try {
      syncFolder(detail::FolderOf(path_), path_);
    } catch (const EInOutError&) {
      // The file is gone for every program now; a crash may bring it back as a mark's.
    }
  }
}

void WriteEmptyFile(const String& path) {
  LineWriter file(path, LineWriter::Target::MayBeNew);
  file.Commit();
}

void RemoveAbandonedTemporaries(const String& folder) { removeAbandonedTemporaries(folder); }

String TemporaryTemplate(const String& folder) {
  static_assert(kTempSuffix.size() == kTemporarySuffixLength);
  return folder + "/" + String(kTempPrefix) + "XXXXXX" + String(kTempSuffix);
}

void RemoveAbandonedNewFiles(const String& folder, const std::function<bool(const String& path)>& keep) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  // Names only: a folder entry's inode number need not be the file's (overlay file
  // systems), so each name is looked up, and only once a mark was found.
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  const auto isMark = [](const struct stat& st) { return st.st_nlink > 1; };
  bool removed = false;
  for (const std::string& mark : names) {
    struct stat held {};
    const int fd = lockAbandoned(dir, folder, mark.c_str(), isMark, held);
    if (fd < 0) continue;
    for (const std::string& name : names) {
      struct stat other {};
      if (name == mark || isTemporaryName(name) ||
          ::fstatat(::dirfd(dir), name.c_str(), &other, AT_SYMLINK_NOFOLLOW) != 0 || other.st_dev != held.st_dev ||
          other.st_ino != held.st_ino)
        continue;
      const String path = folder + "/" + name;
      if (!keep(path)) removed |= ::unlink(path.c_str()) == 0;
    }
    removed |= ::unlink((folder + "/" + mark).c_str()) == 0;
    ::close(fd);
  }
  ::closedir(dir);
  if (removed) {
    try {
      syncFolder(folder, folder);
    } catch (const EInOutError&) {
      // Best effort: the files are gone for every program already.
    }
  }
}

}  // namespace rtl
