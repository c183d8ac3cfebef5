#include "platform/rtl/TextLines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "platform/rtl/ByteBlocks.h"
#include "platform/rtl/Checks.h"
#include "platform/rtl/detail/CodePageForms.h"
#include "platform/rtl/detail/Utf8Scan.h"

namespace rtl {

// ---- Starts ----

TextLines::Starts::~Starts() { std::free(near_); }

TextLines::Starts::Starts(Starts&& other) noexcept
    : groups_(std::move(other.groups_)),
      near_(std::exchange(other.near_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      count_(std::exchange(other.count_, 0)),
      wide_(std::move(other.wide_)) {}

TextLines::Starts& TextLines::Starts::operator=(Starts&& other) noexcept {
  if (this != &other) {
    std::free(near_);
    groups_ = std::move(other.groups_);
    near_ = std::exchange(other.near_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
    count_ = std::exchange(other.count_, 0);
    wide_ = std::move(other.wide_);
  }
  return *this;
}

void TextLines::Starts::Reserve(size_t more) {
  if (count_ + more <= capacity_) return;
  const size_t capacity = std::max(count_ + more, capacity_ + capacity_ / 2);
  void* grown = std::realloc(near_, capacity * sizeof(std::uint16_t));
  if (!grown) throw std::bad_alloc();
  near_ = static_cast<std::uint16_t*>(grown);
  capacity_ = capacity;
  groups_.reserve(capacity / kGroup + 1);
}

void TextLines::Starts::Append(const std::uint32_t* starts, size_t n) {
  size_t j = 0;
  while (j < n && (count_ & (kGroup - 1)) != 0) Push(starts[j++]);
  for (; j + kGroup <= n; j += kGroup) {
    const std::uint32_t first = starts[j];
    if (starts[j + kGroup - 1] - first > 0xFFFF) {
      for (size_t k = 0; k < kGroup; ++k) Push(starts[j + k]);
      continue;
    }
    groups_.push_back(Group{first});
    std::uint16_t* near = near_ + count_;
    for (size_t k = 0; k < kGroup; ++k) near[k] = static_cast<std::uint16_t>(starts[j + k] - first);
    count_ += kGroup;
  }
  while (j < n) Push(starts[j++]);
}

void TextLines::Starts::openGroup(std::uint32_t start) { groups_.push_back(Group{start}); }

void TextLines::Starts::pushWide(std::uint32_t start) {
  Group& g = groups_.back();
  if (g.wide == kNarrow) {  // the group's starts so far, moved out in full
    g.wide = static_cast<std::uint32_t>(wide_.size());
    for (size_t i = count_ & ~(kGroup - 1); i < count_; ++i) wide_.push_back(g.first + near_[i]);
  }
  wide_.push_back(start);
}

void TextLines::Starts::popTo(size_t count) {
  const size_t groups = (count + kGroup - 1) / kGroup;
  while (groups_.size() > groups) {
    if (groups_.back().wide != kNarrow) wide_.resize(groups_.back().wide);
    groups_.pop_back();
  }
  if (!groups_.empty() && groups_.back().wide != kNarrow)
    wide_.resize(groups_.back().wide + (count - (groups - 1) * kGroup));
  count_ = count;
}

// ---- the split ----

namespace {

// Regions split at a time: room for their starts is made before each.
constexpr size_t kRegion = 1 << 16;

// What a split of a range found besides the lines.
enum Found : unsigned { kLoneCr = 1, kEndMark = 2, kMalformed = 4 };

#if VOKABO_SSE2
// The starts of lines found 16 bytes at a time, gathered without a branch per line
// (the number of LFs in a block is the least predictable thing in a text) and handed
// on in whole groups.
struct Gathered {
  static constexpr size_t kSize = 2048;
  std::uint32_t buffer[kSize];
};

// One start after each LF of a block at `at`, its LFs given by the bits of `lf`, added
// at buffer + n; the new n is returned.
inline size_t gather(std::uint32_t* buffer, size_t n, size_t at, unsigned lf) {
  const auto base = static_cast<std::uint32_t>(at + 1);
  VOKABO_ASSERT(n + 16 <= Gathered::kSize);  // a block's LFs and the two written whatever it holds
  return static_cast<size_t>(
      bytes::LineStarts(buffer + n, lf, [base](unsigned bit) { return base + static_cast<std::uint32_t>(bit); }) -
      buffer);
}
#endif

// Every LF of [from, to) starts a line, recorded 16 bytes at a time. A CR of the range
// not followed by an LF is told by the result; the bytes up to `end` are known (a CR
// as the last of them is left to the caller, who knows what follows it).
unsigned splitLf(const char* text, size_t from, size_t to, size_t end, TextLines::Starts& starts) {
  starts.Reserve(to - from + 4);
  size_t i = from;
  unsigned found = 0;
#if VOKABO_SSE2
  {
    Gathered g;
    size_t n = 0;
    unsigned lone = 0, crLast = 0;
    // Whole blocks within the range: this loop reads no byte past `to`.
    for (; i + 16 <= to; i += 16) {
      const __m128i block = bytes::Load(text + i);
      const unsigned lf = bytes::Matches(block, '\n');
      const unsigned cr = bytes::Matches(block, '\r');
      lone |= bytes::LoneCrs(cr, lf, crLast);
      crLast = cr >> 15;
      n = gather(g.buffer, n, i, lf);
      if (n > Gathered::kSize - 16) [[unlikely]] {
        starts.Append(g.buffer, n);
        n = 0;
      }
    }
    starts.Append(g.buffer, n);
    if (crLast && i < end && text[i] != '\n') lone = 1;
    if (lone) found |= kLoneCr;
  }
#endif
  for (; i < to; ++i) {
    if (text[i] == '\n') starts.Push(static_cast<std::uint32_t>(i + 1));
    if (text[i] == '\r' && i + 1 < end && text[i + 1] != '\n') found |= kLoneCr;
  }
  return found;
}

using detail::SequenceAt;

// The same split of [from, to) while the bytes are checked to be well-formed UTF-8;
// `check` is where the next sequence to check begins (it may lie up to three bytes into
// the next range). What it found as above, or kMalformed at the first sequence that is
// not well-formed.
unsigned splitWellFormed(const char* text, size_t from, size_t to, size_t end, size_t& check,
                         TextLines::Starts& starts) {
  const auto* u = reinterpret_cast<const unsigned char*>(text);
  starts.Reserve(to - from + 4);
  size_t i = from;
  unsigned found = 0;
#if VOKABO_SSE2
  Gathered g;
  size_t n = 0;
  __m128i mark = _mm_setzero_si128();
  unsigned lone = 0;
  // Each block below reads the byte after it as well (the follower of its last CR, and
  // of its last lead byte): hence `<` where the plain split has `<=`, and the byte read
  // is still in the range.
  for (; i + 16 < to; i += 16) {
    VOKABO_ASSERT(i + 16 < end);
    const __m128i block = bytes::Load(text + i);
    const unsigned high = bytes::HighBytes(block);
    if (high != 0 || check > i) {
      // Text of ASCII and two-byte letters (Czech, Cyrillic, Greek) is checked 16
      // bytes at a time; anything else byte by byte.
      const size_t carried = check - i;  // 0, or 1 after a lead byte as the last one
      bool lastLeads = false;
      if (carried <= 1 && detail::TwoByteLettersBlock(block, static_cast<unsigned>(carried), lastLeads)) {
        check = i + 16;
        if (lastLeads) {  // the next byte must continue it
          if ((u[i + 16] & 0xC0) != 0x80) return kMalformed;
          ++check;
        }
      } else {
        // Sequences that begin in this block; the last may end up to three bytes into
        // the next, which SequenceAt reads only up to `end`.
        while (check < i + 16) {
          if (u[check] < 0x80) {
            ++check;
            continue;
          }
          const int n = SequenceAt(u + check, u + end);
          if (n == 0) return kMalformed;
          check += static_cast<size_t>(n);
        }
      }
    } else {
      check = i + 16;
    }
    const unsigned lf = bytes::Matches(block, '\n');
    const unsigned cr = bytes::Matches(block, '\r');
    mark = _mm_or_si128(mark, _mm_cmpeq_epi8(block, _mm_set1_epi8('\x1a')));
    // The last CR's follower is the byte after the block, read here.
    lone |= bytes::LoneCrsBeforeNext(cr, lf, static_cast<unsigned>(text[i + 16] == '\n'));
    n = gather(g.buffer, n, i, lf);
    if (n > Gathered::kSize - 16) [[unlikely]] {
      starts.Append(g.buffer, n);
      n = 0;
    }
  }
  starts.Append(g.buffer, n);
  if (lone) found |= kLoneCr;
  if (bytes::HighBytes(mark)) found |= kEndMark;
#endif
  for (; i < to; ++i) {
    if (text[i] == '\n') starts.Push(static_cast<std::uint32_t>(i + 1));
    if (text[i] == '\r' && i + 1 < end && text[i + 1] != '\n') found |= kLoneCr;
    if (text[i] == '\x1a') found |= kEndMark;
    if (i < check) continue;
    if (u[i] < 0x80) {
      check = i + 1;
      continue;
    }
    const int n = SequenceAt(u + i, u + end);
    if (n == 0) return found | kMalformed;
    check = i + static_cast<size_t>(n);
  }
  return found;
}

// The entries after the last LF: where a next line would begin is a line when bytes
// follow (`unbroken`), and a CR as the very last byte (`tail`) gives one more, empty.
void closeStarts(TextLines::Starts& starts, size_t size, bool unbroken, bool tail) {
  size_t pos = starts.Back();
  starts.Pop();
  if (unbroken) {  // the last line, without a break
    starts.Push(static_cast<std::uint32_t>(pos));
    pos = size + 1;
  }
  if (tail) starts.Push(static_cast<std::uint32_t>(pos++));
  starts.Push(static_cast<std::uint32_t>(pos));
}

void checkSize(size_t size) {
  if (size + 2 > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
}

}  // namespace

void TextLines::FreeText::operator()(char* p) const { std::free(p); }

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

// The split of a whole text: up to its first 0x1A, its lone CRs closed up in place (the
// rare text that has any, and only then), and a start recorded after every LF.
void TextLines::split(Shared& s, char* text, size_t size) {
  s.text = text;
  if (const void* eof = std::memchr(text, '\x1a', size))
    size = static_cast<size_t>(static_cast<const char*>(eof) - text);
  // A CR as the very last byte: one more line, which is empty.
  const bool tail = size > 0 && text[size - 1] == '\r';
  if (tail) --size;
  checkSize(size);
  // Bytes after the last LF make one more line, even lone CRs that leave it empty.
  const bool unbroken = size > 0 && text[size - 1] != '\n';
  Starts& starts = s.starts;
  starts.Reserve(2);
  starts.Push(0);
  bool loneCr = false;
  for (size_t from = 0; from < size; from += kRegion)
    loneCr |= (splitLf(text, from, std::min(size, from + kRegion), size, starts) & kLoneCr) != 0;
  if (size > 0 && text[size - 1] == '\r') loneCr = true;  // a CR before a last CR
  if (loneCr) {
    size_t kept = 0;
    for (size_t i = 0; i < size; ++i)
      if (text[i] != '\r' || (i + 1 < size && text[i + 1] == '\n')) text[kept++] = text[i];
    size = kept;
    starts.Clear();
    starts.Push(0);
    for (size_t from = 0; from < size; from += kRegion)
      splitLf(text, from, std::min(size, from + kRegion), size, starts);
  }
  closeStarts(starts, size, unbroken, tail);
  s.size = size;
  count_ = starts.size() - 1;
}

bool TextLines::SplitWellFormed(std::unique_ptr<char[]>& bytes, char* text, size_t size, TextLines& out) {
  auto s = std::make_shared<Shared>();
  s->text = text;
  const bool tail = size > 0 && text[size - 1] == '\r';
  const size_t lines = tail ? size - 1 : size;
  checkSize(size);
  Starts& starts = s->starts;
  starts.Reserve(2);
  starts.Push(0);
  unsigned found = 0;
  size_t check = 0;
  for (size_t from = 0; from < lines; from += kRegion) {
    found |= splitWellFormed(text, from, std::min(lines, from + kRegion), size, check, starts);
    // Bytes after an end mark need not be well-formed: a text that has one is checked
    // again up to it, by the caller.
    if (found & kMalformed) return false;
  }
  if (found & kEndMark) return false;
  s->bytes = std::move(bytes);
  if (found & kLoneCr) {
    starts.Clear();
    out.split(*s, text, size);  // the rare text with lone CRs: closed up and split again
  } else {
    closeStarts(starts, lines, lines > 0 && text[lines - 1] != '\n', tail);
    s->size = lines;
    out.count_ = starts.size() - 1;
  }
  out.first_ = 0;
  out.shared_ = std::move(s);
  return true;
}

// ---- a Windows-1250 piece decoded and split in one pass ----

DecodedLines Windows1250LinesAt(std::string_view bytes, char* out, std::size_t outRoom, std::uint32_t origin,
                                std::uint32_t* starts, std::size_t startsRoom) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = s + bytes.size();
  const detail::Utf8Char* form = detail::Windows1250Forms();
  char* d = out;
  char* const outEnd = out + outRoom;
  std::uint32_t* line = starts;
  std::uint32_t* const startsEnd = starts + startsRoom;
  DecodedLines r;
  const auto place = [&](const char* at) { return origin + static_cast<std::uint32_t>(at - out); };
#if VOKABO_SSE2 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  const std::uint64_t* pairs = detail::Windows1250PairForms();
  __m128i mark = _mm_setzero_si128();
  unsigned lone = 0, crLast = 0;
  for (; end - s >= 16; s += 16) {
    const __m128i block = bytes::Load(s);
    const unsigned high = bytes::HighBytes(block);
    const unsigned lf = bytes::Matches(block, '\n');
    const unsigned cr = bytes::Matches(block, '\r');
    mark = _mm_or_si128(mark, _mm_cmpeq_epi8(block, _mm_set1_epi8('\x1a')));
    lone |= bytes::LoneCrs(cr, lf, crLast);
    crLast = cr >> 15;
    // Where each pair of the block begins in the output, and where the last one ends.
    const char* at[9];
    if (high == 0) {
      VOKABO_ASSERT(d + 16 <= outEnd);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), block);
      for (int k = 0; k < 9; ++k) at[k] = d + 2 * k;
      d += 16;
    } else {
      // Each pair's form is copied whole (eight bytes, the rest written over next) and
      // the end moved on by its length, without a branch.
      for (int k = 0; k < 8; ++k) {
        at[k] = d;
        std::uint16_t pair;
        std::memcpy(&pair, s + 2 * k, 2);
        const std::uint64_t f = pairs[pair];
        VOKABO_ASSERT(d + 8 <= outEnd);
        std::memcpy(d, &f, 8);
        d += f >> 56;
      }
      at[8] = d;
    }
    // The line after the LF at byte `bit` starts after that LF's form, which is ASCII:
    // for an LF as a pair's first byte (an even bit) one byte into the pair that begins
    // at at[bit / 2], for an LF as its second byte (an odd bit) at the pair's end, the
    // next pair's beginning at[bit / 2 + 1]. (bit + 1) >> 1 gives bit / 2 for the even
    // bit and bit / 2 + 1 for the odd one, and ~bit & 1 the one byte of the even case;
    // bit 16 (no LF) reads at[8], which is set.
    VOKABO_ASSERT(line + 18 <= startsEnd);
    line = bytes::LineStarts(line, lf, [&](unsigned bit) { return place(at[(bit + 1) >> 1]) + (~bit & 1); });
  }
  if (crLast && s < end && *s != '\n') lone = 1;
  r.loneCr = lone != 0;
  r.endMark = bytes::HighBytes(mark) != 0;
#endif
  // The rest byte by byte.
  for (; s < end; ++s) {
    const detail::Utf8Char& c = form[*s];
    VOKABO_ASSERT(d + 4 <= outEnd);
    std::memcpy(d, c.bytes, 4);
    d += c.size;
    if (*s == '\n') {
      VOKABO_ASSERT(line < startsEnd);
      *line++ = place(d);
    }
    if (*s == '\r' && s + 1 < end && s[1] != '\n') r.loneCr = true;
    if (*s == 0x1A) r.endMark = true;
  }
  r.lastCr = !bytes.empty() && bytes.back() == '\r';
  r.end = d;
  r.starts = static_cast<std::size_t>(line - starts);
  return r;
}

// ---- Builder ----

struct TextLines::Builder::State {
  std::unique_ptr<char, FreeText> text;
  size_t size = 0;          // the bytes of text
  size_t capacity = 0;      // the bytes of room
  bool splitAgain = false;  // a lone CR or an end mark
  Starts starts;
};

TextLines::Builder::Builder(size_t expected) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.capacity = expected + 16;
  s.text.reset(static_cast<char*>(std::malloc(s.capacity)));
  if (!s.text) throw std::bad_alloc();
  // Two bytes of starts for every eight of text, a line shorter than any word list's
  // lines are on average; more is grown to.
  s.starts.Reserve(expected / 8 + 2);
  s.starts.Push(0);
}

TextLines::Builder::~Builder() = default;

char* TextLines::Builder::Room(size_t bytes) {
  State& s = *state_;
  checkSize(s.size + bytes);
  if (s.size + bytes + 16 > s.capacity) {
    const size_t capacity = std::max(s.size + bytes + 16, s.capacity + s.capacity / 2);
    char* grown = static_cast<char*>(std::realloc(s.text.get(), capacity));
    if (!grown) throw std::bad_alloc();
    (void)s.text.release();
    s.text.reset(grown);
    s.capacity = capacity;
  }
  return s.text.get() + s.size;
}

std::uint32_t TextLines::Builder::Size() const { return static_cast<std::uint32_t>(state_->size); }

void TextLines::Builder::Added(size_t bytes, const std::uint32_t* starts, size_t count, bool loneCr, bool endMark) {
  State& s = *state_;
  s.size += bytes;
  s.starts.Reserve(count + 4);
  s.starts.Append(starts, count);
  s.splitAgain |= loneCr || endMark;
}

TextLines TextLines::Builder::Finish() {
  State& st = *state_;
  auto s = std::make_shared<Shared>();
  char* text = st.text.get();
  s->built = std::move(st.text);
  TextLines out;
  size_t size = st.size;
  // The rare text with lone CRs or an end mark is split again as a whole.
  if (st.splitAgain) {
    out.split(*s, text, size);
  } else {
    s->starts = std::move(st.starts);
    s->starts.Reserve(4);
    const bool tail = size > 0 && text[size - 1] == '\r';
    const size_t lines = tail ? size - 1 : size;
    closeStarts(s->starts, lines, lines > 0 && text[lines - 1] != '\n', tail);
    s->text = text;
    s->size = lines;
    out.count_ = s->starts.size() - 1;
  }
  out.shared_ = std::move(s);
  return out;
}

// ---- reading the lines ----

std::string_view TextLines::CrLfText() const {
  if (count_ == 0) return {};
  const Shared& s = *shared_;
  const size_t begin = s.starts.At(first_), end = s.starts.At(first_ + count_);
  if (end > s.size) return {};  // the last line has no break
  size_t letters = 0;
  for (size_t i = 0; i < count_; ++i) letters += (*this)[i].size();
  if (end - begin != letters + 2 * count_) return {};
  return {s.text + begin, end - begin};
}

namespace {

// Where `needle` (two bytes or more) first occurs in [text, text + size), or npos: its
// first and last bytes compared 16 places at a time, the rest only where both match.
size_t search(const char* text, size_t size, std::string_view needle) {
  const size_t n = needle.size();
  if (n > size) return std::string_view::npos;
  size_t i = 0;
#if VOKABO_SSE2
  const __m128i first = _mm_set1_epi8(needle.front()), last = _mm_set1_epi8(needle.back());
  const auto matches = [&](size_t at) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + n - 1));
    VOKABO_ASSERT(at + n - 1 + 16 <= size);
    return _mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last));
  };
  // 64 places at a time, where none is the most likely.
  while (i + n - 1 + 64 <= size && _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(matches(i), matches(i + 16)),
                                                                  _mm_or_si128(matches(i + 32), matches(i + 48)))) == 0)
    i += 64;
  for (; i + n - 1 + 16 <= size; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + n - 1));
    unsigned both =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
    while (both) {
      const size_t at = i + static_cast<size_t>(__builtin_ctz(both));
      if (std::memcmp(text + at, needle.data(), n) == 0) return at;
      both &= both - 1;
    }
    // Past a place that was not the needle: 64 at a time again, from the next block on
    // (i + 16), since every place of this block was just looked at; the loop's `+= 16`
    // then steps past the last block the skip found empty.
    while (i + 16 + n - 1 + 64 <= size &&
           _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(matches(i + 16), matches(i + 32)),
                                          _mm_or_si128(matches(i + 48), matches(i + 64)))) == 0)
      i += 64;
  }
#endif
  for (; i + n <= size; ++i)
    if (text[i] == needle.front() && std::memcmp(text + i, needle.data(), n) == 0) return i;
  return std::string_view::npos;
}

}  // namespace

size_t TextLines::Find(std::string_view line, size_t from) const {
  if (!shared_ || from >= count_) return count_;
  const Shared& s = *shared_;
  const Starts& starts = s.starts;
  if (line.size() < 2 || line.find('\n') != std::string_view::npos) {
    for (size_t i = from; i < count_; ++i)
      if ((*this)[i] == line) return i;
    return count_;
  }
  // The text is searched for the bytes (one fast pass over text that rarely holds
  // them), and each place found is taken when a line begins there and is just that.
  const char* const text = s.text;
  size_t pos = starts.At(first_ + from);
  const size_t end = std::min<size_t>(starts.At(first_ + count_), s.size);  // the last entries may lie past the text
  size_t lo = from;  // lines before `lo` begin before the place searched
  while (pos < end) {
    const size_t found = search(text + pos, end - pos, line);
    if (found == std::string_view::npos) break;
    const size_t at = pos + found;
    // The last line that begins at or before `at`.
    size_t hi = count_;
    while (hi - lo > 1) {
      const size_t mid = lo + (hi - lo) / 2;
      if (starts.At(first_ + mid) <= at)
        lo = mid;
      else
        hi = mid;
    }
    if (starts.At(first_ + lo) == at && (*this)[lo] == line) return lo;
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
