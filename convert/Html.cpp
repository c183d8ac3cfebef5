#include "convert/Html.h"

#include <algorithm>
#include <cstdint>

#include "convert/Detail.h"

namespace convert {

namespace {

struct NamedReference {
  std::string_view name;
  char32_t first, second;  // second 0 where the reference gives one character
};
struct ReplacedNumber {
  char32_t number, replacement;
};

#include "convert/HtmlEntities.inc"

const NamedReference* namedReference(std::string_view name) {
  const auto* end = std::end(kNamedReferences);
  const auto* at = std::lower_bound(std::begin(kNamedReferences), end, name,
                                    [](const NamedReference& r, std::string_view n) { return r.name < n; });
  return at != end && at->name == name ? at : nullptr;
}

void appendReference(const NamedReference& r, String& out) {
  detail::AppendUtf8(r.first, out);
  if (r.second) detail::AppendUtf8(r.second, out);
}

// The character a numeric reference gives (numbers beyond U+10FFFF come as 0x110000).
void appendNumbered(char32_t number, String& out) {
  for (const ReplacedNumber& r : kReplacedNumbers)
    if (r.number == number) return detail::AppendUtf8(r.replacement, out);
  if ((number >= 0xD800 && number <= 0xDFFF) || number > 0x10FFFF) return detail::AppendUtf8(0xFFFD, out);
  if (std::binary_search(std::begin(kDroppedNumbers), std::end(kDroppedNumbers), number)) return;
  detail::AppendUtf8(number, out);
}

int digitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of the UTF-8 character that starts at `i` (1 for a byte that starts none).
size_t characterLength(std::string_view text, size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  const size_t length = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return i + length <= text.size() ? length : 1;
}

// Characters that end the name of a reference.
bool endsReferenceName(char c) {
  return c == '\t' || c == '\n' || c == '\f' || c == ' ' || c == '<' || c == '&' || c == '#' || c == ';';
}

// How long the reference at `amp` ("&...") is in the text, its decoding appended to
// `out`; 0 where there is none (the "&" is then a letter).
size_t decodeReference(std::string_view text, size_t amp, String& out) {
  const size_t n = text.size();
  size_t k = amp + 1;
  if (k < n && text[k] == '#') {
    ++k;
    const bool hex = k < n && (text[k] == 'x' || text[k] == 'X');
    if (hex) ++k;
    const size_t digits = k;
    char32_t number = 0;
    for (; k < n && digitValue(text[k], hex) >= 0; ++k)
      number = std::min<char32_t>(number * (hex ? 16 : 10) + char32_t(digitValue(text[k], hex)), 0x110000);
    if (k == digits) return 0;
    if (k < n && text[k] == ';') ++k;
    appendNumbered(number, out);
    return k - amp;
  }
  // A name of up to 32 characters, and its ";".
  size_t characters = 0, ascii = 0;
  for (; k < n && characters < 32 && !endsReferenceName(text[k]); ++characters) {
    if (ascii == characters && static_cast<unsigned char>(text[k]) < 0x80) ++ascii;
    k += characterLength(text, k);
  }
  if (characters == 0) return 0;
  const bool semicolon = k < n && text[k] == ';';
  if (semicolon) ++k;
  const std::string_view name = text.substr(amp + 1, k - amp - 1);
  if (const NamedReference* r = namedReference(name)) {
    appendReference(*r, out);
    return k - amp;
  }
  // The longest name at its start (of at least two letters), the rest as it stands.
  // Names are ASCII: none goes past the first other character.
  const size_t length = characters + (semicolon ? 1 : 0);
  for (size_t x = std::min(length - 1, ascii); x >= 2; --x) {
    if (const NamedReference* r = namedReference(name.substr(0, x))) {
      appendReference(*r, out);
      out.append(name.substr(x));
      return k - amp;
    }
  }
  out += '&';
  out.append(name);
  return k - amp;
}

// The bytes of the white-space character at `i`, or 0: HTML's own (space, tab, LF, FF,
// CR) and Unicode's spaces (no-break, en, em, thin, ideographic …).
size_t spaceLength(std::string_view t, size_t i) {
  const auto b = [&](size_t k) { return i + k < t.size() ? static_cast<unsigned char>(t[i + k]) : 0u; };
  switch (b(0)) {
    case ' ':
    case '\t':
    case '\n':
    case '\f':
    case '\r': return 1;
    case 0xC2: return b(1) == 0xA0 ? 2 : 0;                                          // U+00A0
    case 0xE1: return b(1) == 0x9A && b(2) == 0x80 ? 3 : 0;                          // U+1680
    case 0xE2:                                                                       //
      if (b(1) == 0x80 && (b(2) <= 0x8A || b(2) == 0xAF) && b(2) >= 0x80) return 3;  // U+2000–U+200A, U+202F
      return b(1) == 0x81 && b(2) == 0x9F ? 3 : 0;                                   // U+205F
    case 0xE3: return b(1) == 0x80 && b(2) == 0x80 ? 3 : 0;                          // U+3000
    default: return 0;
  }
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Text made as a browser lays it out: white space gathered into one space between
// words, none at a line's ends.
class Layout {
 public:
  void Text(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
      if (const size_t space = spaceLength(text, i)) {
        pendingSpace_ = true;
        i += space;
        continue;
      }
      if (pendingSpace_ && !out_.empty() && out_.back() != '\n') out_ += ' ';
      pendingSpace_ = false;
      const size_t length = characterLength(text, i);
      out_.append(text.substr(i, length));
      i += length;
    }
  }
  void LineBreak() {
    pendingSpace_ = false;
    out_ += '\n';
  }
  bool AtLineStart() const { return out_.empty() || out_.back() == '\n'; }
  // Without line breaks at its ends: what a block's end or start leaves there is no
  // line of its own.
  String Result() {
    const size_t first = out_.find_first_not_of('\n');
    if (first == String::npos) return {};
    return out_.substr(first, out_.find_last_not_of('\n') - first + 1);
  }

 private:
  String out_;
  bool pendingSpace_ = false;
};

}  // namespace

String UnescapeHtml(std::string_view text) {
  String out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t amp = text.find('&', i);
    if (amp == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, amp - i));
    const size_t length = decodeReference(text, amp, out);
    if (length == 0) out += '&';
    i = amp + std::max<size_t>(length, 1);
  }
  return out;
}

String HtmlToText(std::string_view html) {
  Layout layout;
  for (size_t i = 0; i < html.size();) {
    // A tag starts with "<" and a letter, "/", "!" or "?"; another "<" is a letter.
    size_t tag = i;
    for (;;) {
      tag = html.find('<', tag);
      if (tag == std::string_view::npos || tag + 1 >= html.size()) break;
      const char next = html[tag + 1];
      if (isAsciiLetter(next) || next == '/' || next == '!' || next == '?') break;
      ++tag;
    }
    const size_t end =
        tag == std::string_view::npos || tag + 1 >= html.size() ? std::string_view::npos : html.find('>', tag);
    if (end == std::string_view::npos) {
      layout.Text(UnescapeHtml(html.substr(i)));
      break;
    }
    layout.Text(UnescapeHtml(html.substr(i, tag - i)));
    std::string_view name = html.substr(tag + 1, end - tag - 1);
    const bool closing = name.starts_with('/');
    if (closing) name.remove_prefix(1);
    size_t nameEnd = 0;
    while (nameEnd < name.size() && (isAsciiLetter(name[nameEnd]) || (name[nameEnd] >= '0' && name[nameEnd] <= '9')))
      ++nameEnd;
    const String lower = detail::AsciiLower(name.substr(0, nameEnd));
    if (lower == "br")
      layout.LineBreak();
    else if (!closing && (lower == "div" || lower == "p" || lower == "li") && !layout.AtLineStart())
      layout.LineBreak();
    i = end + 1;
  }
  return layout.Result();
}

}  // namespace convert
