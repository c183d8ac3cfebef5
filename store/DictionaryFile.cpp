#include <string_view>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/LineReader.h"
#include "platform/rtl/LineWriter.h"
#include "store/Store.h"
#include "store/Writing.h"

namespace store {
namespace {

constexpr std::string_view kTerminator = "---";
constexpr std::string_view kFolderPrefix = "slovnik/";
// The longest file name (not path) the file systems of this system store, in bytes.
constexpr size_t kFileNameBytes = 255;

// Reads one word list up to its "---" line, or to the end of the file. Room for every
// line left is reserved: that takes only address space, and the pages the words do
// not fill are never touched.
void readWords(rtl::LineReader& file, std::vector<String>& words) {
  words.reserve(file.LinesLeftBound());
  while (!file.Eof()) {
    std::string_view line = file.NextLine();
    if (line == kTerminator) return;
    words.emplace_back(line);
  }
}

}  // namespace

// An empty name would make the hidden file "slovnik/.slv"; a name whose file is the
// catalogue (two names for one file where letter case is ignored) would overwrite
// every listed name.
String PathForWriting(const String& name) {
  if (name.empty()) throw rtl::EInOutError(rtl::io::kPathNotFound);
  String path = DictionaryPath(name);
  if (rtl::SameFile(path, kCatalogueFile)) throw rtl::EInOutError(rtl::io::kAccessDenied);
  return path;
}

namespace {

bool writeWords(rtl::LineWriter& file, const std::vector<String>& words) {
  for (const String& w : words)
    if (!file.TryWriteLine(w)) return false;
  return true;
}

bool writeWords(rtl::LineWriter& file, const rtl::TextLines& words) {
  // A list read from a file of CR LF lines is written as the one text it is.
  if (const std::string_view text = words.CrLfText(); !text.empty()) return file.TryWriteLines(text);
  for (size_t i = 0; i < words.size(); ++i)
    if (!file.TryWriteLine(words[i])) return false;
  return true;
}

// The words of a word text: each ended by LF (a CR before it left out), a last piece
// only when it is not empty.
bool writeWords(rtl::LineWriter& file, std::string_view text) { return file.TryWriteLfLines(text); }

template <typename D>
bool writeLines(rtl::LineWriter& file, const D& d) {
  if (!file.TryWriteLine(d.Language1) || !writeWords(file, d.Words1)) return false;
  file.WriteLine(kTerminator);
  if (!file.TryWriteLine(d.Language2) || !writeWords(file, d.Words2)) return false;
  file.WriteLine(kTerminator);
  return true;
}

// A first language name that begins with "ď»ż" is, in Windows-1250, the bytes of the
// UTF-8 byte order mark: such a file would read back as UTF-8, so it is written so.
bool startsLikeTheMark(std::string_view language1) { return language1.substr(0, 6) == "\u010F\u00BB\u017C"; }

// Windows-1250 while it holds every text, as older installations read it; from the
// first text it can't hold on, the whole file again in UTF-8.
template <typename D>
void writeInEitherEncoding(rtl::LineWriter& file, const D& d) {
  if (startsLikeTheMark(d.Language1)) {
    file.Restart(rtl::Encoding::Utf8);
    writeLines(file, d);
  } else if (!writeLines(file, d)) {
    file.Restart(rtl::Encoding::Utf8);
    writeLines(file, d);
  }
}

// One word list as a text, each word followed by LF. Its room is reserved for all the
// file has left (only address space, until the words fill it), so that it never grows
// by a copy of itself.
void readWords(rtl::LineReader& file, String& text) {
  text.reserve(file.BytesLeftBound() + 1);
  while (!file.Eof()) {
    std::string_view line = file.NextLine();
    if (line == kTerminator) return;
    text += line;
    text += '\n';
  }
}

}  // namespace

void WriteDictionaryInto(rtl::LineWriter& file, const Dictionary& d) { writeInEitherEncoding(file, d); }
void WriteDictionaryInto(rtl::LineWriter& file, const DictionaryText& d) { writeInEitherEncoding(file, d); }

size_t CharacterCount(std::string_view utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

String DictionaryPath(const String& name) {
  // File names on this system are UTF-8, as the name is: the catalogue's "Angli" E8
  // "tina" is the file "Angličtina.slv", the name the user reads in a file manager.
  const String path = String(kFolderPrefix) + name + ".slv";
  if (name.find_first_of(String("/\\", 2)) != String::npos || CharacterCount(path) > 259)
    throw rtl::EInOutError(rtl::io::kPathNotFound);
  // A control byte (CR, LF, 0x1A among them) would give a file that no catalogue line
  // can name: the line rules change the listed name or split it in two.
  for (unsigned char c : name)
    if (c < 0x20) throw rtl::EInOutError(rtl::io::kPathNotFound);
  // The file system's limit counts the bytes it stores, so a name of letters that take
  // two bytes each reaches it at half the length: 125 times "č" is the most.
  if (path.size() - kFolderPrefix.size() > kFileNameBytes) throw rtl::EInOutError(rtl::io::kNameTooLong);
  return path;
}

namespace {

template <typename D>
D read(const String& name) {
  rtl::LineReader file(DictionaryPath(name), rtl::Encodings::Windows1250OrMarkedUtf8);
  D d;
  d.Language1 = file.ReadLine();
  readWords(file, d.Words1);
  d.Language2 = file.ReadLine();
  readWords(file, d.Words2);
  return d;
}

template <typename D>
void write(const String& name, const D& d) {
  rtl::LineWriter file(PathForWriting(name), rtl::LineWriter::Target::MayBeNew);
  WriteDictionaryInto(file, d);
  file.Commit();
}

}  // namespace

Dictionary ReadDictionary(const String& name) { return read<Dictionary>(name); }
DictionaryText ReadDictionaryText(const String& name) { return read<DictionaryText>(name); }
void WriteDictionaryText(const String& name, const DictionaryText& d) { write(name, d); }

void WriteDictionary(const String& name, const Dictionary& d) { write(name, d); }

DictionaryLines ReadDictionaryLines(const String& name) {
  const rtl::TextLines lines = rtl::ReadTextLines(DictionaryPath(name), rtl::Encodings::Windows1250OrMarkedUtf8);
  size_t next = 0;
  // A line, empty at the end of the file; a word list up to its "---" line or the end.
  const auto line = [&] { return next < lines.size() ? String(lines[next++]) : String(); };
  const auto words = [&] {
    const size_t first = next;
    next = lines.Find(kTerminator, next);
    rtl::TextLines list = lines.Slice(first, next - first);
    if (next < lines.size()) ++next;
    return list;
  };
  DictionaryLines d;
  d.Language1 = line();
  d.Words1 = words();
  d.Language2 = line();
  d.Words2 = words();
  return d;
}

void WriteDictionaryLines(const String& name, const DictionaryLines& d) {
  rtl::LineWriter file(PathForWriting(name), rtl::LineWriter::Target::MayBeNew);
  writeInEitherEncoding(file, d);
  file.Commit();
}

void BlankDictionary(const String& name) { rtl::WriteEmptyFile(PathForWriting(name)); }

}  // namespace store
