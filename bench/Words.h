// Made-up words for the benchmarks: Windows-1250 letters, Czech ones among them (about
// one letter in five), drawn from a fixed-seed generator so that every run builds the
// very same dictionary, catalogue and lists.
#pragma once

#include <cstdint>

#include "platform/rtl/Strings.h"

namespace bench {

class WordMaker {
 public:
  explicit WordMaker(std::uint64_t seed) : state_(seed) {}

  // A lower-case word of minLength to maxLength letters: Latin with Czech accents, or
  // Cyrillic (which only a UTF-8 file holds), drawn alike.
  String Word(int minLength, int maxLength, bool cyrillic = false) {
    static const std::vector<String> latin =
        letters("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzáčďéěíňóřšťúůýž");
    static const std::vector<String> russian =
        letters("абвгдежзийклмнопрстуфхцчшщабвгдежзийклмнопрстуфхцчшщъыьэюяёжзий");
    const std::vector<String>& from = cyrillic ? russian : latin;
    const int length = minLength + static_cast<int>(Below(static_cast<std::uint64_t>(maxLength - minLength + 1)));
    String w;
    w.reserve(static_cast<size_t>(length) * 2);
    for (int i = 0; i < length; ++i) w += from[Below(from.size())];
    return w;
  }

  // The word with its first letter in upper case, by the code page's pairs: a-z, the
  // pairs 0x8A-0x8F / 0x9A-0x9F (š, ť, ž, ...) and 0xC0-0xDE / 0xE0-0xFE (á, č, ř, ...).
  static String Capitalized(String w) {
    if (w.empty()) return w;
    const unsigned char b = static_cast<unsigned char>(w[0]);
    if (b >= 'a' && b <= 'z')
      w[0] = static_cast<char>(b - 0x20);
    else if (b >= 0x9A && b <= 0x9F && b != 0x9B)
      w[0] = static_cast<char>(b - 0x10);
    else if (b >= 0xE0 && b <= 0xFE && b != 0xF7)
      w[0] = static_cast<char>(b - 0x20);
    return w;
  }

 private:
  // The letters of a UTF-8 text, one string each.
  static std::vector<String> letters(const char* utf8) {
    std::vector<String> out;
    for (const char* p = utf8; *p;) {
      const char* next = p + 1;
      while ((static_cast<unsigned char>(*next) & 0xC0) == 0x80) ++next;
      out.emplace_back(p, next);
      p = next;
    }
    return out;
  }

  // splitmix64: small, fast and the same on every compiler and library.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }

  std::uint64_t state_;
};

}  // namespace bench
