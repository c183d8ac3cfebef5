// The text formats: decoding, records, header lines, HTML, and writing.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <deque>
#include <map>

#include "convert/Detail.h"
#include "convert/Html.h"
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

  // The separator of the records from the next one on, as a spreadsheet's import
  // guesses it: of comma, semicolon and tab, the one that gives the same number of
  // fields, at least two, in each of the first kGuessedRecords records (quotes read as
  // that separator places them); the first of comma, semicolon and tab where several
  // do. Where none does, the one that gives the first record most fields (at least
  // two); a comma where none gives any record two.
  static constexpr size_t kGuessedRecords = 20;
  char GuessSeparator() const {
    struct Candidate {
      char separator;
      size_t fields = 0;  // of the first record
      bool even = true;
    };
    Candidate candidates[] = {{','}, {';'}, {'\t'}};
    Record record;
    for (Candidate& c : candidates) {
      RecordReader sample(*this);
      size_t records = 0;
      try {
        for (; records < kGuessedRecords && !sample.AtEnd(); ++records) {
          sample.Next(c.separator, record);
          if (records == 0) c.fields = record.fields.size();
          c.even = c.even && record.fields.size() == c.fields;
        }
      } catch (const EFileFault&) {
        c.even = false;  // a quote this separator opens is never closed
      }
      c.even = c.even && records > 0;
    }
    for (const Candidate& c : candidates)
      if (c.even && c.fields >= 2) return c.separator;
    const Candidate* most = &candidates[0];
    for (const Candidate& c : candidates)
      if (c.fields > most->fields) most = &c;
    return most->separator;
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

String SeparatorName(char separator) {
  switch (separator) {
    case ',': return "čárka";
    case ';': return "středník";
    case '\t': return "tabulátor";
    case ' ': return "mezera";
    case '|': return "svislá čára";
    case ':': return "dvojtečka";
    default: return "„" + String(1, separator) + "“";
  }
}

EMixedEncoding::EMixedEncoding(const String& file, long line)
    : EFileFault(file, line, "soubor je zčásti v kódování UTF-8, ale na tomto řádku je bajt, který do UTF-8 nepatří") {}

namespace {

// The line (1 the first) of the byte at `at`.
long lineOf(std::string_view bytes, size_t at) {
  return long(std::count(bytes.begin(), bytes.begin() + long(std::min(at, bytes.size())), '\n') + 1);
}

// UTF-16 without its mark: big-endian where the first byte is 0 and the second is not.
bool bigEndianWithoutMark(std::string_view bytes) { return bytes.size() >= 2 && bytes[0] == 0 && bytes[1] != 0; }

DecodedText utf8Repaired(std::string_view bytes, String encoding) {
  return {rtl::WellFormedUtf8(bytes), std::move(encoding), detail::MalformedBytes(bytes)};
}

}  // namespace

DecodedText DecodeText(std::string_view bytes, const String& file, TextEncoding encoding) {
  constexpr std::string_view mark8 = "\xEF\xBB\xBF", markLE = "\xFF\xFE", markBE = "\xFE\xFF";
  switch (encoding) {
    case TextEncoding::Utf8:
      return bytes.starts_with(mark8) ? utf8Repaired(bytes.substr(3), "UTF-8 s BOM") : utf8Repaired(bytes, "UTF-8");
    case TextEncoding::Windows1250: return {rtl::Windows1250ToUtf8(bytes), "Windows-1250"};
    case TextEncoding::Utf16: {
      const bool marked = bytes.starts_with(markLE) || bytes.starts_with(markBE);
      const bool big = marked ? bytes.starts_with(markBE) : bigEndianWithoutMark(bytes);
      return {detail::Utf16ToUtf8(bytes.substr(marked ? 2 : 0), big), big ? "UTF-16 BE" : "UTF-16 LE"};
    }
    case TextEncoding::Guess: break;
  }
  if (bytes.starts_with(mark8)) return utf8Repaired(bytes.substr(3), "UTF-8 s BOM");
  if (bytes.starts_with(markLE)) return {detail::Utf16ToUtf8(bytes.substr(2), false), "UTF-16 LE"};
  if (bytes.starts_with(markBE)) return {detail::Utf16ToUtf8(bytes.substr(2), true), "UTF-16 BE"};
  if (rtl::IsWellFormedUtf8(bytes)) return {String(bytes), "UTF-8"};
  if (detail::HoldsMultiByteUtf8(bytes)) throw EMixedEncoding(file, lineOf(bytes, detail::FirstMalformed(bytes)));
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

namespace {

// The length of the well-formed UTF-8 sequence at `i` (the standard's table of
// well-formed byte sequences), 0 where none starts there.
size_t sequenceAt(std::string_view bytes, size_t i) {
  const auto at = [&](size_t k) { return i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0u; };
  const auto in = [](unsigned b, unsigned low, unsigned high) { return b >= low && b <= high; };
  const unsigned lead = at(0);
  if (lead < 0x80) return 1;
  if (in(lead, 0xC2, 0xDF)) return in(at(1), 0x80, 0xBF) ? 2 : 0;
  if (in(lead, 0xE0, 0xEF)) {
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    return in(at(1), low, high) && in(at(2), 0x80, 0xBF) ? 3 : 0;
  }
  if (in(lead, 0xF0, 0xF4)) {
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    return in(at(1), low, high) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

}  // namespace

size_t FirstMalformed(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = sequenceAt(bytes, i);
    if (length == 0) return i;
    i += length;
  }
  return std::string_view::npos;
}

size_t MalformedBytes(std::string_view bytes) {
  size_t malformed = 0;
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = sequenceAt(bytes, i);
    malformed += length == 0;
    i += std::max<size_t>(length, 1);
  }
  return malformed;
}

bool HoldsMultiByteUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0xC2 && sequenceAt(bytes, i) >= 2) return true;
  return false;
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
  DecodedText decoded;
  std::string_view text;
  const bool guess = options.encoding == TextEncoding::Guess;
  if ((guess || options.encoding == TextEncoding::Utf8) && bytes.starts_with("\xEF\xBB\xBF") &&
      rtl::IsWellFormedUtf8(bytes.substr(3))) {
    text = bytes.substr(3);
    list.encoding = "UTF-8 s BOM";
  } else if (((guess && !bytes.starts_with("\xFF\xFE") && !bytes.starts_with("\xFE\xFF")) ||
              options.encoding == TextEncoding::Utf8) &&
             rtl::IsWellFormedUtf8(bytes)) {
    text = bytes;
    list.encoding = "UTF-8";
  } else {
    decoded = DecodeText(bytes, file, options.encoding);
    text = decoded.text;
    list.encoding = decoded.encoding;
    list.replaced = decoded.replaced;
  }
  RecordReader reader(text, file, 1);
  const Headers headers = readHeaders(reader, file);
  const char separator = options.separator               ? *options.separator
                         : headers.separator             ? *headers.separator
                         : options.format == Format::Tab ? '\t'
                                                         : reader.GuessSeparator();
  list.separator = separator;
  const auto [first, second] = columnsTaken(options.columns, headers.metadata);
  String html;
  auto appendCell = [&](const Record& record, size_t column, String& out) {
    if (column >= record.fields.size())
      throw EFileFault(
          file, record.line,
          "řádek nemá sloupec " + std::to_string(column + 1) + " (oddělovač: " + SeparatorName(separator) + ")");
    const std::string_view field = record.fields[column];
    if (headers.html) html = HtmlToText(field);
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

// The bytes that make a CSV field quoted wherever they stand: any of the separators a
// spreadsheet's import may guess, a quote, a line end.
struct CsvSpecials {
  bool is[256] = {};
  constexpr CsvSpecials() {
    for (const char c : std::string_view(",;\t\"\r\n")) is[static_cast<unsigned char>(c)] = true;
  }
};
constexpr CsvSpecials kCsvSpecials;

bool needsQuotes(std::string_view field, bool csv, bool first) {
  if (field.empty()) return false;
  // A U+FEFF at the file's start would be read as its mark; "#" as a header line.
  if (field.starts_with("\xEF\xBB\xBF") || (first && field[0] == '#')) return true;
  if (csv) {
    // A spreadsheet's import may trim the spaces at a field's ends.
    if (field.front() == ' ' || field.back() == ' ') return true;
    for (const char c : field)
      if (kCsvSpecials.is[static_cast<unsigned char>(c)]) return true;
    return false;
  }
  // Tab text quotes only what a reader would take for quoting.
  return detail::HasLineBreak(field) || field.find('\t') != std::string_view::npos || field[0] == '"';
}

void appendField(std::string& out, std::string_view field, bool csv, bool first) {
  if (!needsQuotes(field, csv, first)) {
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
    appendField(out, a, csv, true);
    out += separator;
    appendField(out, b, csv, false);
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
