#include "platform/vcl/MemoText.h"

#include <array>

#include "platform/rtl/CodePage.h"

namespace vcl::memotext {
namespace {

// The UTF-8 form of each Windows-1250 byte: up to three bytes and their count.
struct Utf8Char {
  char bytes[3];
  unsigned char size;
};

const std::array<Utf8Char, 256>& utf8OfAnsi() {
  static const std::array<Utf8Char, 256> table = [] {
    std::array<Utf8Char, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const QByteArray u = rtl::AnsiToUnicode(AnsiString(1, static_cast<char>(b))).toUtf8();
      t[b].size = static_cast<unsigned char>(u.size());
      for (qsizetype i = 0; i < u.size() && i < 3; ++i) t[b].bytes[i] = u[i];
    }
    return t;
  }();
  return table;
}

// The UTF-16 units a byte starts: none for a continuation byte, two for the lead byte
// of a four-byte sequence.
inline unsigned unitsOf(unsigned char b) { return (b & 0xC0) != 0x80 ? 1u + (b >= 0xF0) : 0u; }

}  // namespace

std::string AnsiToUtf8Lines(const AnsiString& text) {
  const auto& table = utf8OfAnsi();
  std::string out;
  out.resize(text.size() * 3);
  char* d = out.data();
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if (b == '\r') {
        *d++ = '\n';
        if (i + 1 < n && text[i + 1] == '\n') ++i;
      } else {
        *d++ = static_cast<char>(b);
      }
      continue;
    }
    const Utf8Char& c = table[b];
    for (unsigned k = 0; k < c.size; ++k) *d++ = c.bytes[k];
  }
  out.resize(static_cast<size_t>(d - out.data()));
  return out;
}

QByteArray UnicodeToUtf8Lines(const QString& text) {
  if (!text.contains(u'\r')) return text.toUtf8();
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  return t.toUtf8();
}

qsizetype Utf16Length(const char* utf8, std::size_t bytes) {
  // A plain loop over bytes, which the compiler turns into wide vector code: about a
  // millisecond for a field of half a million words.
  qsizetype units = 0;
  for (std::size_t i = 0; i < bytes; ++i) units += unitsOf(static_cast<unsigned char>(utf8[i]));
  return units;
}

std::size_t BytesOfUtf16(const char* utf8, std::size_t bytes, qsizetype units) {
  if (units <= 0) return 0;
  // Whole blocks first, counted as above, then byte by byte within the last one.
  constexpr std::size_t kBlock = 256;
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
