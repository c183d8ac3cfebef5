#include "platform/vcl/detail/MemoText.h"

#include "platform/rtl/Unicode.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/rtl/ByteBlocks.h"

namespace vcl::memotext {
namespace {

// The UTF-16 units a byte starts: none for a continuation byte, two for the lead byte
// of a four-byte sequence.
inline unsigned unitsOf(unsigned char b) { return (b & 0xC0) != 0x80 ? 1u + (b >= 0xF0) : 0u; }

}  // namespace

std::string FoldLineBreaks(std::string_view text) {
  // A CR is written as LF and an LF after it is skipped, without a branch.
  std::string out(text.size(), '\0');
  char* d = out.data();
  char previous = 0;
  for (const char c : text) {
    *d = c == '\r' ? '\n' : c;
    d += !(c == '\n' && previous == '\r');
    previous = c;
  }
  out.resize(static_cast<size_t>(d - out.data()));
  return out;
}

bool SurelyComposed(std::string_view utf8) {
  std::size_t i = 0;
  bool high = false;  // a lead byte from 0xCC on came before i
#if VOKABO_SSE2
  // Blocks of ASCII and of two-byte letters that are composed whatever follows them:
  // lead bytes C2 to CB (to U+02FF), CF to D1 (U+03C0 to U+047F) and D3 (U+04C0 to
  // U+04FF), each followed by its one continuation byte. The rest of the text from the
  // first other block on is told as rtl::SurelyComposed tells it.
  const auto inRange = [](__m128i v, char lo, char hi) {
    const __m128i above = _mm_subs_epu8(_mm_sub_epi8(v, _mm_set1_epi8(lo)), _mm_set1_epi8(static_cast<char>(hi - lo)));
    return _mm_cmpeq_epi8(above, _mm_setzero_si128());
  };
  const __m128i beforeLeads = _mm_set1_epi8(-64);  // 0xC0; 0x80 to 0xBF are -128 to -65
  unsigned carried = 0;                            // the block before ended with a lead byte
  unsigned highLeads = 0;
  for (; utf8.size() - i >= 16; i += 16) {
    const __m128i v = rtl::bytes::Load(utf8.data() + i);
    const unsigned ascii = ~static_cast<unsigned>(_mm_movemask_epi8(v)) & 0xFFFF;
    const auto continuation = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, beforeLeads))) & ~ascii;
    const __m128i upper = _mm_or_si128(inRange(v, '\xCF', '\xD1'), _mm_cmpeq_epi8(v, _mm_set1_epi8('\xD3')));
    const auto upperLeads = static_cast<unsigned>(_mm_movemask_epi8(upper));
    const unsigned leads = static_cast<unsigned>(_mm_movemask_epi8(inRange(v, '\xC2', '\xCB'))) | upperLeads;
    if ((ascii | continuation | leads) != 0xFFFF || continuation != (((leads << 1) | carried) & 0xFFFF)) break;
    carried = leads >> 15;
    highLeads |= upperLeads;
  }
  if (carried) --i;  // the rest starts with the lead byte the block ended with
  high = highLeads != 0;
#endif
  const std::string_view rest = utf8.substr(i);
  // With a lead byte from 0xCC on before it, rtl::SurelyComposed would look at each
  // character of the rest, where text below the combining marks is composed when it is
  // well-formed.
  if (high && rtl::BelowCombiningMarks(rest)) return rtl::IsWellFormedUtf8(rest);
  return rtl::SurelyComposed(rest);
}

QByteArray UnicodeToUtf8Lines(const QString& text) {
  if (!text.contains(u'\r')) return text.toUtf8();
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  return t.toUtf8();
}

qsizetype Utf16Length(const char* utf8, std::size_t bytes) {
  // 16 bytes at a time: about half a millisecond for a field of half a million words,
  // where byte by byte took 17 ms.
  qsizetype units = 0;
  std::size_t i = 0;
#if VOKABO_SSE2
  const __m128i lastContinuation = _mm_set1_epi8(-65);    // 0xBF; bytes above it (signed) start a character
  const __m128i beforeFourByteLead = _mm_set1_epi8(-17);  // 0xEF; 0xF0 to 0xFF lead four bytes
  const __m128i zero = _mm_setzero_si128();
  while (bytes - i >= 16) {
    // Each lane adds at most 2 per round: half the rounds of a count of one a round.
    const std::size_t rounds = std::min<std::size_t>((bytes - i) / 16, rtl::bytes::kLaneRounds / 2);
    __m128i lanes = zero;
    for (std::size_t r = 0; r < rounds; ++r, i += 16) {
      const __m128i v = rtl::bytes::Load(utf8 + i);
      lanes = rtl::bytes::CountInLanes(lanes, _mm_cmpgt_epi8(v, lastContinuation));
      lanes = rtl::bytes::CountInLanes(lanes,
                                       _mm_and_si128(_mm_cmpgt_epi8(v, beforeFourByteLead), _mm_cmplt_epi8(v, zero)));
    }
    units += static_cast<qsizetype>(rtl::bytes::LaneSum(lanes));
  }
#endif
  for (; i < bytes; ++i) units += unitsOf(static_cast<unsigned char>(utf8[i]));
  return units;
}

std::size_t BytesOfUtf16(const char* utf8, std::size_t bytes, qsizetype units) {
  if (units <= 0) return 0;
  // Whole blocks first, counted as above, then byte by byte within the last one.
  constexpr std::size_t kBlock = 4096;
  std::size_t pos = 0;
  qsizetype counted = 0;
  while (pos + kBlock <= bytes) {
    const qsizetype inBlock = Utf16Length(utf8 + pos, kBlock);
    if (counted + inBlock >= units) break;
    counted += inBlock;
    pos += kBlock;
  }
  while (pos < bytes && counted < units) {
    counted += unitsOf(static_cast<unsigned char>(utf8[pos]));
    ++pos;
    while (pos < bytes && (static_cast<unsigned char>(utf8[pos]) & 0xC0) == 0x80) ++pos;
  }
  return pos;
}

}  // namespace vcl::memotext
