// Line scanning over a text held in memory, for the line reader and the catalogue's
// update; not for use outside the run-time library. Lines end at LF or CR LF; a CR
// not followed by LF is dropped (A B CR C D LF reads as "ABCD"); as the very last byte
// of the text it gives one more line, which is empty. A 0x1A byte ends the text.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "platform/rtl/ByteBlocks.h"

namespace rtl::detail {

// The LF bytes of a text, its CR bytes, and the CRs followed by an LF: one pass, 16
// bytes at a time.
struct Breaks {
  size_t lf = 0, cr = 0, crlf = 0;
};
Breaks CountBreaks(const char* text, size_t size);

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
  // The bytes of text left: a bound for the room of what is left, lines joined by LF.
  size_t BytesLeft() const { return size_ - pos_ + tail_; }

 private:
  std::string_view Clean(const char* start, size_t length);
  const char* text_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  int tail_ = 0;  // the empty line a final CR adds, still to give
  bool loneCr_ = false;
  size_t lineBreaksLeft_ = 0;
  std::string scratch_;
};

// The first LF in [p, end), or nullptr; 16 bytes at a time, since a dictionary of a
// million short lines is read in milliseconds and a call per line would cost several
// times as much.
inline const char* FindLf(const char* p, const char* end) {
#if VOKABO_SSE2
  for (; end - p >= 16; p += 16)
    if (const unsigned m = bytes::Matches(bytes::Load(p), '\n')) return p + __builtin_ctz(m);
#endif
  return static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
}

std::string_view LineCursor::Next() {
  if (pos_ >= size_) {
    if (tail_ > 0) --tail_;
    return {};
  }
  const char* start = text_ + pos_;
  const char* lf = FindLf(start, text_ + size_);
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
  if (loneCr_ && std::memchr(start, '\r', length) != nullptr) return Clean(start, length);
  return {start, length};
}

}  // namespace rtl::detail
