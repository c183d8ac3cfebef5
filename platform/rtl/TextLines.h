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
  // The same for bytes that are to be UTF-8: checked while split, in the same pass. False
  // (and nothing taken over) when they are not well-formed UTF-8 or hold a 0x1A (the
  // caller then cuts the text there and checks it again).
  static bool SplitWellFormed(std::unique_ptr<char[]>& bytes, char* text, size_t size, TextLines& out);

  // A text made piece by piece (a file decoded as it is read), the starts of each
  // piece's lines handed in with it by whoever found them while writing it
  // (Windows1250LinesAt below, for a file in that code page).
  class Builder {
   public:
    // `expected`: the bytes the text is likely to take, reserved (only address space).
    explicit Builder(size_t expected);
    ~Builder();
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    // Room for `bytes` more bytes of text after those added.
    char* Room(size_t bytes);
    // The bytes of text added: where the next piece begins.
    std::uint32_t Size() const;
    // The `bytes` bytes written at Room() are text now, with `count` lines beginning at
    // `starts` (one after each of their LFs, in order). `loneCr`: a CR among them is not
    // followed by an LF; `endMark`: a 0x1A is among them.
    void Added(size_t bytes, const std::uint32_t* starts, size_t count, bool loneCr, bool endMark);
    TextLines Finish();

   private:
    friend class TextLines;
    struct State;
    std::unique_ptr<State> state_;
  };

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Line i, valid as long as this or any copy or slice of it lives.
  std::string_view operator[](size_t i) const {
    const Shared& s = *shared_;
    const size_t begin = s.starts.At(first_ + i);
    size_t end = s.starts.At(first_ + i + 1) - 1;  // the LF after the line, or where one would be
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

  // Where each line begins, in two bytes a line: the lines go in groups of 64, each
  // group with its first line's start in full and every line's as its distance from
  // that; a group whose lines span 64 KiB or more keeps all its starts in full.
  class Starts {
   public:
    Starts() = default;
    ~Starts();
    Starts(Starts&& other) noexcept;
    Starts& operator=(Starts&& other) noexcept;
    size_t size() const { return count_; }
    std::uint32_t At(size_t i) const {
      const Group& g = groups_[i >> kGroupBits];
      return g.wide == kNarrow ? g.first + near_[i] : wide_[g.wide + (i & (kGroup - 1))];
    }
    // Room for `more` entries beyond those held (so that Push needs no check).
    void Reserve(size_t more);
    void Push(std::uint32_t start) {
      if ((count_ & (kGroup - 1)) == 0) openGroup(start);
      const std::uint32_t distance = start - groups_.back().first;
      if (distance > 0xFFFF || groups_.back().wide != kNarrow) [[unlikely]]
        pushWide(start);
      near_[count_++] = static_cast<std::uint16_t>(distance);
    }
    // `n` starts in order, whole groups at a time where they can be.
    void Append(const std::uint32_t* starts, size_t n);
    void Pop() { popTo(count_ - 1); }
    void Clear() { popTo(0); }
    std::uint32_t Back() const { return At(count_ - 1); }

   private:
    static constexpr unsigned kGroupBits = 6;
    static constexpr size_t kGroup = size_t{1} << kGroupBits;
    static constexpr std::uint32_t kNarrow = 0xFFFFFFFF;
    struct Group {
      std::uint32_t first;           // the start of the group's first line
      std::uint32_t wide = kNarrow;  // where the group's starts lie in wide_, when they do
    };
    void openGroup(std::uint32_t start);
    void pushWide(std::uint32_t start);
    void popTo(size_t count);
    std::vector<Group> groups_;
    std::uint16_t* near_ = nullptr;  // malloc'd: grown by realloc, which moves no page
    size_t capacity_ = 0;
    size_t count_ = 0;
    std::vector<std::uint32_t> wide_;
  };

 private:
  struct FreeText {
    void operator()(char* p) const;
  };
  struct Shared {
    String owned;                           // the text, when it was handed over as a String
    std::unique_ptr<char[]> bytes;          // or the buffer it lies in
    std::unique_ptr<char, FreeText> built;  // or the one a Builder made
    const char* text = nullptr;
    size_t size = 0;  // the bytes of the text that hold lines
    // Line i begins at starts.At(i); its end is found from the next entry (one byte
    // back, and one more for the CR of a CR LF). The last entry closes the last line.
    Starts starts;
  };
  void split(Shared& s, char* text, size_t size);
  std::shared_ptr<const Shared> shared_;
  size_t first_ = 0;
  size_t count_ = 0;
};

// A piece of Windows-1250 bytes decoded to UTF-8 at `out` (which has `outRoom` bytes:
// what it decodes to and 16 more; three bytes per byte and 16 more always do), split
// into lines in the same pass: one line start after each LF, its place in the output
// plus `origin`, written at `starts` (which has room for `startsRoom`: one a byte and
// two more). A CR not followed by an LF (the last byte aside) and a 0x1A byte are told,
// as is a CR as the last byte, whose follower is the next piece's first.
struct DecodedLines {
  char* end = nullptr;
  std::size_t starts = 0;
  bool loneCr = false, endMark = false, lastCr = false;
};
DecodedLines Windows1250LinesAt(std::string_view bytes, char* out, std::size_t outRoom, std::uint32_t origin,
                                std::uint32_t* starts, std::size_t startsRoom);

}  // namespace rtl
