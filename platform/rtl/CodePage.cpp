#include "platform/rtl/CodePage.h"

#include <array>

namespace rtl {
namespace {

constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Reverse lookup for the code points U+0080 to U+2122 that the table uses.
struct Reverse {
  std::array<unsigned char, 0x2200> byte{};
  Reverse() {
    for (int i = 0; i < 128; ++i) byte[kHigh[i]] = static_cast<unsigned char>(0x80 + i);
  }
};

const Reverse& reverse() {
  static const Reverse r;
  return r;
}

// 0 when the character cannot be held.
int encode(char16_t c) {
  if (c < 0x80) return c == 0 ? 0x100 : c;  // 0x100 marks NUL, which is valid
  if (c >= 0x2200) return 0;
  unsigned char b = reverse().byte[c];
  return b;
}

}  // namespace

QString AnsiToUnicode(const String& text) {
  QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  QChar* d = out.data();
  for (unsigned char b : text) *d++ = QChar(b < 0x80 ? char16_t(b) : kHigh[b - 0x80]);
  return out;
}

QString AnsiToUnicodeFoldingCRLF(const String& text) {
  QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  QChar* d = out.data();
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b == '\r' && i + 1 < n && text[i + 1] == '\n') continue;
    *d++ = QChar(b < 0x80 ? char16_t(b) : kHigh[b - 0x80]);
  }
  out.truncate(d - out.data());
  return out;
}

String UnicodeToAnsi(const QString& text) {
  String out;
  out.reserve(static_cast<size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t c = text.at(i).unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
      out.push_back('?');
      ++i;
      continue;
    }
    int b = encode(c);
    out.push_back(b == 0 ? '?' : static_cast<char>(b & 0xFF));
  }
  return out;
}

bool Utf8ToAnsiIfEncodable(const char* utf8, std::size_t length, String& out) {
  out.resize(length);  // never more bytes than the UTF-8 form
  char* d = out.data();
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  const auto* end = s + length;
  const auto& byteOf = reverse().byte;
  while (s < end) {
    // Runs of ASCII copied as they are, then one character beyond it.
    while (s < end && *s < 0x80) *d++ = static_cast<char>(*s++);
    if (s == end) break;
    const unsigned b = *s;
    unsigned c = 0;  // none: beyond 16 bits (never in the code page) or not UTF-8
    if ((b & 0xE0) == 0xC0 && end - s >= 2 && (s[1] & 0xC0) == 0x80) {
      c = ((b & 0x1F) << 6) | (s[1] & 0x3F);
      s += 2;
    } else if ((b & 0xF0) == 0xE0 && end - s >= 3 && (s[1] & 0xC0) == 0x80 && (s[2] & 0xC0) == 0x80) {
      c = ((b & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
      if (c < 0x800) c = 0;  // an overlong form
      s += 3;
    }
    // Below 0x80 is an overlong form too.
    const unsigned char byte = c >= 0x80 && c < byteOf.size() ? byteOf[c] : 0;
    if (byte == 0) {
      out.clear();
      return false;
    }
    *d++ = static_cast<char>(byte);
  }
  out.resize(static_cast<size_t>(d - out.data()));
  return true;
}

qsizetype FirstUnencodable(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i)
    if (encode(text.at(i).unicode()) == 0) return i;
  return -1;
}

QString FirstUnencodableChar(const QString& text) {
  qsizetype i = FirstUnencodable(text);
  if (i < 0) return {};
  bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
  return text.mid(i, pair ? 2 : 1);
}

String Utf8ToAnsi(const char* utf8, std::size_t length) {
  return UnicodeToAnsi(QString::fromUtf8(utf8, static_cast<qsizetype>(length)));
}

}  // namespace rtl
