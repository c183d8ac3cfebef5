// The tricks of ByteBlocks.h, each against the plain form of what it says it gives:
// the worked example of its first comment, and random masks and blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/rtl/ByteBlocks.h"

using namespace rtl::bytes;

TEST(ByteBlocks, TheWorkedExampleIsWhatTheTricksGive) {
  // Bit i of a mask stands for byte i: the CRs at 5, 9 and 15 make 0x8220, the LFs at 6 and 11
  // make 0x0840.
  const char block[17] = "ko\xE8ka\r\n\xC3\xA1\rx\nabc\r";
  // The CR at 5 has its LF at 6 and the one at 9 is lone. What follows byte 15 lies in the next
  // block, so LoneCrs leaves that bit out, while LoneCrsBeforeNext settles it by its third
  // argument.
  EXPECT_EQ(LoneCrs(0x8220, 0x0840, 0), 0x0200u);
  EXPECT_EQ(LoneCrsBeforeNext(0x8220, 0x0840, 1), 0x0200u);
  EXPECT_EQ(LoneCrsBeforeNext(0x8220, 0x0840, 0), 0x8200u);
  EXPECT_EQ(Ones(0x0840), 2);
  std::uint32_t starts[18];
  // The result points just past the last start written, and the callback turns each bit into the
  // value stored: 6 becomes 7.
  EXPECT_EQ(LineStarts(starts, 0x0840, [](unsigned bit) { return bit + 1; }) - starts, 2);
  EXPECT_EQ(starts[0], 7u);
  EXPECT_EQ(starts[1], 12u);
#if VOKABO_SSE2
  const __m128i b = Load(block);
  EXPECT_EQ(Matches(b, '\n'), 0x0840u);
  EXPECT_EQ(Matches(b, '\r'), 0x8220u);
  EXPECT_EQ(HighBytes(b), 0x0184u);
  EXPECT_EQ(LaneSum(CountInLanes(_mm_setzero_si128(), _mm_cmpeq_epi8(b, _mm_set1_epi8('\n')))), 2u);
#else
  (void)block;
#endif
}

TEST(ByteBlocks, EachTrickIsItsPlainFormOnRandomMasks) {
  std::mt19937_64 random(27);
  for (int round = 0; round < 20000; ++round) {
    const std::uint64_t bits = random() >> (random() % 64);
    int ones = 0;
    for (int i = 0; i < 64; ++i) ones += (bits >> i) & 1;
    ASSERT_EQ(Ones(bits), ones) << bits;

    // A byte cannot be both CR and LF, so the two masks must not overlap.
    const unsigned cr = static_cast<unsigned>(random()) & 0xFFFF, lf = static_cast<unsigned>(random()) & 0xFFFF & ~cr;
    const unsigned crBefore = random() % 2;
    unsigned lone = 0;
    for (unsigned i = 0; i < 15; ++i)
      if (((cr >> i) & 1) && !((lf >> (i + 1)) & 1)) lone |= 1u << i;
    // A CR that ended the block before is reported at bit 0, unless this block opens with its LF.
    if (crBefore && !(lf & 1)) lone |= 1;
    ASSERT_EQ(LoneCrs(cr, lf, crBefore), lone) << cr << " " << lf << " " << crBefore;
    const unsigned nextIsLf = random() % 2;
    // Bit 0 may stand for the earlier block's CR, which LoneCrsBeforeNext is not given, so it is
    // cleared and set again from this block's own first byte.
    unsigned loneBeforeNext = lone & ~1u;
    if ((cr & 1) && !((lf >> 1) & 1)) loneBeforeNext |= 1;
    if (((cr >> 15) & 1) && !nextIsLf) loneBeforeNext |= 1u << 15;
    ASSERT_EQ(LoneCrsBeforeNext(cr, lf, nextIsLf), loneBeforeNext) << cr << " " << lf << " " << nextIsLf;

    std::vector<std::uint32_t> plain;
    for (unsigned i = 0; i < 16; ++i)
      if ((lf >> i) & 1) plain.push_back(100 + i);
    std::uint32_t out[18];
    std::uint32_t* end = LineStarts(out, lf, [](unsigned bit) { return 100 + bit; });
    ASSERT_EQ(std::vector<std::uint32_t>(out, end), plain) << lf;
  }
}

#if VOKABO_SSE2
// Up to the most blocks a lane count takes, each lane counted as often as its bytes
// matched.
TEST(ByteBlocks, LaneCountsAreThePlainCountsUpToTheirMostRounds) {
  std::mt19937 random(28);
  for (const std::size_t rounds : {std::size_t{1}, std::size_t{2}, std::size_t{100}, kLaneRounds}) {
    std::vector<char> bytes(rounds * 16);
    for (char& c : bytes) c = random() % 2 ? '\n' : 'a';
    // Random bytes would bring a lane only about halfway to its limit.
    if (rounds == kLaneRounds) std::fill(bytes.begin(), bytes.end(), '\n');  // every lane at its most
    __m128i lanes = _mm_setzero_si128();
    for (std::size_t r = 0; r < rounds; ++r)
      lanes = CountInLanes(lanes, _mm_cmpeq_epi8(Load(bytes.data() + 16 * r), _mm_set1_epi8('\n')));
    std::size_t plain = 0;
    for (const char c : bytes) plain += c == '\n';
    ASSERT_EQ(LaneSum(lanes), plain) << rounds;
  }
}
#endif
