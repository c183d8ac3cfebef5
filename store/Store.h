// The dictionary folder "slovnik" under the working directory: the catalogue
// "slovnik/seznam.slv" and one file per dictionary, "slovnik/" + name + ".slv".
// Plain operations on plain records; the store knows nothing of windows.
//
// Text in memory is UTF-8; the files have their encodings. The catalogue holds one
// name per line (CR LF) in Windows-1250, kept in the order of a sorted list:
//   "Anglicky - zvirata" CR LF "nemcina" CR LF
// A dictionary file holds the first language, its words, "---", the second language,
// its words, "---", each line ended by CR LF. A two-word dictionary in bytes:
//   "Anglicky" 0D 0A "dog" 0D 0A "cat" 0D 0A "---" 0D 0A
//   "Cesky" 0D 0A "pes" 0D 0A "ko" E8 "ka" 0D 0A "---" 0D 0A      (E8 is "č")
// That is Windows-1250, written whenever the code page holds every text of the
// dictionary. Otherwise the file is UTF-8 and begins with the byte order mark:
//   EF BB BF "Spanish" 0D 0A "a" C3 B1 "o" 0D 0A "---" 0D 0A ...    (C3 B1 is "ñ")
// Reading takes a file with the mark as UTF-8 and any other as Windows-1250.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/rtl/LineReader.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TextLines.h"

namespace store {

using Catalogue = std::vector<String>;

struct Dictionary {
  String Language1;
  std::vector<String> Words1;
  String Language2;
  std::vector<String> Words2;
  bool operator==(const Dictionary&) const = default;
};

// The same as the word fields hold it: each list one text, every word followed by a
// line break (LF; CR LF is taken too, and a last word without a break). Reading and
// writing it makes no string per word, for a dictionary of a million words.
struct DictionaryText {
  String Language1;
  String Words1;
  String Language2;
  String Words2;
  bool operator==(const DictionaryText&) const = default;
};

// The same as one buffer of the file's text with an offset per word, as the trainer
// holds it: both lists are views into that one text, so a dictionary of a million
// words costs its text and four bytes a word, and no string is made per word.
struct DictionaryLines {
  String Language1;
  rtl::TextLines Words1;
  String Language2;
  rtl::TextLines Words2;
};

// What a dictionary file held when ReadDictionaryText read it, kept so that a save
// writes the lines nobody changed since from the file's own bytes instead of converting
// them again (WriteDictionaryEdit).
struct DictionaryFileBytes {
  std::shared_ptr<const char[]> Owner;  // holds Text
  std::string_view Text;                // the file's text in its encoding: after the mark, up to a 0x1A
  rtl::Encoding FileEncoding = rtl::Encoding::Windows1250;
  bool Exact = false;             // every line reads as its bytes say (no malformed UTF-8 replaced)
  size_t Lines1 = 0, Lines2 = 0;  // the lines of each word list as read
};

// A word list as its field holds it against the list read from the file: the first and
// the last lines that no change has touched since (the read list's own text, each word
// followed by LF; Head empty or ending with LF, Tail the list's last whole lines), and
// the lines between as they stand now. Head + Middle + Tail is the list's text.
struct WordListEdit {
  std::string_view Head;
  String Middle;
  std::string_view Tail;
};
struct DictionaryEdit {
  String Language1;
  WordListEdit Words1;
  String Language2;
  WordListEdit Words2;
};

extern const char* const kCatalogueFile;  // "slovnik/seznam.slv"

// "slovnik/" + name + ".slv". A name holding "/", "\\" or a byte below 0x20 (CR, LF,
// 0x1A among them), or a path over 259 characters, fails with "Invalid filename"
// before anything is opened; a file name (name + ".slv") over 255 bytes in UTF-8, more
// than the file system holds, with "I/O error 206". Every operation on a name checks it
// here first.
String DictionaryPath(const String& name);
// Characters (code points) of UTF-8 text: the bytes it takes in Windows-1250.
size_t CharacterCount(std::string_view utf8);

Catalogue ReadCatalogue();
// Adds the name on a line of its own and writes the catalogue back sorted. The
// catalogue must exist; a 0x1A byte anywhere in it cuts it there first. A name that no
// dictionary file can have (see DictionaryPath), or one Windows-1250 can't hold, is
// refused with "Invalid filename" before anything is opened.
void AddToCatalogue(const String& name);
// Drops every line equal to the name, byte for byte, and writes the rest back sorted.
void RemoveFromCatalogue(const String& name);

// A file that ends before a "---" gives the words read so far, without error.
Dictionary ReadDictionary(const String& name);
// Creates the file or replaces its whole content; a failure leaves the old file whole.
// Writing and blanking refuse an empty name ("Invalid filename": it would be the hidden
// file "slovnik/.slv"), and a name whose file is the catalogue, a symbolic link or not
// a regular file ("File access denied"), before anything is changed.
void WriteDictionary(const String& name, const Dictionary& dictionary);
// The same from and to word texts: the words as ReadDictionary and WriteDictionary
// have them, each followed by LF.
DictionaryText ReadDictionaryText(const String& name);
void WriteDictionaryText(const String& name, const DictionaryText& dictionary);
// The same, keeping the file's bytes in `file`.
DictionaryText ReadDictionaryText(const String& name, DictionaryFileBytes& file);
// Writes the very bytes WriteDictionaryText writes for the lists Head + Middle + Tail.
// `file` (or null) is what ReadDictionaryText kept when it read the lists that Head and
// Tail are lines of: where it holds those lines in the form this write gives them (the
// same encoding, every line ended by CR LF), they are written from its bytes as they
// stand, and only the rest is converted.
void WriteDictionaryEdit(const String& name, const DictionaryEdit& dictionary, const DictionaryFileBytes* file);
// The same as one text with an offset per word.
DictionaryLines ReadDictionaryLines(const String& name);
void WriteDictionaryLines(const String& name, const DictionaryLines& dictionary);
// Leaves the file in place (created if missing) with zero length: an empty file
// replaces it as a write does, so its other hard links keep the words.
void BlankDictionary(const String& name);

// "seznam" in any letter case: the catalogue's own file name, where the file system
// ignores case.
bool IsReservedName(const String& name);

enum class Creation { Created, NameListed, NameReserved };
// Writes a new dictionary and adds its name to the catalogue, holding the catalogue's
// lock from the check of the name until the name is listed, so that nothing is ever
// written under a name another editor is creating. Nothing is written for a reserved
// name, a listed name, or a name whose file exists already as the catalogue (reserved)
// or as a listed dictionary's file (listed). A catalogue that can't be opened or locked
// (missing, unreadable, held by another writer past the wait) fails the create before
// anything is written. Both files are written and synced before either replaces
// anything, so a full disk changes nothing; a failure after the new dictionary is in
// place and before the catalogue lists it removes that file again when there was none
// of that name before. A create that was killed in between leaves a mark by which the
// next create, of any name, removes the unlisted file.
Creation CreateDictionary(const String& name, const Dictionary& dictionary);
Creation CreateDictionaryText(const String& name, const DictionaryText& dictionary);

// Blanks the dictionary's file (as BlankDictionary) and removes its name from the
// catalogue (as RemoveFromCatalogue), holding the catalogue's lock throughout: the
// lock is taken and the new catalogue written and synced first, so a catalogue that
// can't be had or changed (missing, held past the wait, a read-only folder, a full
// disk) fails the delete with nothing blanked. A file that is also another listed
// name's (same device and inode: another spelling where letter case is ignored) is
// left as it is, and only the name is removed.
void DeleteDictionary(const String& name);

}  // namespace store
