#include "platform/rtl/TextLines.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/rtl/detail/LineScan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rtl {

TextLines::TextLines(String text) {
  auto s = std::make_shared<Shared>();
  s->owned = std::move(text);
  split(*s, s->owned.data(), s->owned.size());
  shared_ = std::move(s);
}

TextLines::TextLines(std::unique_ptr<char[]> bytes, char* text, size_t size) {
  auto s = std::make_shared<Shared>();
  s->bytes = std::move(bytes);
  split(*s, text, size);
  shared_ = std::move(s);
}

void TextLines::split(Shared& s, char* text, size_t size) {
  s.text = text;
  if (const void* eof = std::memchr(text, '\x1a', size))
    size = static_cast<size_t>(static_cast<const char*>(eof) - text);
  // A CR as the very last byte: one more line, which is empty.
  const bool tail = size > 0 && text[size - 1] == '\r';
  if (tail) --size;
  if (size + 2 > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  // Bytes after the last LF make one more line, even lone CRs that leave it empty.
  const bool unbroken = size > 0 && text[size - 1] != '\n';
  const detail::Breaks breaks = detail::CountBreaks(text, size);
  if (breaks.cr != breaks.crlf) {
    // Lone CRs are dropped: the rare text that has any is closed up in place once, so
    // that every line lies in the buffer as it is read.
    size_t kept = 0;
    for (size_t i = 0; i < size; ++i)
      if (text[i] != '\r' || (i + 1 < size && text[i + 1] == '\n')) text[kept++] = text[i];
    size = kept;
  }
  // Every LF starts the next line: found 16 bytes at a time, each set bit of a block's
  // mask one line, written straight into room counted beforehand.
  std::vector<std::uint32_t>& starts = s.starts;
  starts.resize(breaks.lf + 3);
  std::uint32_t* out = starts.data();
  *out++ = 0;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i lfByte = _mm_set1_epi8('\n');
  for (; i + 16 <= size; i += 16) {
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)), lfByte)));
    while (mask) {
      *out++ = static_cast<std::uint32_t>(i + static_cast<size_t>(__builtin_ctz(mask)) + 1);
      mask &= mask - 1;
    }
  }
#endif
  for (; i < size; ++i)
    if (text[i] == '\n') *out++ = static_cast<std::uint32_t>(i + 1);
  // The entry after the last LF is where a next line would begin: a line when bytes
  // follow, else the end of the last line.
  size_t pos = out[-1];
  --out;
  if (unbroken) {  // the last line, without a break
    *out++ = static_cast<std::uint32_t>(pos);
    pos = size + 1;
  }
  if (tail) *out++ = static_cast<std::uint32_t>(pos++);
  *out++ = static_cast<std::uint32_t>(pos);
  starts.resize(static_cast<size_t>(out - starts.data()));
  s.size = size;
  count_ = starts.size() - 1;
}

std::string_view TextLines::CrLfText() const {
  if (count_ == 0) return {};
  const Shared& s = *shared_;
  const size_t begin = s.starts[first_], end = s.starts[first_ + count_];
  if (end > s.size) return {};  // the last line has no break
  size_t letters = 0;
  for (size_t i = 0; i < count_; ++i) letters += (*this)[i].size();
  if (end - begin != letters + 2 * count_) return {};
  return {s.text + begin, end - begin};
}

size_t TextLines::Find(std::string_view line, size_t from) const {
  if (!shared_ || from >= count_) return count_;
  const Shared& s = *shared_;
  const std::uint32_t* starts = s.starts.data() + first_;
  if (line.empty() || line.find('\n') != std::string_view::npos) {
    for (size_t i = from; i < count_; ++i)
      if ((*this)[i] == line) return i;
    return count_;
  }
  // The text is searched for the bytes (one fast pass over text that rarely holds
  // them), and each place found is taken when a line begins there and is just that.
  const char* const text = s.text;
  size_t pos = starts[from];
  const size_t end = std::min<size_t>(starts[count_], s.size);  // the last entries may lie past the text
  while (pos < end) {
    const void* hit = ::memmem(text + pos, end - pos, line.data(), line.size());
    if (!hit) break;
    const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - text);
    const size_t i = static_cast<size_t>(std::upper_bound(starts + from, starts + count_, at) - starts) - 1;
    if (starts[i] == at && (*this)[i] == line) return i;
    pos = at + 1;
  }
  return count_;
}

TextLines TextLines::Slice(size_t first, size_t count) const {
  TextLines part;
  if (first > count_) first = count_;
  part.shared_ = shared_;
  part.first_ = first_ + first;
  part.count_ = std::min(count, count_ - first);
  return part;
}

std::vector<String> TextLines::ToVector() const {
  std::vector<String> all;
  all.reserve(count_);
  for (size_t i = 0; i < count_; ++i) all.emplace_back((*this)[i]);
  return all;
}

bool TextLines::operator==(const TextLines& other) const {
  if (count_ != other.count_) return false;
  for (size_t i = 0; i < count_; ++i)
    if ((*this)[i] != other[i]) return false;
  return true;
}

}  // namespace rtl
