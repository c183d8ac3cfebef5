/*
 * Counts the line breaks of a text and prepares a cursor over it. The constructor first cuts the
 * text at its end, then counts what remains, so the break count and the lone-CR flag describe the
 * trimmed text alone. Clean copies a line without its CRs.
 */
#include "platform/rtl/detail/LineScan.h"

#include <algorithm>

namespace rtl::detail {

Breaks CountBreaks(const char* text, size_t size) {
  Breaks n;
  size_t i = 0;
#if defined(__SSE2__)
  if (size > 16) {
    // At least one byte stays for the loop below, since each block also loads the byte after its
    // 16: 33 bytes give 2 blocks, 32 only 1.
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
        // Each 64-bit half sums eight lanes, at most 8 * 255 = 2040, so 16 bits hold it.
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

LineCursor::LineCursor(const char* text, size_t size) : text_(text), size_(size) {
  if (const void* eof = std::memchr(text, '\x1a', size))
    size_ = static_cast<size_t>(static_cast<const char*>(eof) - text);
  // A CR as the very last byte gives one more line, which is empty.
  if (size_ > 0 && text_[size_ - 1] == '\r') {
    --size_;
    tail_ = 1;
  }
  const Breaks breaks = CountBreaks(text_, size_);
  lineBreaksLeft_ = breaks.lf;
  // A CR before an LF is in both counts, so they differ only when some CR has no LF after it.
  loneCR_ = breaks.cr != breaks.crlf;
}

// The result views scratch_, so the next call overwrites it.
std::string_view LineCursor::Clean(const char* start, size_t length) {
  scratch_.clear();
  for (size_t i = 0; i < length; ++i)
    if (start[i] != '\r') scratch_.push_back(start[i]);
  return scratch_;
}

}  // namespace rtl::detail
