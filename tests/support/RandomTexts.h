// Texts for comparing the fast paths with their references (Reference.h): random and
// corrupted texts of every short length, and long texts with a fault at each edge of
// the 16- and 64-byte blocks and of the 64 KiB pieces and regions. Drawn from fixed
// seeds, so that a failure is the same in every run.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The pieces texts are made of: line breaks of every kind, ASCII, letters of two bytes
// (Czech, Cyrillic, Greek), three and four bytes, and the bytes that break UTF-8.
inline const std::vector<std::string>& Utf8Pieces() {
  static const std::vector<std::string> pieces = {
      "a", "b", "Z", " ", "\t", "\n", "\r", "\r\n", "ab", "kolo", "\xC4\x8D", "\xC5\x99", "\xC3\xA1", "\xD0\xB4",
      "\xCE\xB8", "\xE2\x82\xAC", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
      // broken: a lone continuation, a lead byte alone, a cut three- and four-byte
      // sequence, an overlong form, a surrogate, beyond U+10FFFF, bytes never in UTF-8
      "\x80", "\xBF", "\xC4", "\xDF", "\xE2\x82", "\xF0\x9F\x98", "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80",
      "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF5\x80", "\xFF", "\x1a"};
  return pieces;
}
// The same for well-formed text alone (0x1A left out too).
inline const std::vector<std::string>& WellFormedPieces() {
  static const std::vector<std::string> pieces(Utf8Pieces().begin(), Utf8Pieces().begin() + 18);
  return pieces;
}

class TextMaker {
 public:
  explicit TextMaker(unsigned seed) : random_(seed) {}
  std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  // `size` bytes of pieces, the last one cut to fit.
  std::string FromPieces(const std::vector<std::string>& pieces, std::size_t size) {
    std::string text;
    while (text.size() < size) text += pieces[Below(pieces.size())];
    text.resize(size);
    return text;
  }
  // `size` bytes of well-formed pieces, ASCII at the end where a piece would not fit.
  std::string WellFormed(std::size_t size) {
    std::string text;
    while (text.size() < size) {
      const std::string& piece = WellFormedPieces()[Below(WellFormedPieces().size())];
      text += text.size() + piece.size() <= size ? piece : std::string(1, 'a');
    }
    return text;
  }
  // `size` bytes of lines ended by CR LF or LF, with no lone CR and no end mark: the
  // ground for a long text, where the one fault put in it must be all that is odd. In
  // UTF-8 (well-formed) or in Windows-1250 (any letter byte).
  std::string CleanLines(std::size_t size, bool windows1250) {
    std::string text;
    while (text.size() < size) {
      for (std::size_t n = Below(12); n > 0; --n) {
        if (windows1250) {
          text += Below(3) == 0 ? static_cast<char>(0x80 + Below(128)) : static_cast<char>('a' + Below(26));
        } else {
          const std::string& piece = WellFormedPieces()[Below(WellFormedPieces().size())];
          if (piece.find_first_of("\r\n") == std::string::npos) text += piece;
        }
      }
      text += Below(4) == 0 ? "\n" : "\r\n";
    }
    // Cut to the size, a character cut short (or a CR LF cut to its CR) made ASCII.
    text.resize(size);
    while (!windows1250 && !text.empty() && static_cast<unsigned char>(text.back()) >= 0x80) text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    text.resize(size, 'a');
    return text;
  }
  // `size` bytes as a Windows-1250 file holds them: mostly letters and line breaks,
  // any byte at all now and then.
  std::string Windows1250(std::size_t size) {
    static const std::vector<std::string> pieces = {"a",        "b",  "ab", " ",    "\xE8", "\x9E", "\xF8",
                                                    "\xE1\xED", "\n", "\r", "\r\n", "\x81", "\x98", "\x1a"};
    std::string text;
    while (text.size() < size)
      text += Below(8) == 0 ? std::string(1, static_cast<char>(Below(256))) : pieces[Below(pieces.size())];
    text.resize(size);
    return text;
  }
  // The text with a few bytes put at random places to any value.
  std::string Corrupted(std::string text) {
    if (text.empty()) return text;
    for (std::size_t n = 1 + Below(3); n > 0; --n) text[Below(text.size())] = static_cast<char>(Below(256));
    return text;
  }

 private:
  std::mt19937 random_;
};

// The places of the edges a long text is faulted at: each 16- and 64-byte block edge in
// the first 200 bytes, the edge where counts kept in byte lanes are summed (255 blocks of
// 16), and the 64 KiB edges of pieces and regions up to `size`, each with the bytes two
// before and two after it.
inline std::vector<std::size_t> EdgePlaces(std::size_t size) {
  std::vector<std::size_t> edges;
  for (std::size_t e = 16; e <= 192; e += 16) edges.push_back(e);
  edges.push_back(255 * 16);
  for (std::size_t e = 65536; e < size; e += 65536) edges.push_back(e);
  std::vector<std::size_t> places;
  for (const std::size_t e : edges)
    for (std::size_t at = e - 2; at <= e + 2; ++at)
      if (at < size) places.push_back(at);
  return places;
}

// The faults put at such a place: each overwrites the bytes from it on.
struct Fault {
  const char* name;
  std::string_view bytes;
};
inline const std::vector<Fault>& Faults() {
  static const std::vector<Fault> faults = {
      {"a lone CR", "\rx"},
      {"CR LF", "\r\n"},
      {"an LF", "\n"},
      {"a lead byte without its continuation", "\xC4x"},
      {"a continuation byte alone", "x\x8D"},
      {"a two-byte letter", "\xC4\x8D"},
      {"a cut three-byte sequence", "\xE2\x82x"},
      {"a four-byte letter", "\xF0\x9F\x98\x80"},
      {"a surrogate", "\xED\xA0\x80"},
      {"an end mark", "\x1a"},
  };
  return faults;
}

}  // namespace testsupport
