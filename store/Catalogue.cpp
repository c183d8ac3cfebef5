#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/LineReader.h"
#include "platform/rtl/LineWriter.h"
#include "platform/rtl/SortedList.h"
#include "store/Store.h"
#include "store/Writing.h"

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
// changed list is in place, so two editors never lose each other's names. The new list
// is written and made durable first (Prepare...), and put in place by Commit(), so that
// a change of a dictionary file can go between the two: whatever keeps the catalogue
// from being written (a full disk, a read-only folder) stops the action before it.
class CatalogueUpdate {
 public:
  CatalogueUpdate() : file_(kCatalogueFile, rtl::LineWriter::Target::MustExist), bytes_(file_.ReadCurrent()) {}

  Catalogue Entries() const { return rtl::SplitLines(Text()); }

  // The name is appended after an empty line end, which starts it on a line of its own
  // when the file does not end with a line break, and otherwise leaves one empty line
  // that the sort brings to the front, where it is dropped.
  // A 0x1A byte cuts the file there first.
  void PrepareAdd(const String& name) {
    String text = Text();
    text += "\r\n";
    text += name;
    text += "\r\n";
    Catalogue entries = rtl::SplitLines(text);
    rtl::SortLikeSortedList(entries);
    Prepare(entries, !entries.empty() && entries.front().empty() ? 1 : 0);
  }

  void PrepareRemove(const String& name) {
    Catalogue entries;
    for (String& line : Entries())
      if (line != name) entries.push_back(std::move(line));
    rtl::SortLikeSortedList(entries);
    Prepare(entries, 0);
  }

  void Commit() { file_.Commit(); }
  bool Placed() const { return file_.Placed(); }

 private:
  String Text() const { return rtl::DecodeFileText(bytes_, rtl::Encodings::Windows1250); }

  void Prepare(const Catalogue& entries, size_t from) {
    for (size_t i = from; i < entries.size(); ++i) file_.WriteLine(entries[i]);
    file_.Prepare();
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

// Whether the file is the file of a listed name other than `except`: two names for
// one file where the file system ignores letter case ("NĚMČINA" and "němčina"). A
// listed name that no file can have is no such name.
bool isFileOfAnotherListedName(const String& path, const Catalogue& listed, const String& except) {
  for (const String& other : listed) {
    if (other == except) continue;
    String otherPath;
    try {
      otherPath = DictionaryPath(other);
    } catch (const rtl::EInOutError&) {
      continue;
    }
    if (rtl::SameFile(path, otherPath)) return true;
  }
  return false;
}

// A dictionary file that a create killed before it had listed the name is removed by
// the next create, which holds the catalogue's lock as the killed one did: such a file
// still shares its inode with the killed writer's temporary file (see CommitNew). A
// file that is listed after all (the kill came after the catalogue was written) stays.
void removeFilesOfKilledCreates(const Catalogue& listed) {
  rtl::RemoveAbandonedNewFiles("slovnik", [&](const String& path) {
    return path.size() < 4 || path.compare(path.size() - 4, 4, ".slv") != 0 || rtl::SameFile(path, kCatalogueFile) ||
           isFileOfAnotherListedName(path, listed, String());
  });
}

}  // namespace

void AddToCatalogue(const String& name) {
  requireListable(name);
  CatalogueUpdate catalogue;
  catalogue.PrepareAdd(name);
  catalogue.Commit();
}

void RemoveFromCatalogue(const String& name) {
  CatalogueUpdate catalogue;
  catalogue.PrepareRemove(name);
  catalogue.Commit();
}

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

namespace {

template <typename D>
Creation createDictionary(const String& name, const D& dictionary) {
  if (IsReservedName(name)) return Creation::NameReserved;
  const String path = requireListable(name);
  if (name.empty()) throw rtl::EInOutError(rtl::io::kPathNotFound);
  CatalogueUpdate catalogue;
  const Catalogue listed = catalogue.Entries();
  removeFilesOfKilledCreates(listed);
  if (std::find(listed.begin(), listed.end(), name) != listed.end()) return Creation::NameListed;
  // A file that is already there may be one of the listed files under another name,
  // where the file system ignores letter case ("NĚMČINA" and "němčina").
  const bool isNew = !exists(path);
  if (!isNew) {
    if (rtl::SameFile(path, kCatalogueFile)) return Creation::NameReserved;
    if (isFileOfAnotherListedName(path, listed, name)) return Creation::NameListed;
  }
  // Both files are written and synced before either is put in place; a failure after
  // the new dictionary is in place and before the catalogue lists it removes the
  // dictionary again, when there was no file of that name before.
  rtl::LineWriter file(PathForWriting(name), rtl::LineWriter::Target::MayBeNew);
  WriteDictionaryInto(file, dictionary);
  file.Prepare();
  catalogue.PrepareAdd(name);
  try {
    if (isNew)
      file.CommitNew();
    else
      file.Commit();
    catalogue.Commit();
  } catch (...) {
    // Once the catalogue is in place (only its folder's sync failed), the name is
    // listed, and its file stays.
    if (isNew && !catalogue.Placed()) file.Withdraw();
    throw;
  }
  return Creation::Created;
}

}  // namespace

Creation CreateDictionary(const String& name, const Dictionary& d) { return createDictionary(name, d); }
Creation CreateDictionaryText(const String& name, const DictionaryText& d) { return createDictionary(name, d); }

void DeleteDictionary(const String& name) {
  const String path = PathForWriting(name);
  CatalogueUpdate catalogue;
  // Where the file system ignores letter case, the file may be another listed name's
  // ("abc" listed, its file gone, and "ABC" created since): only the name goes.
  const bool shared = exists(path) && isFileOfAnotherListedName(path, catalogue.Entries(), name);
  std::optional<rtl::LineWriter> blank;
  if (!shared) {
    blank.emplace(path, rtl::LineWriter::Target::MayBeNew);
    blank->Prepare();
  }
  catalogue.PrepareRemove(name);
  if (blank) blank->Commit();
  catalogue.Commit();
}

}  // namespace store
