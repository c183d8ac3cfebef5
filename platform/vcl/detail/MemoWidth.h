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

namespace vcl {

class LineWidths {
 public:
  explicit LineWidths(const QFont& font);
  // Pixels: the widest of the lines of the UTF-8 text (LF ends a line).
  double Widest(std::string_view utf8);

 private:
  double advance(char32_t c);

  QFontMetricsF metrics_;
  std::vector<float> cache_;  // by character, below kCached; negative until measured
  double wide_;               // for a character beyond the cache or drawn as a mnemonic
};

}  // namespace vcl
