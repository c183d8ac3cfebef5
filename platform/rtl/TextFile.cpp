#include "platform/rtl/TextFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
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

// The whole content of an open file, from its start, into a buffer left
// uninitialised until read (a large file is read straight into fresh pages).
std::unique_ptr<char[]> readAll(int fd, const AnsiString& path, size_t& size) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) fail(errno, path);
  size_t capacity = static_cast<size_t>(st.st_size) + 1;  // one more byte tells the end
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
      fail(errno, path);
    }
    if (n == 0) break;
    size += static_cast<size_t>(n);
  }
  return bytes;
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

// ---- LineCursor ----

namespace {

struct Breaks {
  size_t lf = 0, cr = 0, crlf = 0;
};

// One pass over the text: its LF bytes, its CR bytes, and the CRs followed by an LF.
Breaks countBreaks(const char* text, size_t size) {
  Breaks n;
  size_t i = 0;
#if defined(__SSE2__)
  if (size > 16) {
    const size_t blocks = (size - 1) / 16;
    const __m128i crByte = _mm_set1_epi8('\r'), lfByte = _mm_set1_epi8('\n');
    for (size_t done = 0; done < blocks;) {
      // Per byte lane, each match counts -1; the lanes are folded into the totals
      // before any of them can overflow.
      const size_t run = std::min<size_t>(blocks - done, 255);
      __m128i lf = _mm_setzero_si128(), cr = _mm_setzero_si128(), crlf = _mm_setzero_si128();
      for (size_t k = 0; k < run; ++k) {
        const char* p = text + (done + k) * 16;
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i isCR = _mm_cmpeq_epi8(here, crByte);
        lf = _mm_sub_epi8(lf, _mm_cmpeq_epi8(here, lfByte));
        cr = _mm_sub_epi8(cr, isCR);
        crlf = _mm_sub_epi8(crlf, _mm_and_si128(isCR, _mm_cmpeq_epi8(next, lfByte)));
      }
      const auto fold = [](__m128i lanes) {
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        return static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
      };
      n.lf += fold(lf);
      n.cr += fold(cr);
      n.crlf += fold(crlf);
      done += run;
    }
    i = blocks * 16;
  }
#endif
  for (; i < size; ++i) {
    n.lf += text[i] == '\n';
    n.cr += text[i] == '\r';
    n.crlf += (text[i] == '\r') & (i + 1 < size && text[i + 1] == '\n');
  }
  return n;
}

}  // namespace

LineCursor::LineCursor(const char* text, size_t size) : text_(text), size_(size) {
  if (const void* eof = std::memchr(text, '\x1a', size)) size_ = static_cast<size_t>(static_cast<const char*>(eof) - text);
  // A CR as the very last byte gives one more line, which is empty.
  if (size_ > 0 && text_[size_ - 1] == '\r') {
    --size_;
    tail_ = 1;
  }
  const Breaks breaks = countBreaks(text_, size_);
  lineBreaksLeft_ = breaks.lf;
  loneCR_ = breaks.cr != breaks.crlf;
}

std::string_view LineCursor::Clean(const char* start, size_t length) {
  scratch_.clear();
  for (size_t i = 0; i < length; ++i)
    if (start[i] != '\r') scratch_.push_back(start[i]);
  return scratch_;
}

std::vector<AnsiString> SplitLines(const std::string& bytes) {
  LineCursor lines(bytes.data(), bytes.size());
  std::vector<AnsiString> out;
  out.reserve(lines.LinesLeftBound());
  while (!lines.AtEnd()) out.emplace_back(lines.Next());
  return out;
}

// ---- TextFile ----

TextFile::TextFile(const AnsiString& path, Mode mode) : LineOutput(path) {
  switch (mode) {
    case Mode::Read:
      fd_ = openLocked(path, O_RDONLY, LOCK_SH);
      try {
        size_t size = 0;
        content_ = readAll(fd_, path, size);
        lines_ = LineCursor(content_.get(), size);
      } catch (...) {
        ::close(fd_);
        fd_ = -1;
        throw;
      }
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
  outFd_ = fd_;
}

TextFile::~TextFile() {
  if (fd_ >= 0) ::close(fd_);
}

// ---- LineOutput ----

void LineOutput::Flush() {
  if (out_.empty()) return;
  writeAll(outFd_, out_, path_);
  out_.clear();
}

void LineOutput::Write(const AnsiString& text) {
  out_ += text;
  if (out_.size() >= kChunk) Flush();
}

void LineOutput::WriteLine(const AnsiString& text) {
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

ReplacementFile::ReplacementFile(const AnsiString& path, Target target) : LineOutput(path) {
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (!exists && (target == Target::MustExist || errno != ENOENT)) fail(errno, path);
  if (exists) {
    // Write access, as writing in place would need; the lock is held on this handle.
    targetFd_ = openLocked(path, O_RDWR, LOCK_EX);
    if (::fstat(targetFd_, &st) != 0) {
      int err = errno;
      ::close(targetFd_);
      fail(err, path);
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
  tempPath_ = folderOf(path) + "/.vokabo-XXXXXX";
  tempFd_ = outFd_ = ::mkostemp(tempPath_.data(), O_CLOEXEC);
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
  if (targetFd_ < 0) return {};
  size_t size = 0;
  std::unique_ptr<char[]> bytes = readAll(targetFd_, path_, size);
  return std::string(bytes.get(), size);
}

void ReplacementFile::Commit() {
  Flush();
  // The new file keeps the old one's owner and group where this process may set them;
  // where it may not, the file is still written, as the process's own.
  if (keepOwner_ && ::fchown(tempFd_, owner_, group_) != 0) {
    [[maybe_unused]] const int groupOnly = ::fchown(tempFd_, static_cast<uid_t>(-1), group_);
  }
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
