#include "platform/vcl/detail/MemoWidth.h"

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

constexpr char32_t kCached = 0x3000;  // Latin, Greek, Cyrillic, punctuation, symbols
constexpr double kKerning = 1.03;     // shaping may set a pair a little wider than its advances
constexpr double kSlack = 2.0;

}  // namespace

LineWidths::LineWidths(const QFont& font) : metrics_(font), cache_(kCached, -1.0f) {
  // Control characters draw as a boxed mnemonic ("NUL", "ESC"); anything unusual is
  // taken as wide as three of the widest characters.
  wide_ = 3 * std::max(metrics_.maxWidth(), metrics_.horizontalAdvance(QStringLiteral("W")));
  // ASCII measured at once: most text is ASCII, and Widest takes it unchecked.
  for (char32_t c = 0; c < 0x80; ++c) advance(c);
}

double LineWidths::advance(char32_t c) {
  if (c >= kCached) return wide_;
  float& a = cache_[c];
  if (a < 0) {
    if (c == u'\t')
      a = static_cast<float>(8 * metrics_.horizontalAdvance(u' '));
    else if (c < 0x20 || (c >= 0x7F && c < 0xA0))
      a = static_cast<float>(wide_);
    else
      a = static_cast<float>(metrics_.horizontalAdvance(QChar(static_cast<char16_t>(c))));
  }
  return a;
}

double LineWidths::Widest(std::string_view utf8) {
  float widest = 0, line = 0;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = s + utf8.size();
  while (s < end) {
    const unsigned b = *s;
    if (b < 0x80) {
      ++s;
      if (b != '\n') {
        line += cache_[b];  // measured by the constructor
        continue;
      }
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    char32_t c;
    int n;
    if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F, n = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F, n = 3;
    } else {
      c = kCached, n = b >= 0xF0 ? 4 : 1;  // beyond 16 bits, or a stray byte: taken as wide
    }
    for (int k = 1; k < n && s + k < end; ++k) c = (c << 6) | (s[k] & 0x3F);
    s += n;
    line += static_cast<float>(advance(c));
  }
  widest = std::max(widest, line);
  return widest > 0 ? widest * kKerning + kSlack : 0;
}

}  // namespace vcl
