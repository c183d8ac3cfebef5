// The reference forms of the fast paths: the line rules byte by byte, Windows-1250 from
// the C library's own code page table, and the UTF-8 check from the Unicode standard's
// table of well-formed byte sequences. This is the reference the fast code is tested
// against, and it must stay plain: one byte at a time, no blocks, no tricks, and
// nothing shared with the run-time library (it includes none of its headers).
#pragma once

#include <iconv.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

// ---- the line rules ----

// The lines of a text: the text ends at its first 0x1A; a line ends at LF, or at CR LF;
// a CR that no LF follows is dropped; a CR as the very last byte gives one more line,
// which is empty; bytes after the last LF are a line of their own.
inline std::vector<std::string> Lines(std::string_view text) {
  const size_t mark = text.find('\x1a');
  if (mark != std::string_view::npos) text = text.substr(0, mark);
  bool lastCr = false;
  if (!text.empty() && text.back() == '\r') {
    lastCr = true;
    text = text.substr(0, text.size() - 1);
  }
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c == '\r') {
      // Dropped: as the CR of a CR LF, the LF ends the line; alone, it is no text.
    } else {
      line += c;
    }
  }
  if (!text.empty() && text.back() != '\n') lines.push_back(line);
  if (lastCr) lines.push_back("");
  return lines;
}

// Whether a CR that no LF follows is in the text (a CR as the last byte aside).
inline bool HasLoneCr(std::string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '\r' && text[i + 1] != '\n') return true;
  return false;
}

// ---- UTF-8 ----

// The well-formed byte sequences, as the Unicode standard's table lists them: a lead
// byte range, the range of the byte after it, and the length.
struct SequenceRow {
  unsigned leadFrom, leadTo, secondFrom, secondTo;
  int length;
};
// clang-format off
constexpr SequenceRow kWellFormed[] = {
    {0x00, 0x7F, 0x00, 0x00, 1},
    {0xC2, 0xDF, 0x80, 0xBF, 2},
    {0xE0, 0xE0, 0xA0, 0xBF, 3},
    {0xE1, 0xEC, 0x80, 0xBF, 3},
    {0xED, 0xED, 0x80, 0x9F, 3},
    {0xEE, 0xEF, 0x80, 0xBF, 3},
    {0xF0, 0xF0, 0x90, 0xBF, 4},
    {0xF1, 0xF3, 0x80, 0xBF, 4},
    {0xF4, 0xF4, 0x80, 0x8F, 4},
};
// clang-format on

// The length of the well-formed sequence at `at`, 0 when none starts there.
inline int SequenceLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(text[i])); };
  const unsigned lead = byte(at);
  for (const SequenceRow& row : kWellFormed) {
    if (lead < row.leadFrom || lead > row.leadTo) continue;
    if (row.length == 1) return 1;
    if (at + static_cast<size_t>(row.length) > text.size()) return 0;
    if (byte(at + 1) < row.secondFrom || byte(at + 1) > row.secondTo) return 0;
    for (int k = 2; k < row.length; ++k)
      if (byte(at + static_cast<size_t>(k)) < 0x80 || byte(at + static_cast<size_t>(k)) > 0xBF) return 0;
    return row.length;
  }
  return 0;
}

inline bool IsWellFormed(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const int n = SequenceLength(text, i);
    if (n == 0) return false;
    i += static_cast<size_t>(n);
  }
  return true;
}

// The code point of a well-formed sequence of `length` bytes at `at`.
inline char32_t CodePoint(std::string_view text, size_t at, int length) {
  const auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[i])); };
  if (length == 1) return byte(at);
  const char32_t leadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t c = byte(at) & leadBits[length];
  for (int k = 1; k < length; ++k) c = (c << 6) | (byte(at + static_cast<size_t>(k)) & 0x3F);
  return c;
}

inline std::string Utf8Of(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Each byte that begins no well-formed sequence becomes U+FFFD.
inline std::string WellFormed(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const int n = SequenceLength(text, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out += text.substr(i, static_cast<size_t>(n));
      i += static_cast<size_t>(n);
    }
  }
  return out;
}

// ---- Windows-1250 ----

// Each byte's character: the C library's CP1250 table, one byte at a time; the five
// bytes the code page leaves unassigned (which the C library refuses) are the C1
// control characters of the same value.
inline const std::array<char32_t, 256>& Windows1250Table() {
  static const std::array<char32_t, 256> table = [] {
    std::array<char32_t, 256> t{};
    iconv_t cd = iconv_open("UTF-32LE", "CP1250");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP1250 in the C library");
    for (unsigned b = 0; b < 256; ++b) {
      char in = static_cast<char>(b);
      unsigned char out[4] = {};
      char* inp = &in;
      char* outp = reinterpret_cast<char*>(out);
      size_t inLeft = 1, outLeft = 4;
      if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1)) {
        t[b] = b;  // unassigned: the C1 control of that value
      } else {
        t[b] = static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
      }
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return t;
  }();
  return table;
}

inline std::string Windows1250ToUtf8(std::string_view bytes) {
  std::string out;
  for (const char b : bytes) out += Utf8Of(Windows1250Table()[static_cast<unsigned char>(b)]);
  return out;
}

// The byte of a character, or none.
inline std::optional<unsigned char> Windows1250ByteOf(char32_t c) {
  for (unsigned b = 0; b < 256; ++b)
    if (Windows1250Table()[b] == c) return static_cast<unsigned char>(b);
  return std::nullopt;
}

// Where the first character the code page can't hold begins (a byte of no well-formed
// sequence counts as one), or npos.
inline size_t FirstOutsideWindows1250(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const int n = SequenceLength(utf8, i);
    if (n == 0 || !Windows1250ByteOf(CodePoint(utf8, i, n))) return i;
    i += static_cast<size_t>(n);
  }
  return std::string_view::npos;
}

// The Windows-1250 bytes of a UTF-8 text, each LF as CR LF when asked (an LF after a CR
// as it is); none when a character does not fit or the text is not well-formed.
inline std::optional<std::string> Utf8ToWindows1250(std::string_view utf8, bool crLf = false) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const int n = SequenceLength(utf8, i);
    if (n == 0) return std::nullopt;
    const std::optional<unsigned char> b = Windows1250ByteOf(CodePoint(utf8, i, n));
    if (!b) return std::nullopt;
    if (crLf && *b == '\n' && (i == 0 || utf8[i - 1] != '\r')) out += '\r';
    out += static_cast<char>(*b);
    i += static_cast<size_t>(n);
  }
  return out;
}

// ---- files ----

// The lines of a file's bytes, as a reader of dictionaries reads them: the UTF-8 byte
// order mark makes the rest UTF-8 (each malformed byte U+FFFD, where the text before
// its first 0x1A is not well-formed), anything else is Windows-1250.
inline std::vector<std::string> FileLines(std::string_view bytes, bool markedUtf8Allowed = true) {
  const std::string_view mark = "\xEF\xBB\xBF";
  if (markedUtf8Allowed && bytes.substr(0, 3) == mark) {
    std::string_view text = bytes.substr(3);
    const size_t end = text.find('\x1a');
    if (end != std::string_view::npos) text = text.substr(0, end);
    return Lines(WellFormed(text));
  }
  const size_t end = bytes.find('\x1a');
  return Lines(Windows1250ToUtf8(end == std::string_view::npos ? bytes : bytes.substr(0, end)));
}

}  // namespace reference
