// What the formats' readers and writers share inside the library.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "convert/WordLists.h"

namespace convert::detail {

// A field as a word: refused with its line when it holds a line break (or its breaks
// made spaces with `join`), in composed form. AppendWord appends it to `out`.
String Word(std::string_view text, bool join, const String& file, long line);
void AppendWord(std::string_view text, bool join, const String& file, long line, String& out);
String NoLanguagesMessage();
// AppendWord of a text known to hold no line break.
void AppendComposed(std::string_view text, String& out);
// Whether the text holds a CR or an LF (words are short: looked at 8 bytes at a time,
// the last few byte by byte).
inline bool HasLineBreak(std::string_view text) {
  constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    // A byte of w ^ (LF in every byte) is 0 where w holds an LF: such a byte, and only
    // where there is one, leaves its high bit in (x - ones) & ~x.
    const uint64_t lf = w ^ (ones * '\n'), cr = w ^ (ones * '\r');
    if ((((lf - ones) & ~lf) | ((cr - ones) & ~cr)) & highs) return true;
  }
  for (; i < text.size(); ++i)
    if (text[i] == '\n' || text[i] == '\r') return true;
  return false;
}
// The text with its ASCII capitals made small: the formats' names and keys.
String AsciiLower(std::string_view text);
void AppendUtf8(char32_t c, String& out);
// Where the first byte that is no part of well-formed UTF-8 stands, or npos; how many
// such bytes there are (each reads as U+FFFD); whether the bytes hold a well-formed
// sequence of two or more bytes.
size_t FirstMalformed(std::string_view bytes);
size_t MalformedBytes(std::string_view bytes);
bool HoldsMultiByteUtf8(std::string_view bytes);
// UTF-16 code units after the mark; an unpaired surrogate or an odd last byte reads
// as U+FFFD.
String Utf16ToUtf8(std::string_view bytes, bool bigEndian);

WordTexts ReadText(std::string_view bytes, const String& file, const ReadOptions& options, const PairCheck& check);
WordTexts ReadKvtml(std::string_view bytes, const String& file, const ReadOptions& options, const PairCheck& check);

// The words of a list, one by one: from a vector, or from a text of words each followed
// by LF (a CR before it left out, a last piece only when it is not empty, as the store
// reads a word field).
class WordSource {
 public:
  explicit WordSource(const std::vector<String>& words) : words_(&words) {}
  explicit WordSource(std::string_view text) : text_(text) {}
  // False, and `word` empty, when the list has no more words.
  bool Next(std::string_view& word) {
    if (words_) {
      if (at_ >= words_->size()) return word = {}, false;
      word = (*words_)[at_++];
      return true;
    }
    if (at_ >= text_.size()) return word = {}, false;
    size_t lf = text_.find('\n', at_);
    if (lf == std::string_view::npos) lf = text_.size();
    size_t end = lf;
    if (end > at_ && text_[end - 1] == '\r') --end;
    word = text_.substr(at_, end - at_);
    at_ = lf + 1;
    return true;
  }

 private:
  const std::vector<String>* words_ = nullptr;
  std::string_view text_;
  size_t at_ = 0;
};

// Bytes made into a buffer and handed on in pieces of about a megabyte.
class Output {
 public:
  static constexpr size_t kPiece = size_t(1) << 20;
  explicit Output(const PutBytes& put) : put_(put) { buffer_.reserve(kPiece + 4096); }
  std::string& Buffer() { return buffer_; }
  // Hands the buffer on once it holds a piece.
  void Row() {
    if (buffer_.size() >= kPiece) Flush();
  }
  void Flush() {
    if (!buffer_.empty()) put_(buffer_);
    buffer_.clear();
  }

 private:
  const PutBytes& put_;
  std::string buffer_;
};

struct Sources {
  std::string_view language1;
  WordSource words1;
  std::string_view language2;
  WordSource words2;
};
// Each writes the whole file, flushes the output, and gives the number of rows.
size_t WriteText(Sources lists, Format format, Output& out);
size_t WriteKvtml(Sources lists, const String& title, Output& out);

}  // namespace convert::detail
