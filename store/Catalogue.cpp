#include <sys/stat.h>

#include <algorithm>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/LineReader.h"
#include "platform/rtl/LineWriter.h"
#include "platform/rtl/SortedList.h"
#include "store/Store.h"

namespace store {

const char* const kCatalogueFile = "slovnik/seznam.slv";

Catalogue ReadCatalogue() {
  rtl::LineReader file(kCatalogueFile);
  Catalogue names;
  names.reserve(file.LinesLeftBound());
  while (!file.Eof()) names.push_back(file.ReadLine());
  return names;
}

namespace {

bool exists(const String& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The catalogue held for one update: locked from the moment it is read until the
// changed list is in place, so two editors never lose each other's names.
class CatalogueUpdate {
 public:
  CatalogueUpdate() : file_(kCatalogueFile, rtl::LineWriter::Target::MustExist), bytes_(file_.ReadCurrent()) {}

  Catalogue Entries() const { return rtl::SplitLines(Text()); }

  // The name is appended after an empty line end, which starts it on a line of its own
  // when the file does not end with a line break, and otherwise leaves one empty line
  // that the sort brings to the front, where it is dropped.
  // A 0x1A byte cuts the file there first.
  void Add(const String& name) {
    String text = Text();
    text += "\r\n";
    text += name;
    text += "\r\n";
    Catalogue entries = rtl::SplitLines(text);
    rtl::SortLikeSortedList(entries);
    WriteBack(entries, !entries.empty() && entries.front().empty() ? 1 : 0);
  }

  void Remove(const String& name) {
    Catalogue entries;
    for (String& line : Entries())
      if (line != name) entries.push_back(std::move(line));
    rtl::SortLikeSortedList(entries);
    WriteBack(entries, 0);
  }

 private:
  String Text() const { return rtl::DecodeFileText(bytes_, rtl::Encodings::Windows1250); }

  void WriteBack(const Catalogue& entries, size_t from) {
    for (size_t i = from; i < entries.size(); ++i) file_.WriteLine(entries[i]);
    file_.Commit();
  }

  rtl::LineWriter file_;
  std::string bytes_;
};

// A name the catalogue can list: one a dictionary file can have (a CR or LF would split
// it), in characters the catalogue's Windows-1250 holds. Its file's path.
String requireListable(const String& name) {
  String path = DictionaryPath(name);
  if (!rtl::FitsWindows1250(name)) throw rtl::EInOutError(rtl::io::kPathNotFound);
  return path;
}

}  // namespace

void AddToCatalogue(const String& name) {
  requireListable(name);
  CatalogueUpdate().Add(name);
}

void RemoveFromCatalogue(const String& name) { CatalogueUpdate().Remove(name); }

bool IsReservedName(const String& name) {
  static constexpr char kReserved[] = "seznam";
  if (name.size() != sizeof kReserved - 1) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kReserved[i]) return false;
  }
  return true;
}

Creation CreateDictionary(const String& name, const Dictionary& dictionary) {
  if (IsReservedName(name)) return Creation::NameReserved;
  const String path = requireListable(name);
  if (name.empty()) throw rtl::EInOutError(rtl::io::kPathNotFound);
  CatalogueUpdate catalogue;
  const Catalogue listed = catalogue.Entries();
  if (std::find(listed.begin(), listed.end(), name) != listed.end()) return Creation::NameListed;
  // A file that is already there may be one of the listed files under another name,
  // where the file system ignores letter case ("NĚMČINA" and "němčina").
  if (exists(path)) {
    if (rtl::SameFile(path, kCatalogueFile)) return Creation::NameReserved;
    for (const String& other : listed) {
      String otherPath;
      try {
        otherPath = DictionaryPath(other);
      } catch (const rtl::EInOutError&) {
        continue;  // a listed name no file can have
      }
      if (rtl::SameFile(path, otherPath)) return Creation::NameListed;
    }
  }
  WriteDictionary(name, dictionary);
  catalogue.Add(name);
  return Creation::Created;
}

}  // namespace store
