/*
 * Walks a UTF-8 document held in one view: next() moves pos_ forward by one token, and the public
 * methods loop over it until the start, end or text they want. Names, attribute values and plain
 * text are views into that document, which must outlive them; bytes are copied where an entity or
 * line end has to be decoded. open_ stacks the elements not yet ended, so nesting is checked
 * without recursion. After NextStartElement() gives true, the caller uses up that element (its
 * children, ElementText or SkipElement) before asking for its next sibling. Faults throw from
 * fault(), which works out the line only then.
 */
#include "convert/Xml.h"

#include <charconv>

#include "convert/Detail.h"
#include "platform/rtl/ByteBlocks.h"

namespace convert::detail {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The characters that end a name, as a table: names are read a few million times.
struct NameEnds {
  bool ends[256] = {};
  constexpr NameEnds() {
    for (const char c : std::string_view(" \t\n\r/>=<\"'&")) ends[static_cast<unsigned char>(c)] = true;
  }
};
constexpr NameEnds kNameEnds;

// The cast matters: where char is signed, a byte of a multi-byte UTF-8 letter is negative and
// would index before the table.
bool endsName(char c) { return kNameEnds.ends[static_cast<unsigned char>(c)]; }

// The scans below look at 16 bytes at once where the processor can (and where 16 bytes
// are left), byte by byte at the end of the text.
#if VOKABO_SSE2
__m128i block(std::string_view text, size_t i) { return rtl::bytes::Load(text.data() + i); }
// The bytes of a block that are c, one bit each.
unsigned bytesOf(__m128i bytes, char c) { return rtl::bytes::Matches(bytes, c); }
#endif

// Where the space that starts at `i` ends: mostly at once (inline), else after a run
// of spaces looked at in blocks.
[[gnu::noinline]] size_t spaceRunEnd(std::string_view text, size_t i) {
#if VOKABO_SSE2
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i b = block(text, i);
    // ~ also sets the 16 bits above the block's, so the mask cuts them off; otherwise a block of
    // nothing but spaces would seem to end. With three spaces before an "a" the lowest bit left is
    // bit 3, giving i + 3.
    const unsigned other = ~(bytesOf(b, ' ') | bytesOf(b, '\n') | bytesOf(b, '\t') | bytesOf(b, '\r')) & 0xFFFF;
    if (other) return i + unsigned(__builtin_ctz(other));
  }
#endif
  while (i < text.size() && isSpace(text[i])) ++i;
  return i;
}
// At the text's end both tests fail and spaceRunEnd returns `i` unchanged, so callers must compare
// the result with the size before reading a byte there.
[[gnu::always_inline]] inline size_t spaceEnd(std::string_view text, size_t i) {
  if (i < text.size() && !isSpace(text[i])) return i;
  // Mostly a single space, as between attributes.
  if (i + 1 < text.size() && !isSpace(text[i + 1])) return i + 1;
  return spaceRunEnd(text, i);
}

// The first byte c from `i`, or the text's end.
size_t find(std::string_view text, size_t i, char c) {
#if VOKABO_SSE2
  for (; i + 16 <= text.size(); i += 16)
    if (const unsigned found = bytesOf(block(text, i), c)) return i + unsigned(__builtin_ctz(found));
#endif
  while (i < text.size() && text[i] != c) ++i;
  return i;
}

// Where the name that starts at `i` ends.
size_t nameEnd(std::string_view text, size_t i) {
#if VOKABO_SSE2
  for (; i + 16 <= text.size(); i += 16) {
    // The characters that end a name are all below "?": only such bytes are looked up.
    const __m128i b = block(text, i);
    // max(b, "?") equals b just where b is "?" or above, so the inverted mask marks the bytes
    // below it. A digit or "-" is marked too, hence the lookup of each; clearing the lowest bit
    // moves on to the next.
    unsigned low = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(b, _mm_set1_epi8('?')), b))) & 0xFFFF;
    for (; low; low &= low - 1) {
      const size_t at = i + unsigned(__builtin_ctz(low));
      if (endsName(text[at])) return at;
    }
  }
#endif
  while (i < text.size() && !endsName(text[i])) ++i;
  return i;
}

// The first of the bytes a and b from `i`, or the text's end.
size_t findEither(std::string_view text, size_t i, char a, char b) {
#if VOKABO_SSE2
  // Both bytes are matched in one pass, so the nearer of the two wins whichever it is.
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i bytes = block(text, i);
    if (const unsigned found = bytesOf(bytes, a) | bytesOf(bytes, b)) return i + unsigned(__builtin_ctz(found));
  }
#endif
  while (i < text.size() && text[i] != a && text[i] != b) ++i;
  return i;
}

// Where text that reads as it stands ends: at a "<", an entity or a CR.
size_t plainEnd(std::string_view text, size_t i) {
#if VOKABO_SSE2
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i b = block(text, i);
    if (const unsigned found = bytesOf(b, '<') | bytesOf(b, '&') | bytesOf(b, '\r'))
      return i + unsigned(__builtin_ctz(found));
  }
#endif
  while (i < text.size() && text[i] != '<' && text[i] != '&' && text[i] != '\r') ++i;
  return i;
}

String tag(std::string_view name) { return "<" + String(name) + ">"; }

}  // namespace

// The line is 1 plus the LFs before `position`; CR LF therefore counts once. The count is kept in
// mutable members, so asking for rising positions reads each stretch once, while a position before
// the last one starts again from the top.
long XmlReader::LineAt(size_t position) const {
  position = std::min(position, text_.size());
  if (position < countedTo_) {
    countedTo_ = 0;
    countedLines_ = 1;
  }
  const char* p = text_.data();
  long lines = 0;
  size_t i = countedTo_;
#if VOKABO_SSE2
  const __m128i lf = _mm_set1_epi8('\n');
  while (position - i >= 16) {
    __m128i counts = _mm_setzero_si128();
    // The lane counts are summed after at most kLaneRounds blocks, before more are added to them.
    for (size_t block = 0; block < rtl::bytes::kLaneRounds && position - i >= 16; ++block, i += 16)
      counts = rtl::bytes::CountInLanes(counts, _mm_cmpeq_epi8(rtl::bytes::Load(p + i), lf));
    lines += static_cast<long>(rtl::bytes::LaneSum(counts));
  }
#endif
  for (; i < position; ++i) lines += p[i] == '\n';
  countedLines_ += lines;
  countedTo_ = position;
  return countedLines_;
}

// The parts are joined only here, so callers can pass views and literals without building a string
// on the path that finds no fault.
template <class... Parts>
void XmlReader::fault(size_t position, const Parts&... parts) const {
  String what;
  ((what += parts), ...);
  throw EFileFault(file_, LineAt(position), "chybný zápis XML (" + what + ")");
}

void XmlReader::skipSpace() { pos_ = spaceEnd(text_, pos_); }

std::string_view XmlReader::readName() {
  const size_t from = pos_;
  pos_ = nameEnd(text_, pos_);
  return text_.substr(from, pos_ - from);
}

// `from` lies past the opening mark, so its own characters can't serve as the end: "<!-->" is
// still an open comment. pos_ has not moved yet, so a fault names the line where the construct
// begins.
size_t XmlReader::skipPast(std::string_view end, size_t from, const char* what) {
  const size_t at = text_.find(end, from);
  if (at == std::string_view::npos) fault(pos_, what, " se do konce souboru neuzavře");
  return at + end.size();
}

void XmlReader::skipDoctype() {
  const size_t start = pos_;
  bool subset = false;
  // Starts after the 9 characters of "<!DOCTYPE". A ">" ends the declaration only outside the [ ]
  // subset, and quoted values are jumped over, as are comments in the subset, since a ">" or "]"
  // in them ends nothing.
  for (size_t i = pos_ + 9; i < text_.size(); ++i) {
    const char c = text_[i];
    if (c == '"' || c == '\'') {
      const size_t close = text_.find(c, i + 1);
      if (close == std::string_view::npos) break;
      i = close;
    } else if (subset && text_.substr(i, 4) == "<!--") {
      const size_t close = text_.find("-->", i + 4);
      if (close == std::string_view::npos) break;
      i = close + 2;
    } else if (c == '[') {
      subset = true;
    } else if (c == ']') {
      subset = false;
    } else if (c == '>' && !subset) {
      pos_ = i + 1;
      return;
    }
  }
  fault(start, "deklarace typu dokumentu se do konce souboru neuzavře");
}

// Leaves the element on open_ even when the tag ends in "/>"; the following next() then takes it
// off and reports its end, so callers see the same Start and End for both forms.
void XmlReader::readStartTag() {
  // Read in locals, which stay in registers (a member written in a loop of char reads
  // is written back at every step), and pos_ set at the end.
  const std::string_view t = text_;
  tagStart_ = pos_;
  size_t p = nameEnd(t, pos_ + 1);
  name_ = t.substr(pos_ + 1, p - pos_ - 1);
  if (name_.empty()) fault(tagStart_, "za znakem < chybí název prvku");
  // An empty stack after a root was seen means that root has ended, and a document has just one.
  if (open_.empty() && rootSeen_) fault(tagStart_, "prvek <", name_, "> stojí za koncem kořenového prvku");
  attributes_.clear();
  for (;;) {
    const size_t before = p;
    p = spaceEnd(t, p);
    if (p >= t.size()) fault(tagStart_, "značka <", name_, "> se do konce souboru neuzavře");
    const char c = t[p];
    if (c == '>') {
      ++p;
      emptyElement_ = false;
      break;
    }
    if (c == '/') {
      if (p + 1 >= t.size() || t[p + 1] != '>') fault(p, "ve značce <", name_, "> je znak / bez >");
      p += 2;
      emptyElement_ = true;
      break;
    }
    // Tested after ">" and "/", which may follow directly. In <a b="1"c="2"> the first value ends
    // right at "c", no space is passed and p equals `before`.
    if (p == before) fault(p, "ve značce <", name_, "> chybí mezera před atributem");
    const size_t at = p;
    p = nameEnd(t, p);
    const std::string_view name = t.substr(at, p - at);
    if (name.empty()) fault(p, "ve značce <", name_, "> je znak „", std::string_view(&t[p], 1), "“ místo atributu");
    p = spaceEnd(t, p);
    if (p >= t.size() || t[p] != '=') fault(at, "atribut ", name, " nemá hodnotu");
    p = spaceEnd(t, p + 1);
    const char quote = p < t.size() ? t[p] : '\0';
    if (quote != '"' && quote != '\'') fault(at, "hodnota atributu ", name, " není v uvozovkách");
    // The closing quote, and a "<" before it.
    size_t close = findEither(t, p + 1, quote, '<');
    const bool lt = close < t.size() && t[close] == '<';
    // The search goes on to the quote so that the two faults stay apart: a value that never closes
    // is an unclosed tag, while a="x<y" is a closed value with a forbidden "<".
    if (lt) close = t.find(quote, close);
    if (close >= t.size()) fault(tagStart_, "značka <", name_, "> se do konce souboru neuzavře");
    const std::string_view value = t.substr(p + 1, close - p - 1);
    if (lt) fault(at, "hodnota atributu ", name, " obsahuje znak <");
    for (const Attr& a : attributes_)
      if (Same(a.name, name)) fault(at, "atribut ", name, " je ve značce <", name_, "> dvakrát");
    // The value stays raw, with entities undecoded; its position is kept so that a fault found
    // when it is decoded later can still name its line.
    attributes_.push_back({name, value, p + 1});
    p = close + 1;
  }
  pos_ = p;
  rootSeen_ = true;
  open_.push_back({name_, tagStart_});
}

// Takes the end tags that next() does not match directly, such as "</a >" with a space, and those
// that are wrong. The stack is tested for being empty before its top is read.
void XmlReader::readEndTag() {
  const size_t start = pos_;
  pos_ += 2;
  const std::string_view name = readName();
  skipSpace();
  if (pos_ >= text_.size() || text_[pos_] != '>') fault(start, "koncová značka </", name, "> nekončí znakem >");
  ++pos_;
  if (open_.empty()) fault(start, "koncová značka </", name, "> nemá počáteční");
  if (!Same(open_.back().name, name))
    fault(start, "prvek " + tag(open_.back().name) + " z řádku " + std::to_string(LineAt(open_.back().start)) +
                     " končí značkou </" + String(name) + ">");
  name_ = name;
  open_.pop_back();
}

// Gives one token and leaves pos_ after it. At End, name_ is the ended element's and open_ no
// longer holds it, which SkipElement relies on. Comments, instructions and the document type yield
// no token.
XmlReader::Token XmlReader::next() {
  if (emptyElement_) {
    emptyElement_ = false;
    name_ = open_.back().name;
    open_.pop_back();
    return Token::End;
  }
  for (;;) {
    if (pos_ >= text_.size()) {
      // The end of the bytes is a proper end only with all elements closed and a root seen; an
      // empty document is therefore a fault.
      if (!open_.empty()) fault(text_.size(), "soubor končí uvnitř prvku <", open_.back().name, ">");
      if (!rootSeen_) fault(text_.size(), "soubor nemá žádný prvek");
      return Token::Done;
    }
    if (text_[pos_] != '<') {
      if (!wantText_ && !open_.empty()) {
        // Text not read (mostly the few spaces of an indentation) is passed over.
        pos_ = find(text_, pos_ + 1, '<');
        continue;
      }
      // Mostly the few spaces of an indentation: looked at byte by byte first.
      size_t lt = pos_ + 1;
      const size_t near = std::min(text_.size(), pos_ + 32);
      while (lt < near && text_[lt] != '<') ++lt;
      // Reached with no "<" in the bytes looked at; npos becomes the text's size, so the piece
      // runs to the end.
      if (lt == near) lt = std::min(text_.find('<', lt), text_.size());
      piece_ = text_.substr(pos_, lt - pos_);
      pieceAt_ = pos_;
      pieceIsCdata_ = false;
      pos_ = lt;
      if (!open_.empty()) {
        if (wantText_) return Token::Text;
        continue;
      }
      // Only spaces may stand outside the root, so a byte order mark has to be taken off before
      // the text is given to the reader.
      for (const char c : piece_)
        if (!isSpace(c)) fault(pieceAt_, "text stojí mimo kořenový prvek");
      continue;
    }
    // A "<" as the last byte gives '\0' here and goes to readStartTag, which refuses it for its
    // missing name.
    const char second = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
    if (second != '?' && second != '!' && second != '/') {
      readStartTag();
      return Token::Start;
    }
    if (second == '/' && !open_.empty()) {
      // Mostly the end of the open element, written as its start was: "</" its name ">".
      const std::string_view open = open_.back().name;
      const size_t after = pos_ + 2 + open.size();
      if (after < text_.size() && text_[after] == '>' && Same(text_.substr(pos_ + 2, open.size()), open)) {
        name_ = open;
        open_.pop_back();
        pos_ = after + 1;
        return Token::End;
      }
    }
    const std::string_view rest = text_.substr(pos_);
    if (rest.starts_with("<?")) {
      pos_ = skipPast("?>", pos_ + 2, "instrukce <?");
    } else if (rest.starts_with("<!--")) {
      pos_ = skipPast("-->", pos_ + 4, "komentář");
    } else if (rest.starts_with("<![CDATA[")) {
      if (open_.empty()) fault(pos_, "oddíl CDATA stojí mimo kořenový prvek");
      const size_t from = pos_ + 9;
      const size_t end = skipPast("]]>", from, "oddíl CDATA");
      // `end` is past the three characters of "]]>". For "<![CDATA[ab]]>" at 0, `from` is 9 and
      // `end` 14, which leaves 2 bytes.
      piece_ = text_.substr(from, end - 3 - from);
      pieceAt_ = from;
      pieceIsCdata_ = true;
      pos_ = end;
      return Token::Text;
    } else if (rest.starts_with("<!DOCTYPE")) {
      if (rootSeen_) fault(pos_, "deklarace typu dokumentu stojí za kořenovým prvkem");
      skipDoctype();
    } else if (rest.starts_with("<!")) {
      fault(pos_, "neznámá značka <!");
    } else if (rest.starts_with("</")) {
      readEndTag();
      return Token::End;
    } else {
      readStartTag();
      return Token::Start;
    }
  }
}

// False stands for the end of the caller's element only if each child was used up first; otherwise
// it is the child's end. After <a/> it is false at once.
bool XmlReader::NextStartElement() {
  for (;;) {
    switch (next()) {
      case Token::Start: return true;
      case Token::End:
      case Token::Done: return false;
      case Token::Text: break;
    }
  }
}

void XmlReader::Finish() {
  while (next() != Token::Done) {
  }
}

// Needs an open element, since only an End stops it. From depth 2, a child raises the stack to 3
// and its end brings it back to 2, which is not below; the element's own end gives 1.
void XmlReader::SkipElement() {
  const size_t depth = open_.size();
  for (;;)
    if (next() == Token::End && open_.size() < depth) return;
}

void XmlReader::ElementText(String& out) {
  out.clear();
  struct Wanted {
    bool& flag;
    explicit Wanted(bool& f) : flag(f) { flag = true; }
    // Resetting in the destructor also covers a fault thrown halfway.
    ~Wanted() { flag = false; }
  } wanted(wantText_);
  // Kept because a nested start tag overwrites name_ before the fault below names both elements.
  const std::string_view element = name_;
  for (;;) {
    switch (next()) {
      case Token::Text:
        if (pieceIsCdata_) {
          // Line ends read as everywhere else; nothing else is special here.
          for (size_t i = 0; i < piece_.size(); ++i) {
            if (piece_[i] != '\r') {
              out += piece_[i];
            } else {
              out += '\n';
              if (i + 1 < piece_.size() && piece_[i + 1] == '\n') ++i;
            }
          }
        } else {
          // Pieces are appended one after another, so "ab<!-- c -->d" gives "abd".
          appendText(piece_, out, false, pieceAt_);
        }
        break;
      case Token::Start: fault(tagStart_, "v textu prvku <", element, "> stojí prvek <", name_, ">");
      case Token::End:
      case Token::Done: return;
    }
  }
}

std::string_view XmlReader::ElementTextView(String& room) {
  if (!emptyElement_ && !open_.empty()) {
    // Plain text up to the element's end tag, as its start tag was written.
    const size_t i = plainEnd(text_, pos_);
    const std::string_view element = open_.back().name;
    // For "dog</t>", `after` is where the ">" must stand. It lies beyond i + 1, so the one bounds
    // test covers the bytes read before it. Any mismatch leaves the state untouched and
    // ElementText reads from the same place.
    const size_t after = i + 2 + element.size();
    if (after < text_.size() && text_[i] == '<' && text_[i + 1] == '/' && text_[after] == '>' &&
        Same(text_.substr(i + 2, element.size()), element)) {
      const std::string_view plain = text_.substr(pos_, i - pos_);
      name_ = element;
      open_.pop_back();
      pos_ = after + 1;
      return plain;
    }
  }
  ElementText(room);
  return room;
}

// A missing attribute and an empty one both give an empty view; HasAttribute tells them apart. A
// result held in `room` lasts only until `room` is changed.
std::string_view XmlReader::AttributeView(std::string_view name, String& room) const {
  for (const Attr& a : attributes_) {
    if (!Same(a.name, name)) continue;
    bool plain = true;
    for (const char c : a.value) plain &= c != '&' && c != '\r' && c != '\t' && c != '\n';
    if (plain) return a.value;
    room.clear();
    appendText(a.value, room, true, a.at);
    return room;
  }
  return {};
}

bool XmlReader::HasAttribute(std::string_view name) const {
  for (const Attr& a : attributes_)
    if (Same(a.name, name)) return true;
  return false;
}

String XmlReader::Attribute(std::string_view name) const {
  String value;
  for (const Attr& a : attributes_)
    if (Same(a.name, name)) appendText(a.value, value, true, a.at);
  return value;
}

// Runs of ordinary bytes are copied whole, and only special ones are handled singly. `at` is where
// `raw` stands in the document, so at + i is a fault's position. A tab or LF written as a
// reference, such as &#10;, is kept in an attribute and does not become a space.
void XmlReader::appendText(std::string_view raw, String& out, bool attribute, size_t at) const {
  auto special = [attribute](char c) { return c == '&' || c == '\r' || (attribute && (c == '\t' || c == '\n')); };
  for (size_t i = 0; i < raw.size();) {
    size_t run = i;
    while (run < raw.size() && !special(raw[run])) ++run;
    out.append(raw.substr(i, run - i));
    if (run >= raw.size()) break;
    i = run;
    const char c = raw[i];
    if (c != '&') {
      // A line end is LF, and in an attribute every line end and tab a space.
      if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      out += attribute ? ' ' : '\n';
      ++i;
      continue;
    }
    const size_t semicolon = raw.find(';', i + 1);
    auto bad = [&](const String& what) { fault(at + i, what); };
    // The limit stops a stray "&" from pairing with a distant ";". The longest code without
    // leading zeros, "&#x10FFFF;", has a distance of 9. The lambda always throws, so the code
    // below has a real semicolon position.
    if (semicolon == std::string_view::npos || semicolon - i > 12) bad("znak & nezačíná entitu ani odkaz na znak");
    const std::string_view entity = raw.substr(i + 1, semicolon - i - 1);
    if (entity == "amp")
      out += '&';
    else if (entity == "lt")
      out += '<';
    else if (entity == "gt")
      out += '>';
    else if (entity == "quot")
      out += '"';
    else if (entity == "apos")
      out += '\'';
    else if (entity.size() > 1 && entity[0] == '#') {
      const bool hex = entity[1] == 'x';
      const std::string_view digits = entity.substr(hex ? 2 : 1);
      unsigned long code = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
      // All digits must be used up, and zero, surrogates and values above 0x10FFFF are refused, as
      // none of them is a character XML can hold. "&#x10D;" gives 269, the letter "č"; a capital
      // "X" is read as a decimal digit and fails.
      if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || code == 0 ||
          code >= 0x110000 || (code >= 0xD800 && code < 0xE000))
        bad("odkaz &" + String(entity) + "; neoznačuje znak");
      AppendUtf8(char32_t(code), out);
    } else {
      bad("neznámá entita &" + String(entity) + ";");
    }
    i = semicolon + 1;
  }
}

}  // namespace convert::detail
