// Word lists in the files of other programs: comma- or semicolon-separated values,
// tab-separated text (as flash-card programs export it, with their header lines), and
// KVTML 2.0, the XML of KDE's vocabulary programs. Reading gives a dictionary's two
// languages and word lists; writing gives a file's bytes. Plain text rules, no store
// and no windows: the caller decides where the words go.
//
// Reading a text file (CSV or tab text) takes UTF-8 with or without its byte order
// mark, UTF-16 after its mark (FF FE or FE FF), and Windows-1250 where the file holds
// no UTF-8 sequence of several bytes at all; a file that holds such sequences and also
// bytes that are no UTF-8 is refused (EMixedEncoding), unless its encoding is given.
// Only a file's first three bytes are its mark: a U+FEFF after them is a letter.
// Records are RFC 4180's: fields between separators, a field in double quotes may hold
// separators, line breaks and doubled quotes (""). A CSV file's separator is the one of
// comma, semicolon and tab that gives the same number of columns, at least two, in each
// of its first 20 records (the comma first, then the semicolon, where several do);
// tab text uses tabs. Empty lines are skipped; an empty cell is an empty word.
// Header lines "#key:value" at the top of the file, as such exports write them, are
// honoured: #separator: (Comma, Semicolon, Tab, Space, Pipe, Colon or the character),
// #html:true (the field is HTML: see convert/Html.h), #columns: (the columns' names,
// which then name the languages) and the "… column:N" lines, whose columns hold no
// words.
//
// A KVTML file is XML (read by the library's own reader, convert/Xml.h) in UTF-8, in
// UTF-16 after its mark or told by its first bytes, or in ISO-8859-1 or Windows-1250
// where its declaration names them; another encoding is refused by its name.
//
// Every word read is in composed form (NFC). A word can't hold a line break: a field
// with one is refused with its line, unless breaks are to become spaces (`join`).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace convert {

enum class Format { Csv, Tab, Kvtml };

// "csv", "tsv" or "txt", "kvtml" (any letter case).
std::optional<Format> FormatNamed(std::string_view name);
// By the file name's extension: .csv, .tsv, .txt, .kvtml.
std::optional<Format> FormatOfFile(std::string_view path);
// "CSV", "text s tabulátory", "KVTML".
String FormatName(Format format);

// A fault in a file read: "slovicka.csv:12: message", or "slovicka.csv: message" where
// no one line is at fault (line 0).
class EFileFault : public rtl::Exception {
 public:
  EFileFault(const String& file, long line, const String& message);
  long Line() const { return line_; }

 private:
  long line_;
};
// A text file that is partly UTF-8 and partly not: its encoding must be given. The line
// is that of the first byte that is no UTF-8.
class EMixedEncoding : public EFileFault {
 public:
  EMixedEncoding(const String& file, long line);
};

// The encoding of a text file, where it is given rather than told from its bytes.
enum class TextEncoding { Guess, Utf8, Windows1250, Utf16 };
// "čárka", "středník", "tabulátor", "mezera" … or the character in quotes.
String SeparatorName(char separator);

struct ReadOptions {
  Format format = Format::Csv;
  // The two columns taken (1 the first), in that order; empty for the first two that
  // hold words. In KVTML a column is a translation: column 1 is the identifier 0.
  std::vector<int> columns;
  // The first record names the languages (CSV, tab text).
  bool header = false;
  // The languages' names, whatever the file says.
  std::optional<std::array<String, 2>> languages;
  // Line breaks in a field become spaces instead of refusing it.
  bool join = false;
  // Refuse a file that names no languages when none are given.
  bool requireLanguages = true;
  // The separator of a text file's fields, whatever its bytes and header lines say.
  std::optional<char> separator;
  // A text file's encoding: told from its bytes, or given. Given UTF-8, a byte that is
  // no UTF-8 reads as U+FFFD; given UTF-16, the mark tells the byte order (without it,
  // little-endian unless the first byte is 0).
  TextEncoding encoding = TextEncoding::Guess;
};

struct WordList {
  String language1, language2;
  std::vector<String> words1, words2;  // of equal length: one pair per record or entry
  std::vector<long> lines;             // the line each pair starts on
  long languageLine = 0;               // where the languages' names stand, 0 if given
  String encoding;                     // "UTF-8", "UTF-8 s BOM", "UTF-16 LE", "UTF-16 BE", "Windows-1250"
  char separator = 0;                  // the fields' separator of a text file (0 in KVTML)
  size_t replaced = 0;                 // bytes that were no UTF-8, read as U+FFFD
};

// Reads the file's bytes; `file` names it in the messages. Throws EFileFault.
WordList Read(std::string_view bytes, const String& file, const ReadOptions& options);

// The same lists as texts, as a dictionary's word fields hold them: each word followed
// by LF (a word read never holds one). No string per word, for lists of millions.
struct WordTexts {
  String language1, language2;
  String words1, words2;
  size_t pairs = 0;
  long languageLine = 0;  // where the languages' names stand, 0 if given
  String encoding;        // as in WordList
  char separator = 0;     // as in WordList
  size_t replaced = 0;    // as in WordList
};
// The line a pair starts on, counted only when asked for: a check that finds nothing
// wrong with the pair does not ask, and counting the lines of a large file takes time.
// It can be asked only during the call it is given to.
class PairLine {
 public:
  explicit PairLine(long line) : line_(line) {}
  // The line that count(counter, position) gives.
  PairLine(const void* counter, size_t position, long (*count)(const void*, size_t))
      : counter_(counter), position_(position), count_(count) {}
  long operator()() const { return count_ ? count_(counter_, position_) : line_; }

 private:
  long line_ = 0;
  const void* counter_ = nullptr;
  size_t position_ = 0;
  long (*count_)(const void*, size_t) = nullptr;
};
// Called with each pair as it is read and the line it starts on; what it throws ends
// the reading.
using PairCheck = std::function<void(std::string_view word1, std::string_view word2, const PairLine& line)>;
WordTexts ReadTexts(std::string_view bytes, const String& file, const ReadOptions& options,
                    const PairCheck& check = nullptr);

struct Lists {
  const String& language1;
  const std::vector<String>& words1;
  const String& language2;
  const std::vector<String>& words2;
};

// A file's bytes. Lists of unequal length give rows up to the longer one, the missing
// side empty.
//  - CSV: UTF-8 after the byte order mark, comma-separated, CR LF, the languages'
//    names as the header row, fields quoted where they hold a comma, a semicolon, a
//    tab, a quote or a line break, start or end with a space, or start with U+FEFF (any
//    of which a spreadsheet's import would read otherwise), and a first field that
//    starts with "#";
//  - tab text: UTF-8, LF, one pair a line, no header (flash-card programs' imports take
//    every line as a card); a field holding a tab or a line break, or starting with a
//    quote, "#" or U+FEFF, is quoted;
//  - KVTML 2.0: the two languages as identifiers 0 and 1, one entry per pair, all of
//    them in one lesson named `title`.
std::string Write(const Lists& lists, Format format, const String& title);

// The same from word texts (each word followed by LF, as WordTexts holds them; a last
// word may go without), handed to `put` in pieces of about a megabyte as they are
// made: the file is never whole in memory.
struct TextLists {
  std::string_view language1, words1, language2, words2;
};
using PutBytes = std::function<void(std::string_view bytes)>;
// The number of rows (pairs) written.
size_t WriteTexts(const TextLists& lists, Format format, const String& title, const PutBytes& put);

// A whole file's bytes, read straight into memory of their own (not copied on the way:
// a word list can be hundreds of megabytes). Only a regular file is read, and only up
// to kLargestFile: a FIFO, a device or a folder is refused without waiting for it.
class FileBytes {
 public:
  FileBytes(std::unique_ptr<char[]> data, size_t size) : data_(std::move(data)), size_(size) {}
  std::string_view View() const { return {data_.get(), size_}; }
  operator std::string_view() const { return View(); }

 private:
  std::unique_ptr<char[]> data_;
  size_t size_;
};
constexpr size_t kLargestFile = size_t(2) << 30;  // 2 GiB: no word list is that large
// `file` names it in the message of a failure (EFileFault).
FileBytes ReadFileBytes(const String& path, const String& file);
// The cause of a failed file operation (an errno value), in Czech.
String SystemErrorText(int error);

// Text bytes as UTF-8 and the name of the encoding read (see WordList::encoding), as
// reading a text file decodes them (EMixedEncoding named by `file`).
struct DecodedText {
  String text;
  String encoding;
  size_t replaced = 0;  // bytes read as U+FFFD
};
DecodedText DecodeText(std::string_view bytes, const String& file, TextEncoding encoding = TextEncoding::Guess);

}  // namespace convert
