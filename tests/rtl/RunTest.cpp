// A run of a program: what it keeps starts afresh with it, and ends with it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/Convert.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/Run.h"
#include "platform/rtl/SortedList.h"

namespace {

char OtherThanTheLocales() { return rtl::LocaleDecimalSeparator() == ',' ? '.' : ','; }

// Draws, sets another separator and the C collation: everything a run keeps, changed.
void ChangeEverything() {
  rtl::Random(10);
  rtl::Random(10);
  rtl::SetDecimalSeparator(OtherThanTheLocales());
  rtl::SetCollationLocale(QLocale::c());
}

}  // namespace

TEST(Run, ANewRunStartsAfreshWhateverTheLastOneDid) {
  {
    rtl::Run first;
    ChangeEverything();
    ASSERT_NE(rtl::RandSeed(), 0u);
  }
  rtl::Run second;
  EXPECT_EQ(rtl::RandSeed(), 0u);
  EXPECT_EQ(rtl::Random(10), 0u) << "the first draw of every run";
  EXPECT_EQ(rtl::DecimalSeparator(), rtl::LocaleDecimalSeparator());
  EXPECT_FALSE(rtl::Run::Current().collation.has_value()) << "the user's collation again";
}

TEST(Run, WhenARunEndsTheOneItInterruptedGoesOn) {
  rtl::Run outer;
  rtl::Random(10);
  const std::uint32_t outerSeed = rtl::RandSeed();
  {
    rtl::Run inner;
    EXPECT_EQ(rtl::RandSeed(), 0u);
    ChangeEverything();
  }
  EXPECT_EQ(&rtl::Run::Current(), &outer);
  EXPECT_EQ(rtl::RandSeed(), outerSeed);
  EXPECT_EQ(rtl::DecimalSeparator(), rtl::LocaleDecimalSeparator());
  EXPECT_FALSE(rtl::Run::Current().collation.has_value());
}

TEST(Run, ARunThatEndsBeforeTheOneAfterItLeavesThatOneCurrent) {
  // As when one application object replaces another: the new one is made first.
  auto first = std::make_unique<rtl::Run>();
  auto second = std::make_unique<rtl::Run>();
  rtl::Random(10);
  const std::uint32_t seed = rtl::RandSeed();
  first.reset();
  EXPECT_EQ(&rtl::Run::Current(), second.get());
  EXPECT_EQ(rtl::RandSeed(), seed);
  second.reset();
  rtl::Run third;
  EXPECT_EQ(&rtl::Run::Current(), &third);
}
