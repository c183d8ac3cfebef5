#include <cstring>
#include <string_view>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextFile.h"
#include "store/Store.h"

namespace store {
namespace {

constexpr std::string_view kTerminator = "---";

// Reads one word list up to its "---" line, or to the end of the file. Room for every
// line left is reserved: that takes only address space, and the pages the words do
// not fill are never touched.
void readWords(rtl::TextFile& file, std::vector<AnsiString>& words) {
  words.reserve(file.LinesLeftBound());
  while (!file.Eof()) {
    std::string_view line = file.NextLine();
    if (line == kTerminator) return;
    words.emplace_back(line);
  }
}

}  // namespace

AnsiString DictionaryPath(const AnsiString& name) {
  const AnsiString path = "slovnik/" + name + ".slv";
  if (name.find_first_of(AnsiString("/\\\0", 3)) != AnsiString::npos || path.size() > 259)
    throw rtl::EInOutError(rtl::io::kPathNotFound);
  // File names on this system are UTF-8: "Angli\xE8tina" is the file "Angličtina.slv",
  // the same name the user reads in the catalogue and in a file manager.
  return rtl::AnsiToUnicode(path).toUtf8().toStdString();
}

Dictionary ReadDictionary(const AnsiString& name) {
  rtl::TextFile file(DictionaryPath(name), rtl::TextFile::Mode::Read);
  Dictionary d;
  d.Language1 = file.ReadLine();
  readWords(file, d.Words1);
  d.Language2 = file.ReadLine();
  readWords(file, d.Words2);
  file.Close();
  return d;
}

void WriteDictionary(const AnsiString& name, const Dictionary& d) {
  rtl::ReplacementFile file(DictionaryPath(name), rtl::ReplacementFile::Target::MayBeNew);
  file.WriteLine(d.Language1);
  for (const AnsiString& w : d.Words1) file.WriteLine(w);
  file.WriteLine(AnsiString(kTerminator));
  file.WriteLine(d.Language2);
  for (const AnsiString& w : d.Words2) file.WriteLine(w);
  file.WriteLine(AnsiString(kTerminator));
  file.Commit();
}

void BlankDictionary(const AnsiString& name) {
  rtl::TextFile file(DictionaryPath(name), rtl::TextFile::Mode::Write);
  file.Close();
}

}  // namespace store
