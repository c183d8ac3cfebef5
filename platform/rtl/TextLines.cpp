#include "platform/rtl/TextLines.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/rtl/detail/LineScan.h"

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
  if (const void* eof = std::memchr(text, '\x1a', size)) size = static_cast<size_t>(static_cast<const char*>(eof) - text);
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
  std::vector<std::uint32_t>& starts = s.starts;
  starts.reserve(breaks.lf + 3);
  size_t pos = 0;
  const char* end = text + size;
  while (const char* lf = detail::FindLF(text + pos, end)) {
    starts.push_back(static_cast<std::uint32_t>(pos));
    pos = static_cast<size_t>(lf - text) + 1;
  }
  if (unbroken) {  // the last line, without a break
    starts.push_back(static_cast<std::uint32_t>(pos));
    pos = size + 1;
  }
  if (tail) starts.push_back(static_cast<std::uint32_t>(pos++));
  starts.push_back(static_cast<std::uint32_t>(pos));
  count_ = starts.size() - 1;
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
