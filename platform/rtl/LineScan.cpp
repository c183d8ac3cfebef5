#include "platform/rtl/detail/LineScan.h"

#include <algorithm>

#include "platform/rtl/Checks.h"

namespace rtl::detail {

Breaks CountBreaks(const char* text, size_t size) {
  Breaks n;
  size_t i = 0;
#if VOKABO_SSE2
  // Every block but the last reads one byte past its end (the follower of its CRs): the
  // blocks stop before the last byte, so the byte read is in the text.
  if (size > 16) {
    const size_t blocks = (size - 1) / 16;
    const __m128i crByte = _mm_set1_epi8('\r'), lfByte = _mm_set1_epi8('\n');
    for (size_t done = 0; done < blocks;) {
      const size_t run = std::min(blocks - done, bytes::kLaneRounds);
      __m128i lf = _mm_setzero_si128(), cr = _mm_setzero_si128(), crlf = _mm_setzero_si128();
      for (size_t k = 0; k < run; ++k) {
        const char* p = text + (done + k) * 16;
        VOKABO_ASSERT(p + 16 < text + size);
        const __m128i here = bytes::Load(p);
        const __m128i next = bytes::Load(p + 1);
        const __m128i isCr = _mm_cmpeq_epi8(here, crByte);
        lf = bytes::CountInLanes(lf, _mm_cmpeq_epi8(here, lfByte));
        cr = bytes::CountInLanes(cr, isCr);
        crlf = bytes::CountInLanes(crlf, _mm_and_si128(isCr, _mm_cmpeq_epi8(next, lfByte)));
      }
      n.lf += bytes::LaneSum(lf);
      n.cr += bytes::LaneSum(cr);
      n.crlf += bytes::LaneSum(crlf);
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
  loneCr_ = breaks.cr != breaks.crlf;
}

// The result views scratch_, so the next call overwrites it.
std::string_view LineCursor::Clean(const char* start, size_t length) {
  scratch_.clear();
  for (size_t i = 0; i < length; ++i)
    if (start[i] != '\r') scratch_.push_back(start[i]);
  return scratch_;
}

}  // namespace rtl::detail
