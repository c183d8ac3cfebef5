#include <string_view>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/LineReader.h"
#include "platform/rtl/LineWriter.h"
#include "store/Store.h"

namespace store {
namespace {

constexpr std::string_view kTerminator = "---";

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

// The path a dictionary is written or blanked under. An empty name would make the
// hidden file "slovnik/.slv"; a name whose file is the catalogue (two names for one
// file where letter case is ignored) would overwrite every listed name.
String pathForWriting(const String& name) {
  if (name.empty()) throw rtl::EInOutError(rtl::io::kPathNotFound);
  String path = DictionaryPath(name);
  if (rtl::SameFile(path, kCatalogueFile)) throw rtl::EInOutError(rtl::io::kAccessDenied);
  return path;
}

}  // namespace

String DictionaryPath(const String& name) {
  const String path = "slovnik/" + name + ".slv";
  if (name.find_first_of(String("/\\", 2)) != String::npos || path.size() > 259)
    throw rtl::EInOutError(rtl::io::kPathNotFound);
  // A control byte (CR, LF, 0x1A among them) would give a file that no catalogue line
  // can name: the line rules change the listed name or split it in two.
  for (unsigned char c : name)
    if (c < 0x20) throw rtl::EInOutError(rtl::io::kPathNotFound);
  // File names on this system are UTF-8: "Angli\xE8tina" is the file "Angličtina.slv",
  // the same name the user reads in the catalogue and in a file manager.
  return rtl::AnsiToUnicode(path).toUtf8().toStdString();
}

Dictionary ReadDictionary(const String& name) {
  rtl::LineReader file(DictionaryPath(name));
  Dictionary d;
  d.Language1 = file.ReadLine();
  readWords(file, d.Words1);
  d.Language2 = file.ReadLine();
  readWords(file, d.Words2);
  return d;
}

void WriteDictionary(const String& name, const Dictionary& d) {
  rtl::LineWriter file(pathForWriting(name), rtl::LineWriter::Target::MayBeNew);
  file.WriteLine(d.Language1);
  for (const String& w : d.Words1) file.WriteLine(w);
  file.WriteLine(String(kTerminator));
  file.WriteLine(d.Language2);
  for (const String& w : d.Words2) file.WriteLine(w);
  file.WriteLine(String(kTerminator));
  file.Commit();
}

void BlankDictionary(const String& name) { rtl::TruncateFile(pathForWriting(name)); }

}  // namespace store
