// The tricks of the fast byte scans, each written once: the run-time library's, the
// store's, the converter's and the word field's scans call these and write none of them
// out again. tests/rtl/ByteBlocksTest.cpp holds each against its plain form and the
// example below; the scans that call them are tested against plain references
// (tests/support/Reference.h).
//
// VOKABO_SSE2 is 1 where the 16-byte paths are built: the processor has SSE2 and the
// build did not switch them off (the CMake option VOKABO_SIMD=OFF builds every scan's
// byte-by-byte path instead, so that both stay tested).
//
// A worked example, one block of 16 bytes (byte 0 first, as the bits of a mask go):
//
//   byte   0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15
//          k  o  E8 k  a  CR LF C3 A1 CR x  LF a  b  c  CR
//
// - Matches(block, '\n') is the mask 0x0840 (bits 6 and 11), Matches(block, '\r') the
//   mask 0x8220 (bits 5, 9 and 15); HighBytes(block) is 0x0184 (E8, C3, A1).
// - LoneCrs(cr, lf, crBefore): a CR is followed by an LF when the LF mask shifted down
//   by one has its bit, so cr & ~(lf >> 1) keeps bits 9 and 15. Bit 15's follower is
//   the next block's first byte, so bit 15 is left out here (& 0x7FFF) and its CR is
//   carried as crBefore (cr >> 15) into the next block's call, where it is lone unless
//   that block's bit 0 is an LF. Here: 0x0200, the CR at byte 9. Where the byte after
//   the block is at hand, LoneCrsBeforeNext(cr, lf, nextIsLf) tells bit 15 at once:
//   0x0200 when that byte is an LF, 0x8200 when it is not.
// - CountInLanes(lanes, compare): a compare gives 0xFF (-1) in each lane where it holds,
//   so subtracting it adds one to that lane's count; after at most kLaneRounds blocks
//   (a lane then holds 255 at most) LaneSum adds the 16 lanes with _mm_sad_epu8, which
//   sums the absolute differences from zero of each half's eight bytes into the low 16
//   bits of each 64-bit half: counted against '\n' this block gives lanes 6 and 11 at 1,
//   sums 1 and 1, total 2.
// - LineStarts(out, lf, startAt): a line starts after each LF. startAt(bit) gives the
//   start after the LF at that bit; the first two are written whatever the mask holds
//   (ctz of lf | 0x10000 is 16 when no LF is left, a harmless start written but not
//   kept), and the out pointer moves by how many there were. Here it writes the starts
//   after bits 6 and 11 and moves on by two, without a branch; only a block with three
//   LFs or more loops.
// - Ones(bits) counts the set bits of 64 without a library call: the sums of pairs,
//   then of nibbles, then of bytes (0x0840 gives 2).
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) && !defined(VOKABO_NO_SIMD)
#define VOKABO_SSE2 1
#include <emmintrin.h>
#else
#define VOKABO_SSE2 0
#endif

namespace rtl::bytes {

// The set bits of a 64-bit mask, in plain arithmetic: a popcount builtin is a call into
// the compiler's library where the build does not assume the instruction.
inline int Ones(std::uint64_t bits) {
  bits = bits - ((bits >> 1) & 0x5555555555555555u);
  bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

// The CRs of a 16-byte block that no LF follows, by the block's CR and LF masks; the
// last byte's CR is left to the next block, which gets it as `crBefore` (1 when the
// block before ended with a CR) and tells it lone as its bit 0 when its first byte is no
// LF.
inline unsigned LoneCrs(unsigned cr, unsigned lf, unsigned crBefore) {
  return (cr & ~(lf >> 1) & 0x7FFF) | (crBefore & ~lf & 1);
}

// The same where the byte after the block is at hand: `nextIsLf` (0 or 1) says whether
// it is an LF, and the last byte's CR is told here too.
inline unsigned LoneCrsBeforeNext(unsigned cr, unsigned lf, unsigned nextIsLf) {
  return cr & ~((lf >> 1) | (nextIsLf << 15));
}

// One line start for each LF of a block, its LFs the bits of `lf`, written at `out` in
// order; startAt(bit) gives the start after the LF at that bit (and is called with 16
// for a start written and not kept). Two starts are written whatever the block holds,
// so `out` has room for two more than the block's LFs; the end of what is kept is
// returned.
template <typename StartAt>
inline std::uint32_t* LineStarts(std::uint32_t* out, unsigned lf, StartAt startAt) {
  out[0] = startAt(static_cast<unsigned>(__builtin_ctz(lf | 0x10000)));
  const unsigned first = lf != 0;
  lf &= lf - 1;
  out[first] = startAt(static_cast<unsigned>(__builtin_ctz(lf | 0x10000)));
  out += first + (lf != 0);
  lf &= lf - 1;
  while (lf) [[unlikely]] {
      *out++ = startAt(static_cast<unsigned>(__builtin_ctz(lf)));
      lf &= lf - 1;
    }
  return out;
}

#if VOKABO_SSE2
inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
// One bit per byte: the bytes of the block that are c.
inline unsigned Matches(__m128i block, char c) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
}
// One bit per byte: the bytes from 0x80 on.
inline unsigned HighBytes(__m128i block) { return static_cast<unsigned>(_mm_movemask_epi8(block)); }

// Blocks a lane count takes before a lane, adding at most one a block, could overflow.
constexpr std::size_t kLaneRounds = 255;
// Adds one to each byte lane where `compare` holds 0xFF (a compare's "true").
inline __m128i CountInLanes(__m128i lanes, __m128i compare) { return _mm_sub_epi8(lanes, compare); }
// The sum of the 16 byte lanes.
inline std::size_t LaneSum(__m128i lanes) {
  const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
  return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) + static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
}
#endif

}  // namespace rtl::bytes
