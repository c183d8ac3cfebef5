#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SortedList.h"
#include "platform/rtl/TextFile.h"
#include "store/Store.h"

namespace store {

const char* const kCatalogueFile = "slovnik/seznam.slv";

Catalogue ReadCatalogue() {
  rtl::TextFile file(kCatalogueFile, rtl::TextFile::Mode::Read);
  Catalogue names;
  while (!file.Eof()) names.push_back(file.ReadLine());
  file.Close();
  return names;
}

namespace {

void writeBack(rtl::ReplacementFile& file, const Catalogue& entries, size_t from) {
  for (size_t i = from; i < entries.size(); ++i) file.WriteLine(entries[i]);
  file.Commit();
}

}  // namespace

void AddToCatalogue(const AnsiString& name) {
  // The whole update holds the catalogue's lock, so two editors never lose each
  // other's names. The name is appended after an empty line end, which starts it on a
  // line of its own when the file does not end with a line break, and otherwise leaves
  // one empty line that the sort brings to the front, where it is dropped.
  rtl::ReplacementFile file(kCatalogueFile, rtl::ReplacementFile::Target::MustExist);
  std::string bytes = file.ReadCurrent();
  if (size_t eof = bytes.find('\x1a'); eof != std::string::npos) bytes.resize(eof);
  bytes += "\r\n";
  bytes += name;
  bytes += "\r\n";
  Catalogue entries = rtl::SplitLines(std::move(bytes));
  rtl::SortLikeSortedList(entries);
  writeBack(file, entries, !entries.empty() && entries.front().empty() ? 1 : 0);
}

void RemoveFromCatalogue(const AnsiString& name) {
  rtl::ReplacementFile file(kCatalogueFile, rtl::ReplacementFile::Target::MustExist);
  Catalogue entries;
  for (AnsiString& line : rtl::SplitLines(file.ReadCurrent()))
    if (line != name) entries.push_back(std::move(line));
  rtl::SortLikeSortedList(entries);
  writeBack(file, entries, 0);
}

}  // namespace store
