// How wide lines of a memo's text may draw: for each line the sum of its characters'
// advances in the field's font (cached per character), with a margin for kerning, so
// never less than the width the line takes on screen. Quick enough for half a million
// lines (about 10 ms): the word fields wrap long lines only while some line may need
// it, as wrapping lays out every line of the text in the background.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/rtl/Strings.h"

namespace vcl {

class LineWidths {
 public:
  explicit LineWidths(const QFont& font);
  // Pixels: the widest of the lines of the UTF-8 text (LF ends a line).
  double Widest(std::string_view utf8);
  // The same for Windows-1250 text (CR LF, LF or a lone CR ends a line), a byte at a
  // time: the text a field is filled with.
  double WidestAnsi(const String& text);

 private:
  double advance(char32_t c);

  QFontMetricsF metrics_;
  std::int64_t ansi_[256];    // each Windows-1250 byte's character, in 1/64 pixel
  std::vector<float> cache_;  // by character, below kCached; negative until measured
  double wide_;               // for a character beyond the cache or drawn as a mnemonic
};

}  // namespace vcl
