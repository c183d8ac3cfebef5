/*
 * Puts known bytes in the catalogue file, runs one store call and compares the outcome, row by row
 * from tables. Reading must give the names in file order, while adding and removing rewrite the
 * whole file in collation order. Rows of a test share one folder, so each overwrites the file
 * before its call.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Run.h"
#include "platform/rtl/SortedList.h"
#include "store/Store.h"
#include "tests/support/IoCode.h"
#include "tests/support/TempFolder.h"

using namespace store;
using testsupport::IoCodeOf;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

class CatalogueTest : public ::testing::Test {
 protected:
  // Needs run_ to exist already, which holds because fixture members are built before SetUp runs.
  // The expected orders depend on this collation: "a" comes before "B", where plain byte order
  // would put "B" first.
  void SetUp() override { rtl::SetCollationLocale(QLocale(QLocale::Czech, QLocale::Czechia)); }
  rtl::Run run_;  // the collation set here ends with the test
  TempFolder dir_;
};

}  // namespace

TEST_F(CatalogueTest, ReadKeepsFileOrderAndEveryLine) {
  struct Row {
    const char* name;
    std::string bytes;
    Catalogue names;
  } rows[] = {
      {"empty file", "", {}},
      {"file order, not sorted", "zebra\r\nAnglicky\r\n", {"zebra", "Anglicky"}},
      {"no final break", "a\r\nb", {"a", "b"}},
      {"empty line is an empty name", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"0x1A ends the catalogue", "a\r\nb\r\n\x1a", {"a", "b"}},
  };
  for (const Row& r : rows) {
    WriteBytes(kCatalogueFile, r.bytes);
    EXPECT_EQ(ReadCatalogue(), r.names) << r.name;
  }
}

// Reading stops at the first 0x1A, so in the row with 300 x's only "b" survives, and adding "a"
// leaves "a", "b".
TEST_F(CatalogueTest, AddWritesTheWholeCatalogueSorted) {
  struct Row {
    const char* name;
    std::string before;
    String added;
    std::string after;
  } rows[] = {
      {"sorted in, no empty line left", "B\r\na\r\n", "c", "a\r\nB\r\nc\r\n"},
      {"no final break", "b\r\na", "c", "a\r\nb\r\nc\r\n"},
      {"empty catalogue", "", "nemcina", "nemcina\r\n"},
      {"duplicate stays", "pes\r\nkos\r\n", "pes", "kos\r\npes\r\npes\r\n"},
      {"0x1A at the end is removed", "b\r\na\r\n\x1a", "c", "a\r\nb\r\nc\r\n"},
      {"0x1A far from the end cuts there", "b\r\n\x1a" + std::string(300, 'x') + "\r\n", "a", "a\r\nb\r\n"},
      {"lone CR at the very end", "b\r", "a", "a\r\nb\r\n"},
      {"an existing empty entry stays", "b\r\n\r\na\r\n", "c", "\r\na\r\nb\r\nc\r\n"},
  };
  for (const Row& r : rows) {
    WriteBytes(kCatalogueFile, r.before);
    AddToCatalogue(r.added);
    // Raw bytes are compared because ReadCatalogue accepts a missing final break or a 0x1A and
    // would hide either.
    EXPECT_EQ(ReadBytes(kCatalogueFile), r.after) << r.name;
  }
}

// Matching is exact even though sorting is not bytewise: removing "pes" keeps "Pes". A name that
// matches nothing still causes a sorted rewrite.
TEST_F(CatalogueTest, RemoveDropsExactMatchesAndSorts) {
  struct Row {
    const char* name;
    std::string before;
    String removed;
    std::string after;
  } rows[] = {
      {"all duplicates go", "pes\r\nkos\r\npes\r\n", "pes", "kos\r\n"},
      {"letter case differs: stays", "Pes\r\npes\r\n", "pes", "Pes\r\n"},
      {"trailing space differs: stays", "pes \r\npes\r\n", "pes", "pes \r\n"},
      {"written back sorted though nothing matched", "c\r\nb\r\na", "x", "a\r\nb\r\nc\r\n"},
      {"empty lines kept", "b\r\n\r\na\r\n", "b", "\r\na\r\n"},
      {"last name removed", "a\r\n", "a", ""},
  };
  for (const Row& r : rows) {
    WriteBytes(kCatalogueFile, r.before);
    RemoveFromCatalogue(r.removed);
    EXPECT_EQ(ReadBytes(kCatalogueFile), r.after) << r.name;
  }
}

TEST_F(CatalogueTest, MissingCatalogueOrFolder) {
  EXPECT_EQ(IoCodeOf([] { ReadCatalogue(); }), 2);
  EXPECT_EQ(IoCodeOf([] { AddToCatalogue("a"); }), 2);
  EXPECT_EQ(IoCodeOf([] { RemoveFromCatalogue("a"); }), 2);
  EXPECT_FALSE(testsupport::Exists(kCatalogueFile));  // never created
  // With the folder missing too, the code must change from 2 to 3.
  TempFolder noFolder(false);
  EXPECT_EQ(IoCodeOf([] { ReadCatalogue(); }), 3);
  EXPECT_EQ(IoCodeOf([] { AddToCatalogue("a"); }), 3);
}
