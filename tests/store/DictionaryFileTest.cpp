#include <gtest/gtest.h>

#include <cstdio>

#include "platform/rtl/Exceptions.h"
#include "store/Store.h"
#include "tests/support/IOCode.h"
#include "tests/support/TempFolder.h"

using namespace store;
using testsupport::IOCodeOf;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

using Words = std::vector<String>;

// The dictionary as one text with an offset per word, in the plain record's terms.
Dictionary plain(const DictionaryLines& d) {
  return {d.Language1, d.Words1.ToVector(), d.Language2, d.Words2.ToVector()};
}

}  // namespace

TEST(DictionaryFile, ReadByteFixtures) {
  TempFolder dir;
  struct Row {
    const char* name;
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
    bytes += std::string(1, static_cast<char>(b)) + "x\r\n";
  }
  bytes += "---\r\nL2\r\n\x81\x83\x88\x90\x98\r\n---\r\n";
  WriteBytes("slovnik/all bytes.slv", bytes);
  const Dictionary d = ReadDictionary("all bytes");
  ASSERT_EQ(d.Words1.size(), 253u);
  EXPECT_EQ(d.Words1[0xE8 - 3], "čx");
  WriteDictionary("all bytes", d);
  EXPECT_EQ(ReadBytes("slovnik/all bytes.slv"), bytes);
  WriteDictionaryLines("all bytes", ReadDictionaryLines("all bytes"));
  EXPECT_EQ(ReadBytes("slovnik/all bytes.slv"), bytes) << "read and written as one text";
}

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

TEST(DictionaryFile, AMarkedFileWithBadBytesWritesThemBackAsReplacementCharacters) {
  TempFolder dir;
  WriteBytes("slovnik/d.slv", "\xEF\xBB\xBF\x41\r\nд\xFF\r\n---\r\nB\r\n---\r\n");
  WriteDictionary("d", ReadDictionary("d"));
  EXPECT_EQ(ReadBytes("slovnik/d.slv"), "\xEF\xBB\xBF\x41\r\nд\uFFFD\r\n---\r\nB\r\n---\r\n");
}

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
  std::remove("slovnik/žluvějící.slv");
  const Dictionary d{"A", {}, "B", {}};
  for (String bad : {String("../seznam"), String("a\\b"), String("a\0b", 3), String(248, 'n')}) {
    EXPECT_EQ(IOCodeOf([&] { ReadDictionary(bad); }), 3) << bad;
    EXPECT_EQ(IOCodeOf([&] { WriteDictionary(bad, d); }), 3) << bad;
    EXPECT_EQ(IOCodeOf([&] { BlankDictionary(bad); }), 3) << bad;
  }
  EXPECT_EQ(testsupport::ListFolder("."), "slovnik");
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "");
  // 247 bytes is the longest name: the path is then 259 bytes.
  EXPECT_EQ(IOCodeOf([&] { WriteDictionary(String(247, 'n'), d); }), 0);
}

TEST(DictionaryFile, MissingFileAndFolder) {
  TempFolder dir;
  EXPECT_EQ(IOCodeOf([] { ReadDictionary("none"); }), 2);
  EXPECT_EQ(IOCodeOf([] { ReadDictionary(""); }), 2);
  TempFolder noFolder(false);
  EXPECT_EQ(IOCodeOf([] { ReadDictionary("none"); }), 3);
  EXPECT_EQ(IOCodeOf([] { WriteDictionary("none", {}); }), 3);
  EXPECT_EQ(IOCodeOf([] { BlankDictionary("none"); }), 3);
}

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
  EXPECT_EQ(ReadBytes("slovnik/d.slv"), "\xEF\xBB\xBF\x41\r\na\r\nb\r\n---\r\nB\r\nдом\r\n\r\nx\r\n---\r\n");
  EXPECT_EQ(ReadDictionary("d"), (Dictionary{"A", {"a", "b"}, "B", {"дом", "", "x"}}));
}
