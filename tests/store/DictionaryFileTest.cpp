/*
 * Checks the bytes of a dictionary file against the words the store reads from it and writes to
 * it. Fixtures put raw bytes in "slovnik" and compare what is read; the write tests go the other
 * way and compare whole files byte for byte. The store has several forms of the same content (word
 * lists, one text with offsets, one text per list, an edit against kept bytes), and writing the
 * plain word lists or whole texts serves as the reference the faster forms must equal. Every test
 * first makes a TempFolder, because all paths here are relative to the current folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "platform/rtl/Exceptions.h"
#include "store/Store.h"
#include "tests/support/IoCode.h"
#include "tests/support/TempFolder.h"

using namespace store;
using testsupport::IoCodeOf;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

using Words = std::vector<String>;

// The dictionary as one text with an offset per word, in the plain record's terms.
Dictionary plain(const DictionaryLines& d) {
  // ToVector turns the offsets back into separate words, so that one expected Dictionary can judge
  // both readers.
  return {d.Language1, d.Words1.ToVector(), d.Language2, d.Words2.ToVector()};
}

}  // namespace

// Each row's bytes go through both readers, which must agree on the cases where the format is
// loose. Only a whole line of exactly "---" ends a list, with or without a line break after it, so
// "--- " and "----" are words. A file that ends early still reads: in "A\r\nx\r\ny" both lines
// after the language are words of the first list, and the second language and list stay empty.
TEST(DictionaryFile, ReadByteFixtures) {
  TempFolder dir;
  struct Row {
    const char* name;
    // A letter from A to F right after a hex escape is written as an escape too, as \x45 for E:
    // the compiler would take it for another digit of the escape before it.
    std::string bytes;
    Dictionary d;
  } rows[] = {
      // clang-format off
      {"two lists", "En\r\ndog\r\ncat\r\n---\r\nCz\r\npes\r\nko\xE8ka\r\n---\r\n",
       {"En", {"dog", "cat"}, "Cz", {"pes", "kočka"}}},
      {"UTF-8 after the byte order mark, which is no part of the first language",
       "\xEF\xBB\xBF\x45spa\xC3\xB1ol\r\na\xC3\xB1o\r\n---\r\n\xC4\x8C\x65\xC5\xA1tina\r\nrok\r\n---\r\n",
       {"Español", {"año"}, "Čeština", {"rok"}}},
      {"UTF-8 without the mark is Windows-1250", "d\xC3\xA9\r\n---\r\nx\r\n---\r\n", {"dĂ©", {}, "x", {}}},
      {"Windows-1250 that is well-formed UTF-8 too stays Windows-1250", "d\xE9\x9A\x9D\r\n---\r\nx\r\n---\r\n",
       {"déšť", {}, "x", {}}},
      {"a byte of a marked file that is not UTF-8 reads as U+FFFD",
       "\xEF\xBB\xBF\x41\r\nd\xE9\x9A\r\n---\r\nB\r\n\xFF\r\n---\r\n", {"A", {"d\uFFFD\uFFFD"}, "B", {"\uFFFD"}}},
      {"the line rules hold for UTF-8: lone CR, LF alone, 0x1A",
       "\xEF\xBB\xBF\x41\nд\rом\n---\nB\nx\x1A\n---\n", {"A", {"дом"}, "B", {"x"}}},
      {"only the mark", "\xEF\xBB\xBF", {"", {}, "", {}}},
      {"empty lists", "En\r\n---\r\nCz\r\n---\r\n", {"En", {}, "Cz", {}}},
      {"empty word in its place", "En\r\na\r\n\r\nb\r\n---\r\nCz\r\nx\r\n\r\ny\r\n---\r\n",
       {"En", {"a", "", "b"}, "Cz", {"x", "", "y"}}},
      {"lines after the second terminator are not read", "A\r\n---\r\nB\r\n---\r\njunk\r\n", {"A", {}, "B", {}}},
      {"LF only", "A\nx\n---\nB\ny\n---\n", {"A", {"x"}, "B", {"y"}}},
      {"lists of different length", "A\r\n1\r\n2\r\n3\r\n---\r\nB\r\n1\r\n---\r\n", {"A", {"1", "2", "3"}, "B", {"1"}}},
      {"ends before the second terminator", "A\r\nx\r\n---\r\nB\r\ny\r\n", {"A", {"x"}, "B", {"y"}}},
      {"ends before the first terminator", "A\r\nx\r\ny", {"A", {"x", "y"}, "", {}}},
      {"blanked file", "", {"", {}, "", {}}},
      {"the terminator's bytes within words", "A\r\nx---\r\n---y\r\n-----\n---\r\nB\r\nz\n---",
       {"A", {"x---", "---y", "-----"}, "B", {"z"}}},
      {"terminator compared exactly", "A\r\n--- \r\n---\r\nB\r\n----\r\n---\r\n", {"A", {"--- "}, "B", {"----"}}},
      // clang-format on
  };
  for (const Row& r : rows) {
    WriteBytes("slovnik/d.slv", r.bytes);
    EXPECT_EQ(ReadDictionary("d"), r.d) << r.name;
    EXPECT_EQ(plain(ReadDictionaryLines("d")), r.d) << r.name << ", read as one text";
  }
}

// An empty word takes a line of its own, even as the last of its list, so {"dog", ""} gives "dog",
// a blank line and then the terminator. The second, shorter dictionary must leave nothing of the
// longer one behind it, and the folder listing shows that no helper file stays after a save.
TEST(DictionaryFile, WriteLayoutAndReplacement) {
  TempFolder dir;
  WriteDictionary("d", {"En", {"dog", ""}, "Cz", {"pes", ""}});
  EXPECT_EQ(ReadBytes("slovnik/d.slv"), "En\r\ndog\r\n\r\n---\r\nCz\r\npes\r\n\r\n---\r\n");
  WriteDictionary("d", {"X", {}, "Y", {}});
  EXPECT_EQ(ReadBytes("slovnik/d.slv"), "X\r\n---\r\nY\r\n---\r\n");
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "d.slv");
}

TEST(DictionaryFile, AWindows1250FileReadAndWrittenIsByteIdentical) {
  TempFolder dir;
  std::string bytes = "L1\r\n";
  for (int b = 0; b < 256; ++b) {
    if (b == '\r' || b == '\n' || b == 0x1A) continue;
    // Built with a length and not from a literal, so that the zero byte becomes part of a word too
    // instead of ending the string.
    bytes += std::string(1, static_cast<char>(b)) + "x\r\n";
  }
  // Windows-1250 assigns no character to these five bytes; they still have to survive being read
  // and written.
  bytes += "---\r\nL2\r\n\x81\x83\x88\x90\x98\r\n---\r\n";
  WriteBytes("slovnik/all bytes.slv", bytes);
  const Dictionary d = ReadDictionary("all bytes");
  ASSERT_EQ(d.Words1.size(), 253u);
  // The words stand in byte order without the three skipped bytes, all of them below 0xE8, so the
  // word for 0xE8 (232) has index 229.
  EXPECT_EQ(d.Words1[0xE8 - 3], "čx");
  WriteDictionary("all bytes", d);
  EXPECT_EQ(ReadBytes("slovnik/all bytes.slv"), bytes);
  // Reads the file that the line above has just shown to be identical to the original, so this
  // checks the second pair of functions from the same starting bytes.
  WriteDictionaryLines("all bytes", ReadDictionaryLines("all bytes"));
  EXPECT_EQ(ReadBytes("slovnik/all bytes.slv"), bytes) << "read and written as one text";
}

// The encoding is chosen for the file as a whole: one character that Windows-1250 lacks, even in
// the very last word, puts the mark at the start and turns every other text into UTF-8. The row
// with the emoji at the end covers a writer that would settle on the encoding before seeing all
// the words.
TEST(DictionaryFile, WrittenInWindows1250WhenItHoldsEveryTextElseInUtf8) {
  TempFolder dir;
  const std::string bom = "\xEF\xBB\xBF";
  struct Row {
    const char* name;
    Dictionary d;
    std::string bytes;
  } rows[] = {
      // clang-format off
      {"Czech and German fit", {"Čeština", {"kůň"}, "Deutsch", {"Straße"}},
       "\xC8\x65\x9Atina\r\nk\xF9\xF2\r\n---\r\nDeutsch\r\nStra\xDF\x65\r\n---\r\n"},
      {"a Spanish word", {"Čeština", {"rok"}, "Español", {"año"}},
       bom + "Čeština\r\nrok\r\n---\r\nEspañol\r\naño\r\n---\r\n"},
      {"a Russian language name alone", {"Русский", {}, "Čeština", {}}, bom + "Русский\r\n---\r\nČeština\r\n---\r\n"},
      {"the last word of all", {"A", {"a"}, "B", {"b", "😀"}}, bom + "A\r\na\r\n---\r\nB\r\nb\r\n😀\r\n---\r\n"},
      {"a replacement character", {"A", {"\uFFFD"}, "B", {}}, bom + "A\r\n\uFFFD\r\n---\r\nB\r\n---\r\n"},
      // In Windows-1250 "ď»ż" is the byte order mark: as that, the file would read as UTF-8.
      {"a first name beginning ď»ż", {"ď»żA", {"a"}, "B", {}}, bom + "ď»żA\r\na\r\n---\r\nB\r\n---\r\n"},
      {"ď»ż later in the file", {"A", {"ď»ż"}, "B", {}}, "A\r\n\xEF\xBB\xBF\r\n---\r\nB\r\n---\r\n"},
      // clang-format on
  };
  // All rows write the same name, so each save also replaces a file that may be in the other
  // encoding.
  for (const Row& r : rows) {
    WriteDictionary("d", r.d);
    EXPECT_EQ(ReadBytes("slovnik/d.slv"), r.bytes) << r.name;
    EXPECT_EQ(ReadDictionary("d"), r.d) << r.name;
  }
  // The word Windows-1250 could not hold is gone: the file is Windows-1250 again.
  WriteDictionary("d", {"Čeština", {"rok"}, "Španělština", {"ano"}});
  EXPECT_EQ(ReadBytes("slovnik/d.slv"), "\xC8\x65\x9Atina\r\nrok\r\n---\r\n\x8Apan\xECl\x9Atina\r\nano\r\n---\r\n");
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "d.slv");
}

// The stray 0xFF is read as U+FFFD and written as that character's three UTF-8 bytes, so a marked
// file with malformed bytes is not kept byte for byte, unlike a Windows-1250 one.
TEST(DictionaryFile, AMarkedFileWithBadBytesWritesThemBackAsReplacementCharacters) {
  TempFolder dir;
  WriteBytes("slovnik/d.slv", "\xEF\xBB\xBF\x41\r\nд\xFF\r\n---\r\nB\r\n---\r\n");
  WriteDictionary("d", ReadDictionary("d"));
  EXPECT_EQ(ReadBytes("slovnik/d.slv"), "\xEF\xBB\xBF\x41\r\nд\uFFFD\r\n---\r\nB\r\n---\r\n");
}

// Blanking a name that has no file creates an empty one and is no error.
TEST(DictionaryFile, BlankLeavesAZeroLengthFile) {
  TempFolder dir;
  WriteDictionary("d", {"En", {"dog"}, "Cz", {"pes"}});
  BlankDictionary("d");
  EXPECT_EQ(ReadBytes("slovnik/d.slv"), "");
  BlankDictionary("new");
  EXPECT_EQ(ReadBytes("slovnik/new.slv"), "");
}

TEST(DictionaryFile, NamesAndPaths) {
  TempFolder dir;
  EXPECT_EQ(DictionaryPath("Anglicky - zvirata"), "slovnik/Anglicky - zvirata.slv");
  EXPECT_EQ(DictionaryPath(""), "slovnik/.slv");
  EXPECT_EQ(DictionaryPath("   "), "slovnik/   .slv");
  EXPECT_EQ(DictionaryPath("Němčina - jídlo"), "slovnik/Němčina - jídlo.slv");
  WriteDictionary("žluvějící", {"A", {"x"}, "B", {"y"}});
  EXPECT_EQ(ReadBytes("slovnik/žluvějící.slv"), "A\r\nx\r\n---\r\nB\r\ny\r\n---\r\n");
  EXPECT_EQ(ReadDictionary("žluvějící").Words2, Words{"y"});
  // Leaves the folder empty, which the listing after the refused names relies on.
  std::remove("slovnik/žluvějící.slv");
  const Dictionary d{"A", {}, "B", {}};
  // The names hold a path separator of either kind, a zero byte, or one character too many. "a\0b"
  // needs its length given, or the string would end at the zero.
  for (String bad : {String("../seznam"), String("a\\b"), String("a\0b", 3), String(248, 'n')}) {
    EXPECT_EQ(IoCodeOf([&] { ReadDictionary(bad); }), 3) << bad;
    EXPECT_EQ(IoCodeOf([&] { WriteDictionary(bad, d); }), 3) << bad;
    EXPECT_EQ(IoCodeOf([&] { BlankDictionary(bad); }), 3) << bad;
  }
  // A refused name must leave no trace, neither in "slovnik" nor, for "../seznam", beside it. This
  // has to come before the longest names below, which do create files.
  EXPECT_EQ(testsupport::ListFolder("."), "slovnik");
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "");
  // 247 bytes is the longest name: the path is then 259 bytes.
  EXPECT_EQ(IoCodeOf([&] { WriteDictionary(String(247, 'n'), d); }), 0);
  // Counted in characters, not bytes: four letters of two bytes among them.
  EXPECT_EQ(IoCodeOf([&] { WriteDictionary("čřžš" + String(243, 'n'), d); }), 0);
  // One character more than the line above: 4 + 244 is 248, past the limit of 247.
  EXPECT_EQ(IoCodeOf([&] { WriteDictionary("čřžš" + String(244, 'n'), d); }), 3);
}

// Code 2 stands for a missing file and 3 for a missing folder. An empty name is no special case:
// its file would be ".slv", which is just not there.
TEST(DictionaryFile, MissingFileAndFolder) {
  TempFolder dir;
  EXPECT_EQ(IoCodeOf([] { ReadDictionary("none"); }), 2);
  EXPECT_EQ(IoCodeOf([] { ReadDictionary(""); }), 2);
  // From here the current folder is one without "slovnik". Writing and blanking report that as
  // well and don't create the folder.
  TempFolder noFolder(false);
  EXPECT_EQ(IoCodeOf([] { ReadDictionary("none"); }), 3);
  EXPECT_EQ(IoCodeOf([] { WriteDictionary("none", {}); }), 3);
  EXPECT_EQ(IoCodeOf([] { BlankDictionary("none"); }), 3);
}

// The result of WriteDictionary is the reference for the other two writers, not the fixture's
// bytes: the last fixture lacks its terminators, which a save adds.
TEST(DictionaryFile, WordTextsReadAndWriteAsTheWordLists) {
  TempFolder dir;
  const char* files[] = {
      // clang-format off
      "En\r\ndog\r\n\r\ncat\r\n---\r\nCz\r\npes\r\n\r\nko\xE8ka\r\n---\r\n",
      "\xEF\xBB\xBF\x45s\r\na\xC3\xB1o\r\n---\r\nCz\r\nrok\r\n---\r\n",
      "A\r\n---\r\nB\r\n---\r\n",
      "A\r\nx\r\ny",  // ends before the first terminator
      // clang-format on
  };
  for (const char* bytes : files) {
    WriteBytes("slovnik/d.slv", bytes);
    const Dictionary words = ReadDictionary("d");
    const DictionaryText text = ReadDictionaryText("d");
    EXPECT_EQ(text.Language1, words.Language1);
    EXPECT_EQ(text.Language2, words.Language2);
    // A word text ends every word with LF, the last one too, so an empty word is a bare LF and an
    // empty list is an empty text.
    String joined;
    for (const String& w : words.Words1) joined += w + "\n";
    EXPECT_EQ(text.Words1, joined) << bytes;
    WriteDictionary("d", words);
    const std::string written = ReadBytes("slovnik/d.slv");
    WriteDictionaryText("d", text);
    EXPECT_EQ(ReadBytes("slovnik/d.slv"), written) << bytes;
    const DictionaryLines lines = ReadDictionaryLines("d");
    EXPECT_EQ(plain(lines), words) << bytes;
    WriteDictionaryLines("d", lines);
    EXPECT_EQ(ReadBytes("slovnik/d.slv"), written) << bytes << ", written from one text";
  }
  // Texts typed in a field: CR LF breaks, and a last word without one.
  WriteDictionaryText("d", {"A", "a\r\nb", "B", "дом\n\nx\r\n"});
  // The break after "x" ends that word and does not start an empty one, while the double LF after
  // "дом" does stand for an empty word. "b" gets the break it lacked.
  EXPECT_EQ(ReadBytes("slovnik/d.slv"), "\xEF\xBB\xBF\x41\r\na\r\nb\r\n---\r\nB\r\nдом\r\n\r\nx\r\n---\r\n");
  EXPECT_EQ(ReadDictionary("d"), (Dictionary{"A", {"a", "b"}, "B", {"дом", "", "x"}}));
}

namespace {

// The first or the last n lines of a word text (each line ended by LF).
std::string_view firstLines(std::string_view text, size_t n) {
  // Needs at least n line breaks in the text: a failed find gives npos, and adding 1 wraps it to
  // 0. For "a\nb\n" and n = 1, end becomes 2; n = 0 gives an empty view.
  size_t end = 0;
  for (size_t i = 0; i < n; ++i) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}
std::string_view lastLines(std::string_view text, size_t n) {
  size_t start = text.size();
  for (size_t i = 0; i < n; ++i) {
    // Position start - 1 holds the LF that ends the line being stepped over, so the search for the
    // previous one begins at start - 2. In "a\nb\nc\n" start goes from 6 to 4 ("c\n") and then to
    // 2 ("b\nc\n"). Below 2 there is no room for an earlier break, and the subtraction would wrap.
    const size_t lf = start >= 2 ? text.rfind('\n', start - 2) : std::string_view::npos;
    start = lf == std::string_view::npos ? 0 : lf + 1;
  }
  return text.substr(start);
}
// The number of breaks is the number of lines only because each line ends with LF.
size_t lineCount(std::string_view text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

// A list edited between unchanged first and last lines is written from the file's own
// bytes where they are in the written form, and converted where not: either way the
// very bytes that writing the joined lists gives, which each row compares byte for
// byte. Every edit is tried on every file, in each list; a line count below 0 counts
// back from the list's length, kAll is all of it.
TEST(DictionaryFile, AnEditWritesWhatTheWholeListsWouldWrite) {
  TempFolder dir;
  // Lists long enough to be looked through in runs of blocks, with one line break out
  // of the written form deep in each, where only the runs see it.
  const auto longFile = [](const std::string& odd) {
    // The odd line brings its own break and lies about 26 KB into a list of about 133 KB, far from
    // both ends.
    std::string list;
    for (int i = 0; i < 12000; ++i) list += (i == 2500 ? odd : "slovo" + std::to_string(i) + "\r\n");
    return "A\r\n" + list + "---\r\nB\r\n" + list + "---\r\n";
  };
  struct File {
    const char* name;
    std::string bytes;
  } files[] = {
      // clang-format off
      {"Windows-1250, CR LF", "Anglicky\r\ndog\r\ncat\r\ncow\r\nhorse\r\nbird\r\nfish\r\n---\r\n"
                              "\xC8\x65sky\r\npes\r\nko\xE8ka\r\nkr\xE1va\r\nk\xF9\xF2\r\npt\xE1k\r\nryba\r\n---\r\n"},
      {"LF only", "Anglicky\ndog\ncat\ncow\nhorse\nbird\nfish\n---\n\xC8\x65sky\npes\nko\xE8ka\nkr\xE1va\nk\xF9\xF2\n---\n"},
      {"a lone CR in a word", "A\r\ndog\r\nca\rt\r\ncow\r\nhorse\r\n---\r\nB\r\npes\r\nko\rcka\r\nkr\xE1va\r\n---\r\n"},
      {"a CR before CR LF", "A\r\ndog\r\ncat\r\r\ncow\r\nhorse\r\n---\r\nB\r\npes\r\r\nkr\xE1va\r\nx\r\n---\r\n"},
      {"LF alone in the middle of each list", "A\r\ndog\r\ncat\ncow\r\nhorse\r\n---\r\nB\r\npes\r\nkocka\nkr\xE1va\r\nx\r\n---\r\n"},
      {"UTF-8 with Cyrillic", "\xEF\xBB\xBF" "Anglicky\r\ndog\r\ncat\r\ncow\r\nhorse\r\n---\r\nRusky\r\n"
                              "\xD0\xBF\xD1\x91\xD1\x81\r\n\xD0\xBA\xD0\xBE\xD1\x82\r\n\xD0\xBA\xD0\xBE\xD1\x80\r\nx\r\n---\r\n"},
      {"UTF-8 that all fits Windows-1250", "\xEF\xBB\xBF" "A\r\ndog\r\nk\xC5\xAF\xC5\x88\r\ncow\r\n---\r\nB\r\npes\r\nx\r\n---\r\n"},
      {"UTF-8 with one Cyrillic word, third in the second list",
       "\xEF\xBB\xBF" "A\r\ndog\r\ncat\r\ncow\r\nhorse\r\n---\r\nB\r\npes\r\nko\xC4\x8D" "ka\r\n\xD0\xBA\xD0\xBE\xD1\x82\r\nx\r\ny\r\n---\r\n"},
      {"UTF-8 with a malformed byte", "\xEF\xBB\xBF" "A\r\ndog\r\nc\xFFt\r\ncow\r\n---\r\nB\r\n\xD0\xBA\r\nx\r\ny\r\n---\r\n"},
      {"ends without the second terminator and break", "A\r\ndog\r\ncat\r\ncow\r\n---\r\nB\r\npes\r\nkr\xE1va\r\nx"},
      {"ends without the first terminator", "A\r\ndog\r\ncat\r\ncow"},
      {"ends with a lone CR", "A\r\ndog\r\ncat\r\ncow\r\n---\r\nB\r\npes\r\nx\r"},
      {"cut by a 0x1A", "A\r\ndog\r\ncat\r\ncow\r\n---\r\nB\r\npes\r\nx\x1A\r\ny\r\n---\r\n"},
      {"empty lists", "A\r\n---\r\nB\r\n---\r\n"},
      {"empty words", "A\r\n\r\ndog\r\n\r\n\r\ncat\r\n---\r\nB\r\n\r\n\r\npes\r\n\r\n---\r\n"},
      {"long lists", longFile("x\r\n")},
      {"long lists, an LF alone deep in each", longFile("x\n")},
      {"long lists, a lone CR deep in each", longFile("x\ry\r\n")},
      {"long lists, a CR before CR LF deep in each", longFile("x\r\r\n")},
      {"long lists, an LF alone and a lone CR deep in each", longFile("x\ny\rz\r\n")},
      {"terminator-like words", "A\r\n---x\r\n----\r\n--- \r\ncow\r\n---\r\nB\r\n-\r\n--\r\nx\r\n---\r\n"},
      // clang-format on
  };
  // A marker compared for equality, not an upper bound: the lists of 12000 words are still taken
  // whole.
  constexpr int kAll = 1000;
  // Lines counted neither in head nor in tail are dropped, and the middle goes in their place. On
  // six lines "the first line" keeps none in front and the last five behind, so DOG replaces one
  // line; an empty middle makes the edit a removal.
  struct Edit {
    const char* name;
    int head;
    const char* middle;
    int tail;
  } edits[] = {
      {"unchanged", kAll, "", 0},
      {"the first line", 0, "DOG\n", -1},
      {"the last line", -1, "fiš\n", 0},
      {"a line in the middle", 2, "kůň\n", -3},
      {"lines added at the start", 0, "a\nb\n", kAll},
      {"lines removed at the start", 0, "", -2},
      {"lines added at the end", kAll, "x\ny\n", 0},
      {"lines removed at the end", -2, "", 0},
      {"a last word without a break", kAll, "konec", 0},
      {"everything replaced", 0, "nové\n", 0},
      {"a letter Windows-1250 lacks", 2, "Жук\n", -3},
      {"the third line removed", 2, "", -3},
  };
  // A line count of the edits' table, at most the lines left.
  const auto lines = [](int n, size_t length, size_t left) {
    // Computed in a signed type because a short list can take it below zero: for one line, -3
    // gives -2, which is raised to 0. For six lines, -2 gives 4. The cap at the lines left
    // shortens a head of 2 on an empty list to 0 and keeps the tail from overlapping the head.
    const long count = n == kAll ? static_cast<long>(length) : n < 0 ? static_cast<long>(length) + n : n;
    return std::min(static_cast<size_t>(std::max(0l, count)), left);
  };
  for (const File& f : files) {
    WriteBytes("slovnik/puvodni.slv", f.bytes);
    // Filled by the read below and used for all edits of this file; "puvodni" itself is not
    // written again until the next file.
    DictionaryFileBytes kept;
    const DictionaryText read = ReadDictionaryText("puvodni", kept);
    // Asking for the file's bytes as well must not change the text that is read.
    ASSERT_EQ(read, ReadDictionaryText("puvodni")) << f.name;
    for (int list = 0; list < 2; ++list)
      for (const Edit& e : edits) {
        // Views into the texts of read, which therefore has to outlive every edit made from them.
        const std::string_view words[2] = {read.Words1, read.Words2};
        // Both lists start as unchanged, with all their words in the head; the edited one is then
        // overwritten through w, so the other list is always tested as wholly kept.
        DictionaryEdit edit{read.Language1, {words[0], {}, {}}, read.Language2, {words[1], {}, {}}};
        WordListEdit& w = list == 0 ? edit.Words1 : edit.Words2;
        const size_t length = lineCount(words[list]);
        const size_t head = lines(e.head, length, length);
        const size_t tail = lines(e.tail, length, length - head);
        w = {firstLines(words[list], head), e.middle, lastLines(words[list], tail)};
        const DictionaryText whole{
            edit.Language1, String(edit.Words1.Head) + edit.Words1.Middle + String(edit.Words1.Tail), edit.Language2,
            String(edit.Words2.Head) + edit.Words2.Middle + String(edit.Words2.Tail)};
        // The expected file comes from the joined texts alone, without the kept bytes, so nothing
        // the edit's writer takes from them can hide a difference.
        WriteDictionaryText("ocekavany", whole);
        WriteDictionaryEdit("upraveny", edit, &kept);
        EXPECT_EQ(ReadBytes("slovnik/upraveny.slv"), ReadBytes("slovnik/ocekavany.slv"))
            << f.name << ": " << e.name << " in list " << list + 1;
      }
  }
}

// Here no list has a changed middle; what varies is whether the kept bytes may be used. A new
// language can force UTF-8, so that kept Windows-1250 bytes such as 0xE8 for "č" no longer suit
// the file. In the last row the languages and the number of lines match the kept file and only the
// words differ, so a match by line count alone would write the wrong words.
TEST(DictionaryFile, AnEditOfTheLanguagesOrAgainstAnotherFileWritesWhatTheWholeListsWould) {
  TempFolder dir;
  WriteBytes("slovnik/a.slv", "A\r\ndog\r\ncat\r\n---\r\nB\r\npes\r\nko\xE8ka\r\n---\r\n");
  WriteBytes("slovnik/b.slv", "A\r\nhorse\r\nbird\r\n---\r\nB\r\nk\xF9\xF2\r\npt\xE1k\r\n---\r\n");
  // Holds the bytes of "a" only; "b" is read without keeping any, which is what makes the last row
  // a mismatch.
  DictionaryFileBytes kept;
  const DictionaryText a = ReadDictionaryText("a", kept);
  const DictionaryText b = ReadDictionaryText("b");
  struct Row {
    const char* name;
    DictionaryText d;
  } rows[] = {
      {"a first language that begins like the mark makes the file UTF-8",
       {"\u010F\u00BB\u017C", a.Words1, "B", a.Words2}},
      {"a language Windows-1250 lacks makes the file UTF-8", {"A", a.Words1, "Русский", a.Words2}},
      {"lists of another file, where the kept bytes do not fit", {"A", b.Words1, "B", b.Words2}},
  };
  for (const Row& r : rows) {
    WriteDictionaryText("ocekavany", r.d);
    WriteDictionaryEdit("upraveny", {r.d.Language1, {r.d.Words1, {}, {}}, r.d.Language2, {r.d.Words2, {}, {}}}, &kept);
    EXPECT_EQ(ReadBytes("slovnik/upraveny.slv"), ReadBytes("slovnik/ocekavany.slv")) << r.name;
  }
}
