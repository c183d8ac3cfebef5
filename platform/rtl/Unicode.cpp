#include "platform/rtl/Unicode.h"

#include <QString>
#include <algorithm>

#include "platform/rtl/QtText.h"
#include "platform/rtl/ByteBlocks.h"
#include "platform/rtl/detail/Utf8Scan.h"

namespace rtl {
namespace {

using detail::SequenceAt;

inline const unsigned char* skipAscii(const unsigned char* s, const unsigned char* end) {
#if VOKABO_SSE2
  for (; end - s >= 16; s += 16)
    if (bytes::HighBytes(bytes::Load(s))) break;
#endif
  while (s < end && *s < 0x80) ++s;
  return s;
}

}  // namespace

bool IsAscii(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  return skipAscii(s, s + bytes.size()) == s + bytes.size();
}

bool IsWellFormedUtf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = s + bytes.size();
  while (s < end) {
#if VOKABO_SSE2
    // Blocks of ASCII and two-byte letters, 16 bytes at a time (a block's last lead
    // byte with the next block's first byte, which the 17 bytes asked for hold). A block
    // with anything else is looked at byte by byte below.
    while (end - s >= 17) {
      const __m128i block = bytes::Load(s);
      if (bytes::HighBytes(block) == 0) {
        s += 16;
        continue;
      }
      bool carried = false;
      if (!detail::TwoByteLettersBlock(block, 0, carried) || (carried && (s[16] & 0xC0) != 0x80)) break;
      s += carried ? 17 : 16;
    }
#endif
    // Byte by byte for a block's length, then back to whole blocks: every step ends
    // at a character's end.
    for (const auto* stop = std::min(end, s + 16); s < stop;) {
      if (*s < 0x80) {
        ++s;
        continue;
      }
      const int n = SequenceAt(s, end);
      if (n == 0) return false;
      s += n;
    }
  }
  return true;
}

String WellFormedUtf8(std::string_view bytes) {
  String out;
  out.reserve(bytes.size());
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = s + bytes.size();
  while (s < end) {
    const auto* ascii = skipAscii(s, end);
    out.append(reinterpret_cast<const char*>(s), static_cast<std::size_t>(ascii - s));
    s = ascii;
    if (s == end) break;
    if (const int n = SequenceAt(s, end)) {
      out.append(reinterpret_cast<const char*>(s), static_cast<std::size_t>(n));
      s += n;
    } else {
      // One byte is replaced and the next looked at afresh: E2 82 41 gives two U+FFFD and then
      // "A". Each replacement adds two bytes, so the text can outgrow the reserve.
      out += "\xEF\xBF\xBD";
      ++s;
    }
  }
  return out;
}

bool BelowCombiningMarks(std::string_view utf8) {
  // Characters from U+0300 on take lead bytes from 0xCC on.
  const char* p = utf8.data();
  std::size_t i = 0, n = utf8.size();
#if VOKABO_SSE2
  const __m128i beforeCC = _mm_set1_epi8(-53);  // 0xCB; 0xCC to 0xFF are -52 to -1
  const __m128i zero = _mm_setzero_si128();
  for (; n - i >= 16; i += 16) {
    const __m128i v = bytes::Load(p + i);
    if (_mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(v, beforeCC), _mm_cmplt_epi8(v, zero)))) return false;
  }
#endif
  for (; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) >= 0xCC) return false;
  return true;
}

bool SurelyComposed(std::string_view utf8) {
  if (BelowCombiningMarks(utf8)) return true;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = s + utf8.size();
  while ((s = skipAscii(s, end)) < end) {
    const int n = SequenceAt(s, end);
    if (n != 2) return false;  // malformed, or beyond U+07FF
    // CE 91 gives (0x0E << 6) | 0x11 = U+0391, a plain Greek letter; CC 8C gives U+030C, a mark,
    // and the answer is false.
    const unsigned c = ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
    const bool plain = c < 0x300 || (c >= 0x370 && c <= 0x52F && c != 0x374 && c != 0x37E && c != 0x387 &&
                                     !(c >= 0x483 && c <= 0x489));
    if (!plain) return false;
    s += 2;
  }
  return true;
}

String Composed(std::string_view utf8) {
  if (SurelyComposed(utf8)) return String(utf8);
  return ToQString(utf8).normalized(QString::NormalizationForm_C).toStdString();
}

QString ToQString(std::string_view utf8) {
  // QString::fromUtf8 takes a U+FEFF at the text's start for a byte order mark and drops
  // it; in a text it is a character like any other (a file's mark is its reader's).
  qsizetype marks = 0;
  while (utf8.substr(size_t(marks) * 3).starts_with("\xEF\xBB\xBF")) ++marks;
  if (marks == 0) return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  const std::string_view rest = utf8.substr(size_t(marks) * 3);
  return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size()));
}

String FromQString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // Tested on the bytes to be returned, so text that passes is converted only once.
  if (SurelyComposed({utf8.constData(), static_cast<std::size_t>(utf8.size())}))
    return String(utf8.constData(), static_cast<std::size_t>(utf8.size()));
  return text.normalized(QString::NormalizationForm_C).toStdString();
}

}  // namespace rtl
