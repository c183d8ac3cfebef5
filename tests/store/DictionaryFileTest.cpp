#include <gtest/gtest.h>

#include <cstdio>

#include "platform/rtl/Exceptions.h"
#include "store/Store.h"
#include "tests/support/IOCode.h"
#include "tests/support/TempFolder.h"

using namespace store;
using testsupport::ReadBytes;
using testsupport::IOCodeOf;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

using Words = std::vector<String>;

}  // namespace

TEST(DictionaryFile, ReadByteFixtures) {
  TempFolder dir;
  struct Row {
    const char* name;
    std::string bytes;
    Dictionary d;
  } rows[] = {
      {"two lists", "En\r\ndog\r\ncat\r\n---\r\nCz\r\npes\r\nko\xE8ka\r\n---\r\n",
       {"En", {"dog", "cat"}, "Cz", {"pes", "ko\xE8ka"}}},
      {"empty lists", "En\r\n---\r\nCz\r\n---\r\n", {"En", {}, "Cz", {}}},
      {"empty word in its place", "En\r\na\r\n\r\nb\r\n---\r\nCz\r\nx\r\n\r\ny\r\n---\r\n",
       {"En", {"a", "", "b"}, "Cz", {"x", "", "y"}}},
      {"lines after the second terminator are not read", "A\r\n---\r\nB\r\n---\r\njunk\r\n", {"A", {}, "B", {}}},
      {"LF only", "A\nx\n---\nB\ny\n---\n", {"A", {"x"}, "B", {"y"}}},
      {"lists of different length", "A\r\n1\r\n2\r\n3\r\n---\r\nB\r\n1\r\n---\r\n", {"A", {"1", "2", "3"}, "B", {"1"}}},
      {"ends before the second terminator", "A\r\nx\r\n---\r\nB\r\ny\r\n", {"A", {"x"}, "B", {"y"}}},
      {"ends before the first terminator", "A\r\nx\r\ny", {"A", {"x", "y"}, "", {}}},
      {"blanked file", "", {"", {}, "", {}}},
      {"terminator compared exactly", "A\r\n--- \r\n---\r\nB\r\n----\r\n---\r\n", {"A", {"--- "}, "B", {"----"}}},
  };
  for (const Row& r : rows) {
    WriteBytes("slovnik/d.slv", r.bytes);
    EXPECT_EQ(ReadDictionary("d"), r.d) << r.name;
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

TEST(DictionaryFile, EveryByteValueSurvivesAWriteAndRead) {
  TempFolder dir;
  Dictionary d{"L1", {}, "L2", {}};
  for (int b = 0; b < 256; ++b) {
    if (b == '\r' || b == '\n' || b == 0x1A) continue;
    d.Words1.push_back(std::string(1, static_cast<char>(b)) + "x");
    d.Words2.push_back("x" + std::string(1, static_cast<char>(b)));
  }
  WriteDictionary("all bytes", d);
  EXPECT_EQ(ReadDictionary("all bytes"), d);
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
  EXPECT_EQ(DictionaryPath("Němčina - jídlo"_a), "slovnik/Němčina - jídlo.slv");
  WriteDictionary("žluvějící"_a, {"A", {"x"}, "B", {"y"}});
  EXPECT_EQ(ReadBytes("slovnik/žluvějící.slv"), "A\r\nx\r\n---\r\nB\r\ny\r\n---\r\n");
  EXPECT_EQ(ReadDictionary("žluvějící"_a).Words2, Words{"y"});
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
