// The word field's choice between wrapping long lines and scrolling sideways, from the
// number of lines, the widest line, the room in the field and whether it wraps now.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/vcl/detail/WrapOrScroll.h"

namespace {

using vcl::kMostLinesWrapped;
using vcl::TextFit;

struct FitRow {
  const char* name;
  long lines;
  double widest;
  double width;
  bool wrapping;
  TextFit fit;
};

// gtest finds this by argument-dependent lookup, so it must stay in FitRow's namespace; failures
// then print the row's name instead of its bytes.
void PrintTo(const FitRow& row, std::ostream* os) { *os << row.name; }

constexpr TextFit kPlain{false, false}, kWrap{true, false}, kSideways{false, true};

// The width test is strict: 100 in 100 stays plain, 100.5 wraps. Once wrapping is on, width no
// longer ends it, so 50 in 100 still wraps. Only a line count above kMostLinesWrapped does, and
// then the width decides again: 300 in 100 scrolls sideways, 50 in 100 is plain.
const FitRow kRows[] = {
    {"EmptyField", 1, 0, 100, false, kPlain},
    {"LinesNotMeasuredYet", 10, 0, 100, false, kPlain},
    {"NarrowerThanTheField", 10, 99, 100, false, kPlain},
    {"AsWideAsTheField", 10, 100, 100, false, kPlain},
    {"WiderThanTheField", 10, 100.5, 100, false, kWrap},
    {"WiderAtTheMostLinesThatWrap", kMostLinesWrapped, 300, 100, false, kWrap},
    {"WiderOneLineBeyondThem", kMostLinesWrapped + 1, 300, 100, false, kSideways},
    {"HalfAMillionNarrowLines", 500000, 50, 100, false, kPlain},
    {"WrappingStaysOnOnceTheWideLineIsGone", 10, 50, 100, true, kWrap},
    {"WrappingStaysOnWhenTheFieldGrows", 10, 150, 400, true, kWrap},
    {"WrappingEndsWhenTheTextGrowsTooLong", kMostLinesWrapped + 1, 300, 100, true, kSideways},
    {"TooLongAndNarrowStopsWrappingWithoutScrolling", kMostLinesWrapped + 1, 50, 100, true, kPlain},
    {"AFieldWithNoRoomAtAll", 1, 1, 0, false, kWrap},
};

class FitText : public ::testing::TestWithParam<FitRow> {};

TEST_P(FitText, WrapsOrScrollsSideways) {
  const FitRow& r = GetParam();
  const TextFit fit = vcl::FitText(r.lines, r.widest, r.width, r.wrapping);
  EXPECT_EQ(fit.wrap, r.fit.wrap);
  EXPECT_EQ(fit.sideways, r.fit.sideways);
  EXPECT_FALSE(fit.wrap && fit.sideways) << "a wrapped text has no line to scroll to";
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, FitText, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<FitRow>& info) { return std::string(info.param.name); });

}  // namespace
