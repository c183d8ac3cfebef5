// The lines of a text held as one buffer with an offset per line, by the reading rules
// of line files (LineReader.h): a line ends at LF or CR LF, a lone CR is dropped, a CR
// as the very last byte gives one more line, which is empty, and 0x1A ends the text.
// A line is a view into the buffer; nothing is copied per line, so a million lines
// cost their text and four bytes each. Copies and slices share the buffer, which is
// never changed once split, and stay valid as long as any of them lives.
//
// A text of 4 GiB or more can't be held so (the offsets are 32 bits): splitting one
// throws std::bad_alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/rtl/Strings.h"

namespace rtl {

class TextLines {
 public:
  TextLines() = default;
  // The lines of a text in memory (no conversion); the text is taken over.
  explicit TextLines(String text);
  // The lines of text read from a file: `bytes` is the buffer the file was read into,
  // [text, text + size) the UTF-8 text within it, which the split may change in place.
  TextLines(std::unique_ptr<char[]> bytes, char* text, size_t size);

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Line i, valid as long as this or any copy or slice of it lives.
  std::string_view operator[](size_t i) const {
    const Shared& s = *shared_;
    const std::uint32_t* at = s.starts.data() + first_ + i;
    const size_t begin = at[0];
    size_t end = at[1] - 1;  // the LF after the line, or where one would be
    if (end > begin && s.text[end - 1] == '\r') --end;
    return {s.text + begin, end - begin};
  }
  // The text of all the lines with their breaks, when each of them is ended by CR LF
  // in the buffer; empty otherwise (a line ended by LF alone, or the last line of a text
  // without a break).
  std::string_view CrLfText() const;
  // The first line from `from` on that is `line`, byte for byte, or size() when none is.
  size_t Find(std::string_view line, size_t from = 0) const;
  // `count` lines from line `first` on, sharing the buffer.
  TextLines Slice(size_t first, size_t count) const;
  std::vector<String> ToVector() const;
  // The same lines, compared one by one.
  bool operator==(const TextLines& other) const;

 private:
  struct Shared {
    String owned;                   // the text, when it was handed over as a String
    std::unique_ptr<char[]> bytes;  // or the buffer it lies in
    const char* text = nullptr;
    size_t size = 0;  // the bytes of the text that hold lines
    // Line i begins at starts[i]; its end is found from starts[i + 1] (one byte back,
    // and one more for the CR of a CR LF). The last entry closes the last line.
    std::vector<std::uint32_t> starts;
  };
  void split(Shared& s, char* text, size_t size);
  std::shared_ptr<const Shared> shared_;
  size_t first_ = 0;
  size_t count_ = 0;
};

}  // namespace rtl
