#include "platform/rtl/CodePage.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/rtl/ByteBlocks.h"
#include "platform/rtl/Checks.h"
#include "platform/rtl/detail/CodePageForms.h"

namespace rtl {
namespace {

constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

using detail::Utf8Char;

struct Tables {
  std::array<Utf8Char, 128> utf8{};
  std::array<Utf8Char, 256> anyByte{};       // every byte's form, ASCII as itself
  std::array<unsigned char, 0x2200> byte{};  // U+0080 to U+21FF, 0 where none
  Tables() {
    for (int b = 0; b < 0x80; ++b) anyByte[b] = {{static_cast<char>(b), 0, 0, 0}, 1};
    for (int i = 0; i < 128; ++i) {
      const char16_t c = kHigh[i];
      byte[c] = static_cast<unsigned char>(0x80 + i);
      Utf8Char& u = utf8[i];
      if (c < 0x800) {
        u = {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0, 0}, 2};
      } else {
        u = {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F)), 0},
             3};
      }
      anyByte[0x80 + i] = u;
    }
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

// How many bytes from p on are ASCII, 16 at a time.
inline std::size_t asciiRun(const unsigned char* p, const unsigned char* end) {
  const unsigned char* s = p;
#if VOKABO_SSE2
  for (; end - s >= 16; s += 16) {
    const unsigned high = bytes::HighBytes(bytes::Load(s));
    if (high) return static_cast<std::size_t>(s - p) + static_cast<std::size_t>(__builtin_ctz(high));
  }
#endif
  while (s < end && *s < 0x80) ++s;
  return static_cast<std::size_t>(s - p);
}

// The code point of the well-formed UTF-8 sequence at s, and its length in `n`; -1 when
// none starts there (n is then 1).
inline long decodeOne(const unsigned char* s, const unsigned char* end, int& n) {
  const unsigned b = s[0];
  n = 1;
  const std::ptrdiff_t left = end - s;
  if (b < 0x80) return b;
  if (b >= 0xC2 && b <= 0xDF && left >= 2 && (s[1] & 0xC0) == 0x80) {
    n = 2;
    return ((b & 0x1F) << 6) | (s[1] & 0x3F);
  }
  if (b >= 0xE0 && b <= 0xEF && left >= 3 && (s[1] & 0xC0) == 0x80 && (s[2] & 0xC0) == 0x80) {
    const long c = ((b & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
    if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return -1;  // overlong, or a surrogate
    n = 3;
    return c;
  }
  if (b >= 0xF0 && b <= 0xF4 && left >= 4 && (s[1] & 0xC0) == 0x80 && (s[2] & 0xC0) == 0x80 && (s[3] & 0xC0) == 0x80) {
    const long c = ((b & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
    if (c < 0x10000 || c > 0x10FFFF) return -1;
    n = 4;
    return c;
  }
  return -1;
}

// The Windows-1250 byte of a code point from U+0080 on, 0 when the code page has none.
inline unsigned char byteOf(long c) {
  const auto& byte = tables().byte;
  return c >= 0x80 && c < static_cast<long>(byte.size()) ? byte[static_cast<std::size_t>(c)] : 0;
}

}  // namespace

void AppendWindows1250AsUtf8(std::string_view bytes, String& out) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = s + bytes.size();
  // Every byte from 0x80 on takes one or two bytes more; counted 16 at a time.
  std::size_t high = 0;
  const unsigned char* p = s;
#if VOKABO_SSE2
  // A high byte is below zero as a signed byte: counted in byte lanes.
  while (end - p >= 16) {
    __m128i lanes = _mm_setzero_si128();
    for (std::size_t k = 0; k < bytes::kLaneRounds && end - p >= 16; ++k, p += 16)
      lanes = bytes::CountInLanes(lanes, _mm_cmplt_epi8(bytes::Load(p), _mm_setzero_si128()));
    high += bytes::LaneSum(lanes);
  }
#endif
  for (; p < end; ++p) high += *p >= 0x80;
  // Room for three bytes each, and for the last copy of eight.
  const std::size_t start = out.size();
  const std::size_t room = bytes.size() + 2 * high + 8;
  out.resize(start + room);
  char* d = Windows1250AsUtf8At(bytes, out.data() + start, room);
  out.resize(static_cast<std::size_t>(d - out.data()));
}

namespace {

// The UTF-8 form of every pair of bytes: up to six bytes of text, its length in the top
// byte. Built at first use; 512 KiB, of which the pairs of a language's text touch a few.
struct PairTable {
  std::unique_ptr<std::uint64_t[]> forms{new std::uint64_t[65536]};
  PairTable() {
    const auto& form = tables().anyByte;
    for (unsigned first = 0; first < 256; ++first)
      for (unsigned second = 0; second < 256; ++second) {
        const Utf8Char& a = form[first];
        const Utf8Char& b = form[second];
        unsigned char bytes[8] = {};
        std::memcpy(bytes, a.bytes, a.size);
        std::memcpy(bytes + a.size, b.bytes, b.size);
        bytes[7] = static_cast<unsigned char>(a.size + b.size);
        std::uint64_t v;
        std::memcpy(&v, bytes, 8);
        // Indexed by the two bytes as a little-endian load of them gives them.
        forms[first | (second << 8)] = v;
      }
  }
};

}  // namespace

namespace detail {

const Utf8Char* Windows1250Forms() { return tables().anyByte.data(); }

const std::uint64_t* Windows1250PairForms() {
  static const PairTable t;
  return t.forms.get();
}

}  // namespace detail

char* Windows1250AsUtf8At(std::string_view bytes, char* d, std::size_t room) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = s + bytes.size();
  const auto& form = tables().anyByte;
  // Each step below writes a whole block of 16, 8 or 4 bytes and moves on by what it
  // decoded: 16, at most 6, at most 3. So no write reaches more than 8 bytes past the
  // end of the text decoded so far, which the room holds.
  char* const limit = d + room;
#if VOKABO_SSE2 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // Runs of ASCII go 16 bytes at a time. Elsewhere each pair of bytes has its form
  // copied whole (eight bytes, the rest written over next) and the end moved on by its
  // length, without a branch: Czech text mixes ASCII and letters byte by byte, where a
  // branch mispredicts.
  const std::uint64_t* pairs = detail::Windows1250PairForms();
  for (; end - s >= 16; s += 16) {
    const __m128i block = bytes::Load(s);
    if (bytes::HighBytes(block) == 0) {
      VOKABO_ASSERT(d + 16 <= limit);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), block);
      d += 16;
      continue;
    }
    for (int k = 0; k < 16; k += 2) {
      std::uint16_t pair;
      std::memcpy(&pair, s + k, 2);
      const std::uint64_t f = pairs[pair];
      VOKABO_ASSERT(d + 8 <= limit);
      std::memcpy(d, &f, 8);
      d += f >> 56;
    }
  }
#endif
  // The rest byte by byte, the same way.
  while (s < end) {
    const Utf8Char& c = form[*s++];
    VOKABO_ASSERT(d + 4 <= limit);
    std::memcpy(d, c.bytes, 4);
    d += c.size;
  }
  return d;
}

String Windows1250ToUtf8(std::string_view bytes) {
  String out;
  AppendWindows1250AsUtf8(bytes, out);
  return out;
}

namespace {

template <bool kCrLf>
bool appendAsWindows1250(std::string_view utf8, std::string& out) {
  const auto* const begin = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* s = begin;
  const auto* end = s + utf8.size();
  // Never more bytes than the UTF-8 form, or twice that with CR LF breaks (every byte
  // an LF); written in place, the rest taken back.
  const std::size_t start = out.size();
  out.resize(start + (kCrLf ? 2 : 1) * utf8.size());
  char* d = out.data() + start;
  bool fits = true;
  const unsigned char* const twoByte = tables().byte.data();  // below U+0800, all in the table
  while (s < end) {
    const unsigned b = *s;
    if (b < 0x80) {
      if (kCrLf && b == '\n') {
        if (s == begin || s[-1] != '\r') *d++ = '\r';
        *d++ = '\n';
        ++s;
        continue;
      }
#if VOKABO_SSE2
      // A run of ASCII, the most of any text, 16 bytes at a time: each block is stored
      // whole (there is room: the output has room for twice what is left of the input
      // ahead of it, or is never ahead of the input) and the end moved on past its
      // ASCII bytes (up to its first LF, when LFs are widened).
      if (end - s >= 16) {
        const __m128i block = bytes::Load(s);
        VOKABO_ASSERT(d + 16 <= out.data() + out.size());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), block);
        unsigned stop = bytes::HighBytes(block);
        if (kCrLf) stop |= bytes::Matches(block, '\n');
        const unsigned ascii = stop ? static_cast<unsigned>(__builtin_ctz(stop)) : 16u;
        d += ascii;
        s += ascii;
        continue;
      }
#endif
      *d++ = static_cast<char>(*s++);
      continue;
    }
    unsigned char byte;
    if (b >= 0xC2 && b <= 0xDF && end - s >= 2 && (s[1] & 0xC0) == 0x80) {
      byte = twoByte[((b & 0x1F) << 6) | (s[1] & 0x3F)];  // every Czech letter
      s += 2;
    } else {
      int n = 1;
      byte = byteOf(decodeOne(s, end, n));
      s += n;
    }
    if (byte == 0) {
      fits = false;
      break;
    }
    *d++ = static_cast<char>(byte);
  }
  out.resize(static_cast<std::size_t>(d - out.data()));
  return fits;
}

}  // namespace

bool AppendUtf8AsWindows1250(std::string_view utf8, std::string& out) { return appendAsWindows1250<false>(utf8, out); }

bool AppendUtf8AsWindows1250WithCrLf(std::string_view utf8, std::string& out) {
  return appendAsWindows1250<true>(utf8, out);
}

bool Utf8ToWindows1250(std::string_view utf8, std::string& out) {
  out.clear();
  out.reserve(utf8.size());  // never more bytes than the UTF-8 form
  if (AppendUtf8AsWindows1250(utf8, out)) return true;
  out.clear();
  return false;
}

std::size_t FirstOutsideWindows1250(std::string_view utf8) {
  const auto* begin = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = begin + utf8.size();
  for (const auto* s = begin; s < end;) {
    s += asciiRun(s, end);
    if (s == end) break;
    int n = 1;
    if (byteOf(decodeOne(s, end, n)) == 0) return static_cast<std::size_t>(s - begin);
    s += n;
  }
  return std::string_view::npos;
}

bool FitsWindows1250(std::string_view utf8) { return FirstOutsideWindows1250(utf8) == std::string_view::npos; }

String FirstCharOutsideWindows1250(std::string_view utf8) {
  const std::size_t at = FirstOutsideWindows1250(utf8);
  if (at == std::string_view::npos) return {};
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data()) + at;
  int n = 1;
  decodeOne(s, reinterpret_cast<const unsigned char*>(utf8.data()) + utf8.size(), n);
  return String(utf8.substr(at, static_cast<std::size_t>(n)));
}

}  // namespace rtl
