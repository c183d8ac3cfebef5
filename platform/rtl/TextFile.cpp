#include "platform/rtl/TextFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl/Exceptions.h"

namespace rtl {
namespace {

constexpr size_t kChunk = 64 * 1024;

AnsiString folderOf(const AnsiString& path) {
  size_t slash = path.rfind('/');
  if (slash == AnsiString::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

[[noreturn]] void fail(int err, const AnsiString& path) { throw EInOutError(IOCodeFromErrno(err, path)); }

// Opens path and locks it without waiting. For an exclusive lock the handle is checked
// to still be the file at path: another process may have renamed a new file over it
// between our open and our lock, and an update must work on the current file.
int openLocked(const AnsiString& path, int flags, int lock) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) fail(errno, path);
    if (::flock(fd, lock | LOCK_NB) != 0) {
      int err = errno;
      ::close(fd);
      fail(err == EWOULDBLOCK ? EWOULDBLOCK : err, path);
    }
    if (lock != LOCK_EX) return fd;
    struct stat held {}, current {};
    if (::fstat(fd, &held) != 0) {
      int err = errno;
      ::close(fd);
      fail(err, path);
    }
    if (::stat(path.c_str(), &current) == 0 && current.st_dev == held.st_dev && current.st_ino == held.st_ino)
      return fd;
    ::close(fd);
  }
  throw EInOutError(io::kSharingViolation);
}

void writeAll(int fd, const std::string& data, const AnsiString& path) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno, path);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

LineReader::Source fdSource(int& fd, const AnsiString& path) {
  return [&fd, &path](char* buf, size_t cap) -> size_t {
    for (;;) {
      ssize_t n = ::read(fd, buf, cap);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) fail(errno, path);
    }
  };
}

}  // namespace

int IOCodeFromErrno(int err, const AnsiString& path) {
  switch (err) {
    case ENOENT: {
      struct stat st {};
      AnsiString folder = folderOf(path);
      if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return io::kPathNotFound;
      return io::kFileNotFound;
    }
    case ENOTDIR: return io::kPathNotFound;
    case EMFILE:
    case ENFILE: return io::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR: return io::kAccessDenied;
    case EROFS: return io::kWriteProtect;
    case EWOULDBLOCK: return io::kSharingViolation;
    case ENOSPC:
    case EDQUOT: return io::kDiskFull;
    case ENAMETOOLONG: return io::kNameTooLong;
    case EIO: return 1117;  // the platform's device I/O error
    default: return 10000 + err;  // a code of its own, shown as "I/O error %d"
  }
}

// ---- LineReader ----

LineReader::LineReader(Source source) : source_(std::move(source)) {}

bool LineReader::Refill() {
  if (ended_) return false;
  if (buf_.empty()) buf_.resize(kChunk);
  pos_ = 0;
  len_ = source_ ? source_(buf_.data(), buf_.size()) : 0;
  return len_ > 0;
}

bool LineReader::Eof() {
  if (pendingEmptyLine_) return false;
  if (ended_) return true;
  if (pos_ == len_ && !Refill()) {
    ended_ = true;
    return true;
  }
  if (buf_[pos_] == '\x1a') ended_ = true;
  return ended_;
}

void LineReader::ReadLine(AnsiString& line) {
  line.clear();
  if (pendingEmptyLine_) {
    pendingEmptyLine_ = false;
    return;
  }
  if (ended_) return;
  for (;;) {
    if (pos_ == len_ && !Refill()) {
      ended_ = true;
      return;
    }
    const char* start = buf_.data() + pos_;
    const char* end = buf_.data() + len_;
    const char* p = start;
    while (p != end && *p != '\n' && *p != '\r' && *p != '\x1a') ++p;
    line.append(start, p);
    pos_ += static_cast<size_t>(p - start);
    if (p == end) continue;
    if (*p == '\n') {
      ++pos_;
      return;
    }
    if (*p == '\x1a') {
      ended_ = true;
      return;
    }
    // A CR: a line end when LF follows; dropped when another byte follows; as the last
    // byte of the file it ends this line and leaves one empty line to read.
    ++pos_;
    if ((pos_ == len_ && !Refill()) || buf_[pos_] == '\x1a') {
      ended_ = true;
      pendingEmptyLine_ = true;
      return;
    }
    if (buf_[pos_] == '\n') {
      ++pos_;
      return;
    }
  }
}

std::vector<AnsiString> SplitLines(const std::string& bytes) {
  size_t offset = 0;
  LineReader reader([&](char* buf, size_t cap) -> size_t {
    size_t n = std::min(cap, bytes.size() - offset);
    std::memcpy(buf, bytes.data() + offset, n);
    offset += n;
    return n;
  });
  std::vector<AnsiString> lines;
  while (!reader.Eof()) lines.push_back(reader.ReadLine());
  return lines;
}

// ---- TextFile ----

TextFile::TextFile(const AnsiString& path, Mode mode) : path_(path), reader_(fdSource(fd_, path_)) {
  switch (mode) {
    case Mode::Read:
      fd_ = openLocked(path, O_RDONLY, LOCK_SH);
      break;
    case Mode::Write:
      fd_ = openLocked(path, O_WRONLY | O_CREAT, LOCK_EX);
      if (::ftruncate(fd_, 0) != 0) {
        int err = errno;
        ::close(fd_);
        fd_ = -1;
        fail(err, path);
      }
      break;
    case Mode::Append:
      fd_ = openLocked(path, O_RDWR, LOCK_EX);
      if (::lseek(fd_, 0, SEEK_END) < 0) {
        int err = errno;
        ::close(fd_);
        fd_ = -1;
        fail(err, path);
      }
      break;
  }
}

TextFile::~TextFile() {
  if (fd_ >= 0) ::close(fd_);
}

void TextFile::Flush() {
  if (out_.empty()) return;
  writeAll(fd_, out_, path_);
  out_.clear();
}

void TextFile::Write(const AnsiString& text) {
  out_ += text;
  if (out_.size() >= kChunk) Flush();
}

void TextFile::WriteLine(const AnsiString& text) {
  out_ += text;
  out_ += "\r\n";
  if (out_.size() >= kChunk) Flush();
}

void TextFile::Close() {
  if (fd_ < 0) return;
  try {
    Flush();
  } catch (...) {
    ::close(fd_);
    fd_ = -1;
    throw;
  }
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) fail(errno, path_);
}

// ---- ReplacementFile ----

ReplacementFile::ReplacementFile(const AnsiString& path, Target target) : path_(path) {
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (!exists && (target == Target::MustExist || errno != ENOENT)) fail(errno, path);
  if (exists) {
    targetFd_ = openLocked(path, O_RDONLY, LOCK_EX);
    if (::fstat(targetFd_, &st) != 0) {
      int err = errno;
      ::close(targetFd_);
      fail(err, path);
    }
    mode_ = st.st_mode & 07777;
  } else {
    // A new file: the permissions a plain create would give it.
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode_ = 0666 & ~mask;
  }
  tempPath_ = folderOf(path) + "/.vokabo-XXXXXX";
  tempFd_ = ::mkostemp(tempPath_.data(), O_CLOEXEC);
  if (tempFd_ < 0) {
    int err = errno;
    if (targetFd_ >= 0) ::close(targetFd_);
    tempPath_.clear();
    fail(err, path);
  }
}

ReplacementFile::~ReplacementFile() { Discard(); }

void ReplacementFile::Discard() noexcept {
  if (tempFd_ >= 0) ::close(tempFd_);
  tempFd_ = -1;
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
  tempPath_.clear();
  if (targetFd_ >= 0) ::close(targetFd_);
  targetFd_ = -1;
}

std::string ReplacementFile::ReadCurrent() {
  std::string bytes;
  if (targetFd_ < 0) return bytes;
  if (::lseek(targetFd_, 0, SEEK_SET) < 0) fail(errno, path_);
  char buf[kChunk];
  for (;;) {
    ssize_t n = ::read(targetFd_, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno, path_);
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  return bytes;
}

void ReplacementFile::Flush() {
  if (out_.empty()) return;
  writeAll(tempFd_, out_, path_);
  out_.clear();
}

void ReplacementFile::Write(const AnsiString& text) {
  out_ += text;
  if (out_.size() >= kChunk) Flush();
}

void ReplacementFile::WriteLine(const AnsiString& text) {
  out_ += text;
  out_ += "\r\n";
  if (out_.size() >= kChunk) Flush();
}

void ReplacementFile::Commit() {
  Flush();
  if (::fchmod(tempFd_, mode_) != 0) fail(errno, path_);
  if (::fsync(tempFd_) != 0) fail(errno, path_);
  int fd = tempFd_;
  tempFd_ = -1;
  if (::close(fd) != 0) fail(errno, path_);
  if (::rename(tempPath_.c_str(), path_.c_str()) != 0) fail(errno, path_);
  tempPath_.clear();
  int dir = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  Discard();
}

}  // namespace rtl
