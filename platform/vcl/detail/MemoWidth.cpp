#include "platform/vcl/detail/MemoWidth.h"

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

constexpr char32_t kCached = 0x3000;  // Latin, Greek, Cyrillic, punctuation, symbols
constexpr double kKerning = 1.03;     // shaping may set a pair a little wider than its advances
constexpr double kSlack = 2.0;

// Advances are summed in whole 64ths of a pixel, each rounded up: integer sums are
// quicker than floating ones and never less than the line's width.
std::int32_t units(double pixels) { return static_cast<std::int32_t>(std::ceil(pixels * 64)); }

constexpr std::int32_t kUnknown = -1;

bool isLead2(unsigned b) { return b >= 0xC2 && b <= 0xDF; }
bool isContinuation(unsigned b) { return (b & 0xC0) == 0x80; }

}  // namespace

LineWidths::LineWidths(const QFont& font) : metrics_(font), cache_(kCached, -1), pairs_(1 << 16, kUnknown) {
  // Control characters draw as a boxed mnemonic ("NUL", "ESC"); anything unusual is
  // taken as wide as three of the widest characters.
  wide_ = units(3 * std::max(metrics_.maxWidth(), metrics_.horizontalAdvance(QStringLiteral("W"))));
  // ASCII measured at once, after any byte: most text is ASCII. An LF adds nothing,
  // and a lead byte of two nothing until its character's last byte.
  for (char32_t c = 0; c < 0x80; ++c) advance(c);
  cache_['\n'] = 0;
  // A lead byte of two that no last byte follows is a stray byte, counted as wide with
  // the byte after it.
  for (unsigned before = 0; before < 256; ++before) {
    const std::int32_t stray = isLead2(before) ? wide_ : 0;
    for (unsigned b = 0; b < 0x80; ++b) pairs_[before << 8 | b] = cache_[b] + stray;
    for (unsigned b = 0xC2; b <= 0xDF; ++b) pairs_[before << 8 | b] = stray;
  }
}

std::int32_t LineWidths::advance(char32_t c) {
  if (c >= kCached) return wide_;
  std::int32_t& a = cache_[c];
  if (a < 0) {
    if (c == u'\t')
      a = units(8 * metrics_.horizontalAdvance(u' '));
    else if (c < 0x20 || (c >= 0x7F && c < 0xA0))
      a = wide_;
    else
      a = units(metrics_.horizontalAdvance(QChar(static_cast<char16_t>(c))));
  }
  return a;
}

std::int32_t LineWidths::pairAdvance(unsigned before, unsigned byte) {
  if (!isLead2(before) || !isContinuation(byte)) return kUnknown;
  return pairs_[before << 8 | byte] = advance(char32_t(before & 0x1F) << 6 | (byte & 0x3F));
}

double LineWidths::Widest(std::string_view utf8) {
  std::int64_t widest = 0, line = 0;
  const std::int32_t* pairs = pairs_.data();
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t size = utf8.size();
  // Without a branch per line or per letter of two bytes: a line's sum only grows, so
  // the widest is taken at every byte, and an LF starts the next sum at nothing.
  unsigned before = 0;
  for (size_t i = 0; i < size; ++i) {
    const unsigned b = s[i];
    std::int32_t a = pairs[before << 8 | b];
    if (a < 0 && (a = pairAdvance(before, b)) < 0) {
      // One by one: a character of three or four bytes from its lead byte, or a
      // stray byte; a lead byte of two before it is a stray byte too.
      if (isLead2(before)) line += wide_;
      a = 0;
      if (b >= 0xE0 && b <= 0xEF) {
        char32_t c = b & 0x0F;
        size_t k = 1;
        for (; k < 3 && i + k < size && isContinuation(s[i + k]); ++k) c = c << 6 | (s[i + k] & 0x3F);
        a = k == 3 ? advance(c) : wide_;
        i += k - 1;
      } else if (b >= 0xF0) {
        a = wide_;
        for (size_t k = 1; k < 4 && i + 1 < size && isContinuation(s[i + 1]); ++k) ++i;
      } else if (!isLead2(b)) {
        a = wide_;
      }
      before = isLead2(b) ? b : 0;
    } else {
      before = b;
    }
    const std::int64_t next = line + a;
    widest = std::max(widest, next);
    line = b == '\n' ? 0 : next;
  }
  if (isLead2(before)) line += wide_;  // a lead byte at the very end
  widest = std::max(widest, line);
  return widest > 0 ? static_cast<double>(widest) / 64 * kKerning + kSlack : 0;
}

}  // namespace vcl
