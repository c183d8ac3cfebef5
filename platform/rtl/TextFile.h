// Line files: 8-bit text, lines ended by CR LF when written.
//
// Reading takes a line to end at LF or CR LF; a CR not followed by LF is dropped
// (A B CR C D LF reads as "ABCD"); as the very last byte of the file it gives one more
// line, which is empty. A 0x1A byte ends the file. The last line need not end with a
// line break. Reading at end of file is no error: every further line is empty. Lines
// may be of any length; a file is read whole when it is opened.
//
// Sharing: a reader holds a shared lock, a writer an exclusive one, both taken without
// waiting; a refused lock is the sharing-violation error (I/O error 32).
// Every open, read, write and close is checked and throws EInOutError.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "platform/rtl/AnsiString.h"

namespace rtl {

// The platform's I/O code for an errno value met while working on path.
int IOCodeFromErrno(int err, const AnsiString& path);

// Walks the lines of a text held in memory, by the reading rules above. A line is a
// view into the text, or into a scratch copy for the rare line that held a lone CR;
// it stays valid until the next line is taken.
class LineCursor {
 public:
  LineCursor() = default;
  LineCursor(const char* text, size_t size);
  bool AtEnd() const { return pos_ >= size_ && tail_ == 0; }
  inline std::string_view Next();
  // At most this many lines are left: a bound for reserving room.
  size_t LinesLeftBound() const { return lineBreaksLeft_ + 1 + tail_; }

 private:
  std::string_view Clean(const char* start, size_t length);
  const char* text_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  int tail_ = 0;  // the empty line a final CR adds, still to give
  bool loneCR_ = false;
  size_t lineBreaksLeft_ = 0;
  std::string scratch_;
};

namespace detail {
// The first LF in [p, end), or nullptr; 16 bytes at a time, since a dictionary of a
// million short lines is read in milliseconds and a call per line would cost several
// times as much.
inline const char* FindLF(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  for (; end - p >= 16; p += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)))) return p + __builtin_ctz(m);
  }
#endif
  return static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
}
}  // namespace detail

std::string_view LineCursor::Next() {
  if (pos_ >= size_) {
    if (tail_ > 0) --tail_;
    return {};
  }
  const char* start = text_ + pos_;
  const char* lf = detail::FindLF(start, text_ + size_);
  size_t length;
  if (lf) {
    length = static_cast<size_t>(lf - start);
    pos_ += length + 1;
    --lineBreaksLeft_;
    if (length > 0 && start[length - 1] == '\r') --length;  // CR LF
  } else {
    length = size_ - pos_;  // the last line, without a break
    pos_ = size_;
  }
  if (loneCR_ && std::memchr(start, '\r', length) != nullptr) return Clean(start, length);
  return {start, length};
}

// All lines of an in-memory text, by the same rules.
std::vector<AnsiString> SplitLines(const std::string& bytes);

// Text written in large pieces, each line ended by CR LF; shared by the two kinds of
// file that write.
class LineOutput {
 public:
  void Write(const AnsiString& text);
  void WriteLine(const AnsiString& text);

 protected:
  explicit LineOutput(const AnsiString& path) : path_(path) {}
  void Flush();
  AnsiString path_;
  int outFd_ = -1;

 private:
  std::string out_;
};

class TextFile : public LineOutput {
 public:
  enum class Mode {
    Read,    // existing file, shared lock
    Write,   // created or truncated, exclusive lock
    Append,  // existing file, read and write access, exclusive lock, writing at its end
  };
  TextFile(const AnsiString& path, Mode mode);
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Reading: the whole file is read when it is opened.
  bool Eof() const { return lines_.AtEnd(); }
  // The next line, valid until the next one is taken; empty at end of file.
  std::string_view NextLine() { return lines_.Next(); }
  AnsiString ReadLine() { return AnsiString(lines_.Next()); }
  size_t LinesLeftBound() const { return lines_.LinesLeftBound(); }
  void Close();

 private:
  int fd_ = -1;
  std::unique_ptr<char[]> content_;
  LineCursor lines_;
};

// Replaces a file's whole content safely: the new content goes to a temporary file in
// the same folder, which is flushed, synced and renamed over the old file only by
// Commit(). Until then, and whenever anything fails, the old file stays untouched and
// the temporary file is removed. The target is locked exclusively from construction
// on; the new file gets the old one's permissions.
class ReplacementFile : public LineOutput {
 public:
  enum class Target { MayBeNew, MustExist };
  ReplacementFile(const AnsiString& path, Target target);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // The target's current bytes (empty when it does not exist), read under the lock.
  std::string ReadCurrent();
  void Commit();

 private:
  void Discard() noexcept;
  AnsiString tempPath_;
  int targetFd_ = -1;
  int tempFd_ = -1;
  unsigned mode_ = 0;
  unsigned owner_ = 0, group_ = 0;
  bool keepOwner_ = false;
};

}  // namespace rtl
