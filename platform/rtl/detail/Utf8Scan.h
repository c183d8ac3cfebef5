// Checks of UTF-8 bytes shared by the run-time library's readers; not for use outside
// the run-time library.
#pragma once

#include <cstddef>

#include "platform/rtl/ByteBlocks.h"

namespace rtl::detail {

// The length of the well-formed sequence at s (1 for an ASCII byte), 0 when none starts
// there.
inline int SequenceAt(const unsigned char* s, const unsigned char* end) {
  const unsigned b = s[0];
  const std::ptrdiff_t left = end - s;
  auto cont = [&](int i) { return (s[i] & 0xC0) == 0x80; };
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return left >= 2 && cont(1) ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    if (left < 3 || !cont(1) || !cont(2)) return 0;
    if (b == 0xE0 && s[1] < 0xA0) return 0;   // overlong
    if (b == 0xED && s[1] >= 0xA0) return 0;  // a surrogate
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    if (left < 4 || !cont(1) || !cont(2) || !cont(3)) return 0;
    if (b == 0xF0 && s[1] < 0x90) return 0;   // overlong
    if (b == 0xF4 && s[1] >= 0x90) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

#if VOKABO_SSE2
// Whether a block of 16 bytes is ASCII and two-byte letters (Latin, Greek, Cyrillic):
// every continuation byte follows a lead byte C2..DF (the first one may follow the
// block before's last byte, when `carried` is 1) and nothing else beyond ASCII is in
// it. Every lead byte but the last is then followed by its continuation; `lastLeads`
// tells whether the last byte is a lead byte, whose continuation must be the next byte.
//
// The compares are safe though SSE2 compares bytes as signed: 0x80 to 0xFF are -128 to
// -1, in their order, and ASCII (0 to 127) lies above every one of them. So "below
// 0xC0" is the continuation bytes 80 to BF alone, and "above 0xC1 and below 0xE0" the
// lead bytes C2 to DF alone; no ASCII byte is in either mask.
inline bool TwoByteLettersBlock(__m128i block, unsigned carried, bool& lastLeads) {
  const auto high = bytes::HighBytes(block);
  const auto continuation =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(block, _mm_set1_epi8(static_cast<char>(0xC0)))));
  const auto lead = static_cast<unsigned>(
      _mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8(static_cast<char>(0xC1))),
                                      _mm_cmplt_epi8(block, _mm_set1_epi8(static_cast<char>(0xE0))))));
  lastLeads = (lead >> 15) != 0;
  return (high & ~(continuation | lead)) == 0 && continuation == (((lead << 1) | carried) & 0xFFFF);
}
#endif

}  // namespace rtl::detail
