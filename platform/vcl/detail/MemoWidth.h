// How wide lines of a memo's text may draw: for each line the sum of its characters'
// advances in the field's font (cached per character), with a margin for kerning, so
// never less than the width the line takes on screen. Quick enough for half a million
// lines (a few milliseconds): the word fields wrap long lines only while some line may need
// it, as wrapping lays out every line of the text in the background.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vcl {

class LineWidths {
 public:
  explicit LineWidths(const QFont& font);
  // Pixels: the widest of the lines of the UTF-8 text (LF ends a line).
  double Widest(std::string_view utf8);

 private:
  // A character's advance in 1/64 pixel, rounded up.
  std::int32_t advance(char32_t c);

  // What a byte adds to its line's width after the byte before it, by the two bytes
  // (the one before in the high half): an ASCII character its advance, a lead byte
  // nothing, the last byte of a two-byte character that character's advance. Negative
  // where the bytes are looked at one by one: a character not yet measured, a longer
  // one, a stray byte.
  std::int32_t pairAdvance(unsigned before, unsigned byte);

  QFontMetricsF metrics_;
  std::vector<std::int32_t> cache_;  // by character, below kCached; negative until measured
  std::vector<std::int32_t> pairs_;  // by two bytes, as pairAdvance says; kUnknown until known
  std::int32_t wide_;                // for a character beyond the cache or drawn as a mnemonic
};

}  // namespace vcl
