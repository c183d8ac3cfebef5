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
  EXPECT_EQ(sortedCzech({"i"_a, "ch"_a, "h"_a, "c"_a, "č"_a, "d"_a}),
            (std::vector<String>{"c"_a, "č"_a, "d"_a, "h"_a, "ch"_a, "i"_a}));
  EXPECT_EQ(sortedCzech({"řeka"_a, "rak"_a, "sova"_a, "šašek"_a}),
            (std::vector<String>{"rak"_a, "řeka"_a, "sova"_a, "šašek"_a}));
}

TEST_F(SortedList, CaseIgnoredAndEqualEntriesKeepTheirOrder) {
  EXPECT_EQ(sortedCzech({"B", "a"}), (std::vector<String>{"a", "B"}));
  EXPECT_EQ(sortedCzech({"pes", "Pes", "PES", "kos", "pes"}),
            (std::vector<String>{"kos", "pes", "Pes", "PES", "pes"}));
}

TEST_F(SortedList, EmptyEntriesFirst) {
  EXPECT_EQ(sortedCzech({"b", "", "a", ""}), (std::vector<String>{"", "", "a", "b"}));
  EXPECT_EQ(sortedCzech({}), std::vector<String>{});
}

TEST_F(SortedList, TheCLocaleIgnoresCaseToo) {
  SetCollationLocale(QLocale::c());
  std::vector<String> entries{"B", "a", "Němčina"_a, "angličtina"_a, "Angličtina - zvířata"_a};
  SortLikeSortedList(entries);
  EXPECT_EQ(entries, (std::vector<String>{"a", "angličtina"_a, "Angličtina - zvířata"_a, "B", "Němčina"_a}));
}
