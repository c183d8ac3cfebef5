#include "convert/Xml.h"

#include <charconv>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "convert/Detail.h"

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

bool endsName(char c) { return kNameEnds.ends[static_cast<unsigned char>(c)]; }

String tag(std::string_view name) { return "<" + String(name) + ">"; }

}  // namespace

long XmlReader::LineAt(size_t position) const {
  position = std::min(position, text_.size());
  if (position < countedTo_) {
    countedTo_ = 0;
    countedLines_ = 1;
  }
  const char* p = text_.data();
  long lines = 0;
  size_t i = countedTo_;
#if defined(__SSE2__)
  // Each LF counted in a byte of its column (a compare gives -1 there), at most 255
  // blocks before the columns are summed: no popcount, which is a library call where
  // the processor's own instruction is not assumed.
  const __m128i lf = _mm_set1_epi8('\n');
  while (position - i >= 16) {
    __m128i counts = _mm_setzero_si128();
    for (int block = 0; block < 255 && position - i >= 16; ++block, i += 16)
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), lf));
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    lines += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
  }
#endif
  for (; i < position; ++i) lines += p[i] == '\n';
  countedLines_ += lines;
  countedTo_ = position;
  return countedLines_;
}

void XmlReader::fault(size_t position, const String& what) const {
  throw EFileFault(file_, LineAt(position), "chybný zápis XML (" + what + ")");
}

void XmlReader::skipSpace() {
  while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
}

std::string_view XmlReader::readName() {
  const size_t from = pos_;
  while (pos_ < text_.size() && !endsName(text_[pos_])) ++pos_;
  return text_.substr(from, pos_ - from);
}

size_t XmlReader::skipPast(std::string_view end, size_t from, const char* what) {
  const size_t at = text_.find(end, from);
  if (at == std::string_view::npos) fault(pos_, String(what) + " se do konce souboru neuzavře");
  return at + end.size();
}

void XmlReader::skipDoctype() {
  const size_t start = pos_;
  bool subset = false;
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

void XmlReader::readStartTag() {
  tagStart_ = pos_;
  ++pos_;
  name_ = readName();
  if (name_.empty()) fault(tagStart_, "za znakem < chybí název prvku");
  if (open_.empty() && rootSeen_) fault(tagStart_, "prvek " + tag(name_) + " stojí za koncem kořenového prvku");
  attributes_.clear();
  for (;;) {
    const size_t before = pos_;
    skipSpace();
    if (pos_ >= text_.size()) fault(tagStart_, "značka " + tag(name_) + " se do konce souboru neuzavře");
    const char c = text_[pos_];
    if (c == '>') {
      ++pos_;
      emptyElement_ = false;
      break;
    }
    if (c == '/') {
      if (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '>')
        fault(pos_, "ve značce " + tag(name_) + " je znak / bez >");
      pos_ += 2;
      emptyElement_ = true;
      break;
    }
    if (pos_ == before) fault(pos_, "ve značce " + tag(name_) + " chybí mezera před atributem");
    const size_t at = pos_;
    const std::string_view name = readName();
    if (name.empty()) fault(pos_, "ve značce " + tag(name_) + " je znak „" + String(1, c) + "“ místo atributu");
    skipSpace();
    if (pos_ >= text_.size() || text_[pos_] != '=') fault(at, "atribut " + String(name) + " nemá hodnotu");
    ++pos_;
    skipSpace();
    const char quote = pos_ < text_.size() ? text_[pos_] : '\0';
    if (quote != '"' && quote != '\'') fault(at, "hodnota atributu " + String(name) + " není v uvozovkách");
    // Values are short: looked at byte by byte first.
    size_t close = pos_ + 1;
    const size_t near = std::min(text_.size(), pos_ + 32);
    while (close < near && text_[close] != quote) ++close;
    if (close == near) close = text_.find(quote, close);
    if (close == std::string_view::npos) fault(tagStart_, "značka " + tag(name_) + " se do konce souboru neuzavře");
    const std::string_view value = text_.substr(pos_ + 1, close - pos_ - 1);
    if (value.find('<') != std::string_view::npos) fault(at, "hodnota atributu " + String(name) + " obsahuje znak <");
    for (const Attr& a : attributes_)
      if (a.name == name) fault(at, "atribut " + String(name) + " je ve značce " + tag(name_) + " dvakrát");
    attributes_.push_back({name, value, pos_ + 1});
    pos_ = close + 1;
  }
  rootSeen_ = true;
  open_.push_back({name_, tagStart_});
}

void XmlReader::readEndTag() {
  const size_t start = pos_;
  pos_ += 2;
  const std::string_view name = readName();
  skipSpace();
  if (pos_ >= text_.size() || text_[pos_] != '>')
    fault(start, "koncová značka </" + String(name) + "> nekončí znakem >");
  ++pos_;
  if (open_.empty()) fault(start, "koncová značka </" + String(name) + "> nemá počáteční");
  if (open_.back().name != name)
    fault(start, "prvek " + tag(open_.back().name) + " z řádku " + std::to_string(LineAt(open_.back().start)) +
                     " končí značkou </" + String(name) + ">");
  name_ = name;
  open_.pop_back();
}

XmlReader::Token XmlReader::next() {
  if (emptyElement_) {
    emptyElement_ = false;
    name_ = open_.back().name;
    open_.pop_back();
    return Token::End;
  }
  for (;;) {
    if (pos_ >= text_.size()) {
      if (!open_.empty()) fault(text_.size(), "soubor končí uvnitř prvku " + tag(open_.back().name));
      if (!rootSeen_) fault(text_.size(), "soubor nemá žádný prvek");
      return Token::Done;
    }
    if (text_[pos_] != '<') {
      // Mostly the few spaces of an indentation: looked at byte by byte first.
      size_t lt = pos_ + 1;
      const size_t near = std::min(text_.size(), pos_ + 32);
      while (lt < near && text_[lt] != '<') ++lt;
      if (lt == near) lt = std::min(text_.find('<', lt), text_.size());
      piece_ = text_.substr(pos_, lt - pos_);
      pieceAt_ = pos_;
      pieceIsCdata_ = false;
      pos_ = lt;
      if (!open_.empty()) {
        if (wantText_) return Token::Text;
        continue;
      }
      for (const char c : piece_)
        if (!isSpace(c)) fault(pieceAt_, "text stojí mimo kořenový prvek");
      continue;
    }
    const char second = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
    if (second != '?' && second != '!' && second != '/') {
      readStartTag();
      return Token::Start;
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
    ~Wanted() { flag = false; }
  } wanted(wantText_);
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
          appendText(piece_, out, false, pieceAt_);
        }
        break;
      case Token::Start: fault(tagStart_, "v textu prvku " + tag(element) + " stojí prvek " + tag(name_));
      case Token::End:
      case Token::Done: return;
    }
  }
}

bool XmlReader::HasAttribute(std::string_view name) const {
  for (const Attr& a : attributes_)
    if (a.name == name) return true;
  return false;
}

String XmlReader::Attribute(std::string_view name) const {
  String value;
  for (const Attr& a : attributes_)
    if (a.name == name) appendText(a.value, value, true, a.at);
  return value;
}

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
