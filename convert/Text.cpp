// The text formats: decoding, records, header lines, HTML, and writing.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <deque>
#include <map>

#include "convert/Detail.h"
#include "convert/WordLists.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Unicode.h"

namespace convert {

namespace {

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// A record's fields: views of the text, or of the record's own copies where a quoted
// field held doubled quotes.
struct Record {
  long line = 0;
  std::vector<std::string_view> fields;
  std::deque<String> unquoted;
  void Clear() {
    fields.clear();
    unquoted.clear();
  }
};

// Splits the text into records at its separator, skipping empty lines; `line` is the
// number of the text's first line.
class RecordReader {
 public:
  RecordReader(std::string_view text, const String& file, long line) : text_(text), file_(file), line_(line) {}

  bool AtEnd() {
    skipEmptyLines();
    return pos_ >= text_.size();
  }
  long Line() const { return line_; }
  size_t Position() const { return pos_; }

  // The separator the next record holds most often of comma, semicolon and tab (the
  // first of tab, semicolon, comma on a tie), outside quotes; a comma where it holds
  // none. A quote opens a quoted field only where a field may start (at the line's
  // start or after one of the three), as the record is read: one inside a word
  // ('5" nail') is a letter of it.
  char GuessSeparator() {
    skipEmptyLines();
    size_t comma = 0, semicolon = 0, tab = 0;
    bool quoted = false, fieldStart = true;
    for (size_t i = pos_; i < text_.size(); ++i) {
      const char c = text_[i];
      if (quoted) {
        if (c == '"') {
          if (i + 1 < text_.size() && text_[i + 1] == '"')
            ++i;
          else
            quoted = false;
        }
        continue;
      }
      if (c == '"' && fieldStart) {
        quoted = true;
        fieldStart = false;
        continue;
      }
      if (isLineEnd(c)) break;
      fieldStart = c == ',' || c == ';' || c == '\t';
      comma += c == ',';
      semicolon += c == ';';
      tab += c == '\t';
    }
    if (tab > 0 && tab >= semicolon && tab >= comma) return '\t';
    if (semicolon > 0 && semicolon >= comma) return ';';
    return ',';
  }

  // Reads the next record into `record`, whose room is used again.
  void Next(char separator, Record& record) {
    skipEmptyLines();
    record.Clear();
    record.line = line_;
    for (;;) {
      const size_t from = pos_;
      String* copy = nullptr;  // where the field is made, once it is no view of the text
      if (pos_ < text_.size() && text_[pos_] == '"') {
        const long start = line_;
        ++pos_;
        for (;;) {
          const size_t quote = text_.find('"', pos_);
          if (quote == std::string_view::npos)
            throw EFileFault(file_, start, "uvozovky otevřené na tomto řádku se do konce souboru neuzavřou");
          countLines(pos_, quote);
          const std::string_view piece = text_.substr(pos_, quote - pos_);
          pos_ = quote + 1;
          const bool doubled = pos_ < text_.size() && text_[pos_] == '"';
          if (doubled || copy) {
            if (!copy) copy = &record.unquoted.emplace_back();
            copy->append(piece);
          }
          if (!doubled) {
            if (!copy) record.fields.push_back(piece);
            break;
          }
          *copy += '"';
          ++pos_;
        }
      }
      // Unquoted text, or what follows a closing quote, up to the separator or the
      // line's end, as it stands.
      const size_t rest = pos_;
      while (pos_ < text_.size() && text_[pos_] != separator && !isLineEnd(text_[pos_])) ++pos_;
      if (rest == from) {
        record.fields.push_back(text_.substr(from, pos_ - from));
      } else if (pos_ > rest) {
        // Text after the closing quote belongs to the field.
        if (!copy) {
          copy = &record.unquoted.emplace_back(record.fields.back());
          record.fields.pop_back();
        }
        copy->append(text_.substr(rest, pos_ - rest));
      }
      if (copy) record.fields.push_back(*copy);
      if (pos_ < text_.size() && text_[pos_] == separator) {
        ++pos_;
        continue;
      }
      skipLineEnd();
      return;
    }
  }

  // The next line as it stands, without its end.
  std::string_view PeekLine() const {
    size_t end = pos_;
    while (end < text_.size() && !isLineEnd(text_[end])) ++end;
    return text_.substr(pos_, end - pos_);
  }
  void SkipLine() {
    while (pos_ < text_.size() && !isLineEnd(text_[pos_])) ++pos_;
    skipLineEnd();
  }

 private:
  void countLines(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
      if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) ++line_;
  }
  void skipLineEnd() {
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    ++line_;
  }
  void skipEmptyLines() {
    while (pos_ < text_.size() && isLineEnd(text_[pos_])) skipLineEnd();
  }

  std::string_view text_;
  const String& file_;
  long line_;
  size_t pos_ = 0;
};

struct Headers {
  std::optional<char> separator;
  bool html = false;
  std::optional<String> columns;  // the names, still joined by the separator
  std::vector<int> metadata;      // columns (1 the first) that hold no words
};

const std::map<String, char> kSeparatorNames = {{"comma", ','}, {"semicolon", ';'}, {"tab", '\t'},
                                                {"space", ' '}, {"pipe", '|'},      {"colon", ':'}};

// Reads the "#key:value" lines at the top; a line with a key not known here is a record.
Headers readHeaders(RecordReader& reader, const String& file) {
  Headers headers;
  while (!reader.AtEnd()) {
    const std::string_view line = reader.PeekLine();
    const size_t colon = line.find(':');
    if (line.empty() || line[0] != '#' || colon == std::string_view::npos) break;
    const String key = detail::AsciiLower(line.substr(1, colon - 1));
    const std::string_view value = line.substr(colon + 1);
    if (key == "separator") {
      const auto named = kSeparatorNames.find(detail::AsciiLower(value));
      if (named != kSeparatorNames.end())
        headers.separator = named->second;
      else if (value.size() == 1)
        headers.separator = value[0];
      else
        throw EFileFault(file, reader.Line(), "neznámý oddělovač „" + String(value) + "“");
    } else if (key == "html") {
      headers.html = detail::AsciiLower(value) == "true";
    } else if (key == "columns") {
      headers.columns = String(value);
    } else if (key == "tags column" || key == "guid column" || key == "notetype column" || key == "deck column") {
      int column = 0;
      std::from_chars(value.data(), value.data() + value.size(), column);
      if (column > 0) headers.metadata.push_back(column);
    } else if (key != "notetype" && key != "deck" && key != "tags" && key != "if matches") {
      break;
    }
    reader.SkipLine();
  }
  return headers;
}

const std::map<String, char32_t> kEntities = {{"amp", '&'},  {"lt", '<'},    {"gt", '>'},
                                              {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};

// A field's HTML as text: tags removed, <br> and a block's start after text a line
// break, entities decoded (an unknown one stays as it is).
String fromHtml(std::string_view html) {
  String out;
  for (size_t i = 0; i < html.size();) {
    const char c = html[i];
    if (c == '<') {
      const size_t end = html.find('>', i);
      if (end == std::string_view::npos) {
        out.append(html.substr(i));
        break;
      }
      std::string_view tag = html.substr(i + 1, end - i - 1);
      const bool closing = !tag.empty() && tag[0] == '/';
      if (closing) tag.remove_prefix(1);
      size_t nameEnd = 0;
      while (nameEnd < tag.size() && std::isalnum(static_cast<unsigned char>(tag[nameEnd]))) ++nameEnd;
      const String name = detail::AsciiLower(tag.substr(0, nameEnd));
      if (name == "br")
        out += '\n';
      else if (!closing && (name == "div" || name == "p" || name == "li") && !out.empty() && out.back() != '\n')
        out += '\n';
      i = end + 1;
    } else if (c == '&') {
      const size_t end = html.find(';', i);
      bool decoded = false;
      if (end != std::string_view::npos && end - i <= 10) {
        const std::string_view entity = html.substr(i + 1, end - i - 1);
        unsigned long code = 0;
        if (entity.size() > 1 && entity[0] == '#') {
          const bool hex = entity[1] == 'x' || entity[1] == 'X';
          const std::string_view digits = entity.substr(hex ? 2 : 1);
          const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
          decoded = ec == std::errc() && ptr == digits.data() + digits.size() && !digits.empty() && code > 0 &&
                    code < 0x110000 && !(code >= 0xD800 && code < 0xE000);
        } else if (const auto named = kEntities.find(String(entity)); named != kEntities.end()) {
          code = named->second;
          decoded = true;
        }
        if (decoded) {
          detail::AppendUtf8(char32_t(code), out);
          i = end + 1;
        }
      }
      if (!decoded) {
        out += c;
        ++i;
      }
    } else {
      out += c;
      ++i;
    }
  }
  // What a block's end leaves at the end is no line of its own.
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The columns (0 the first) taken: the two asked for, or the first two that hold words.
std::array<size_t, 2> columnsTaken(const std::vector<int>& asked, const std::vector<int>& metadata) {
  if (asked.size() == 2) return {size_t(asked[0] - 1), size_t(asked[1] - 1)};
  std::array<size_t, 2> taken{};
  size_t found = 0;
  for (int column = 1; found < 2; ++column)
    if (std::find(metadata.begin(), metadata.end(), column) == metadata.end()) taken[found++] = size_t(column - 1);
  return taken;
}

}  // namespace

std::pair<String, String> DecodeText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return {rtl::WellFormedUtf8(bytes.substr(3)), "UTF-8 s BOM"};
  if (bytes.starts_with("\xFF\xFE")) return {detail::Utf16ToUtf8(bytes.substr(2), false), "UTF-16 LE"};
  if (bytes.starts_with("\xFE\xFF")) return {detail::Utf16ToUtf8(bytes.substr(2), true), "UTF-16 BE"};
  if (rtl::IsWellFormedUtf8(bytes)) return {String(bytes), "UTF-8"};
  return {rtl::Windows1250ToUtf8(bytes), "Windows-1250"};
}

namespace detail {

void AppendUtf8(char32_t c, String& out) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

String Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  String out;
  out.reserve(bytes.size());
  const size_t units = bytes.size() / 2;
  auto unit = [&](size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[2 * i]), b = static_cast<unsigned char>(bytes[2 * i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  for (size_t i = 0; i < units; ++i) {
    const char32_t u = unit(i);
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
      AppendUtf8(0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00), out);
      ++i;
    } else if (u >= 0xD800 && u < 0xE000) {
      AppendUtf8(0xFFFD, out);
    } else {
      AppendUtf8(u, out);
    }
  }
  if (bytes.size() % 2) AppendUtf8(0xFFFD, out);
  return out;
}

String AsciiLower(std::string_view text) {
  String out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

void AppendWord(std::string_view text, bool join, const String& file, long line, String& out) {
  String joined;
  if (detail::HasLineBreak(text)) {
    if (!join)
      throw EFileFault(file, line,
                       "pole obsahuje zalomení řádku, které slovo mít nemůže (volba --join ho nahradí mezerou)");
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      joined += isLineEnd(text[i]) ? ' ' : text[i];
    }
    text = joined;
  }
  AppendComposed(text, out);
}

void AppendComposed(std::string_view text, String& out) {
  if (rtl::SurelyComposed(text))
    out.append(text);
  else
    out += rtl::Composed(text);
}

String Word(std::string_view text, bool join, const String& file, long line) {
  String out;
  AppendWord(text, join, file, line, out);
  return out;
}

String NoLanguagesMessage() {
  return "soubor neuvádí názvy jazyků: vezměte je z prvního řádku volbou --header, "
         "nebo je zadejte volbou --languages PRVNÍ DRUHÝ";
}

WordTexts ReadText(std::string_view bytes, const String& file, const ReadOptions& options, const PairCheck& check) {
  WordTexts list;
  // UTF-8 is read where it stands; other encodings from a UTF-8 copy.
  String decoded;
  std::string_view text;
  if (bytes.starts_with("\xEF\xBB\xBF") && rtl::IsWellFormedUtf8(bytes.substr(3))) {
    text = bytes.substr(3);
    list.encoding = "UTF-8 s BOM";
  } else if (!bytes.starts_with("\xFF\xFE") && !bytes.starts_with("\xFE\xFF") && rtl::IsWellFormedUtf8(bytes)) {
    text = bytes;
    list.encoding = "UTF-8";
  } else {
    std::tie(decoded, list.encoding) = DecodeText(bytes);
    text = decoded;
  }
  RecordReader reader(text, file, 1);
  const Headers headers = readHeaders(reader, file);
  const char separator = headers.separator               ? *headers.separator
                         : options.format == Format::Tab ? '\t'
                                                         : reader.GuessSeparator();
  const auto [first, second] = columnsTaken(options.columns, headers.metadata);
  String html;
  auto appendCell = [&](const Record& record, size_t column, String& out) {
    if (column >= record.fields.size())
      throw EFileFault(file, record.line, "řádek nemá sloupec " + std::to_string(column + 1));
    const std::string_view field = record.fields[column];
    if (headers.html) html = fromHtml(field);
    AppendWord(headers.html ? std::string_view(html) : field, options.join, file, record.line, out);
  };
  auto cell = [&](const Record& record, size_t column) {
    String word;
    appendCell(record, column, word);
    return word;
  };

  Record record;
  if (options.languages) {
    list.language1 = (*options.languages)[0];
    list.language2 = (*options.languages)[1];
    if (options.header && !reader.AtEnd()) reader.Next(separator, record);
  } else if (options.header) {
    if (reader.AtEnd()) throw EFileFault(file, 0, "soubor nemá ani řádek s názvy jazyků");
    reader.Next(separator, record);
    list.language1 = cell(record, first);
    list.language2 = cell(record, second);
    list.languageLine = record.line;
  } else if (headers.columns) {
    // The names, split as a record; on the line of the header itself.
    RecordReader line(*headers.columns, file, 1);
    if (!line.AtEnd()) line.Next(separator, record);
    list.language1 = first < record.fields.size() ? Word(record.fields[first], true, file, 0) : String();
    list.language2 = second < record.fields.size() ? Word(record.fields[second], true, file, 0) : String();
  } else if (options.requireLanguages) {
    throw EFileFault(file, 0, NoLanguagesMessage());
  }

  // Room for the words: never more than the text, and pages not written take no memory.
  const size_t rest = text.size() - std::min(text.size(), reader.Position());
  list.words1.reserve(rest + 1);
  list.words2.reserve(rest + 1);
  while (!reader.AtEnd()) {
    reader.Next(separator, record);
    const size_t at1 = list.words1.size(), at2 = list.words2.size();
    appendCell(record, first, list.words1);
    appendCell(record, second, list.words2);
    if (check)
      check(std::string_view(list.words1).substr(at1), std::string_view(list.words2).substr(at2),
            PairLine(record.line));
    list.words1 += '\n';
    list.words2 += '\n';
    ++list.pairs;
  }
  return list;
}

}  // namespace detail

namespace {

bool needsQuotes(std::string_view field, char separator, bool quoteHash) {
  if (field.empty()) return false;
  if (detail::HasLineBreak(field) || field.find(separator) != std::string_view::npos) return true;
  if (quoteHash && field[0] == '#') return true;
  // Tab text quotes only what a reader would take for quoting; CSV every quote.
  return separator == '\t' ? field[0] == '"' : field.find('"') != std::string_view::npos;
}

void appendField(std::string& out, std::string_view field, char separator, bool quoteHash) {
  if (!needsQuotes(field, separator, quoteHash)) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

namespace detail {

size_t WriteText(Sources lists, Format format, Output& output) {
  const bool csv = format == Format::Csv;
  const char separator = csv ? ',' : '\t';
  const std::string_view end = csv ? "\r\n" : "\n";
  std::string& out = output.Buffer();
  auto row = [&](std::string_view a, std::string_view b) {
    appendField(out, a, separator, true);
    out += separator;
    appendField(out, b, separator, false);
    out += end;
  };
  if (csv) {
    out += "\xEF\xBB\xBF";
    row(lists.language1, lists.language2);
  }
  size_t rows = 0;
  for (std::string_view a, b;;) {
    const bool more1 = lists.words1.Next(a), more2 = lists.words2.Next(b);
    if (!more1 && !more2) break;
    row(a, b);
    ++rows;
    output.Row();
  }
  output.Flush();
  return rows;
}

}  // namespace detail

}  // namespace convert
