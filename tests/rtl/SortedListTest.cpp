/*
 * Checks the order SortLikeSortedList gives to strings under Czech collation and under the C
 * locale. The sort takes no locale argument, so each test sets the collation first and the current
 * run holds it.
 */
#include <gtest/gtest.h>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Run.h"
#include "platform/rtl/SortedList.h"

using namespace rtl;

namespace {
// The collation a test sets lasts as long as its run.
class SortedList : public ::testing::Test {
  rtl::Run run_;
};

std::vector<String> sortedCzech(std::vector<String> entries) {
  SetCollationLocale(QLocale(QLocale::Czech, QLocale::Czechia));
  SortLikeSortedList(entries);
  return entries;
}
}  // namespace

TEST_F(SortedList, CzechCollation) {
  // Czech sorts ch as one letter between h and i, and č directly after c, not by code point.
  EXPECT_EQ(sortedCzech({"i", "ch", "h", "c", "č", "d"}), (std::vector<String>{"c", "č", "d", "h", "ch", "i"}));
  EXPECT_EQ(sortedCzech({"řeka", "rak", "sova", "šašek"}), (std::vector<String>{"rak", "řeka", "sova", "šašek"}));
}

TEST_F(SortedList, CaseIgnoredAndEqualEntriesKeepTheirOrder) {
  EXPECT_EQ(sortedCzech({"B", "a"}), (std::vector<String>{"a", "B"}));
  EXPECT_EQ(sortedCzech({"pes", "Pes", "PES", "kos", "pes"}), (std::vector<String>{"kos", "pes", "Pes", "PES", "pes"}));
}

TEST_F(SortedList, EmptyEntriesFirst) {
  EXPECT_EQ(sortedCzech({"b", "", "a", ""}), (std::vector<String>{"", "", "a", "b"}));
  EXPECT_EQ(sortedCzech({}), std::vector<String>{});
}

TEST_F(SortedList, TheCLocaleIgnoresCaseToo) {
  SetCollationLocale(QLocale::c());
  // Comparing plain character codes would put B and Němčina before a.
  std::vector<String> entries{"B", "a", "Němčina", "angličtina", "Angličtina - zvířata"};
  SortLikeSortedList(entries);
  EXPECT_EQ(entries, (std::vector<String>{"a", "angličtina", "Angličtina - zvířata", "B", "Němčina"}));
}
