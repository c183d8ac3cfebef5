/*
 * Checks the conversion of text to integers and floating-point numbers and back, by tables of
 * inputs with their exact results. Integer parsing takes the whole text or throws EConvertError
 * with that text in its message. Float conversions depend on a decimal separator that is set apart
 * from the call, so the tests that change it use a fixture holding a Run.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Run.h"

using namespace rtl;

namespace {
// The separator a test sets lasts as long as its run.
class WithSeparator : public ::testing::Test {
  // GoogleTest builds a new fixture object for each TEST_F, so no two tests share a Run.
  rtl::Run run_;
};

// A text that is accepted gives "no error", which then shows up in the comparison as a mismatch.
std::string convertError(const String& text) {
  try {
    StrToInt(text);
  } catch (const EConvertError& e) {
    return e.Message();
  }
  return "no error";
}
}  // namespace

TEST(StrToInt, AcceptsDecimalWithOptionalSign) {
  struct Row {
    const char* text;
    // The lowest int is written as -2147483647 - 1 because 2147483648 by itself does not fit an
    // int.
    int value;
  } rows[] = {{"0", 0},
              {"24", 24},
              {"+7", 7},
              {"-15", -15},
              {"007", 7},
              {"2147483647", 2147483647},
              {"-2147483648", -2147483647 - 1}};
  for (const Row& r : rows) EXPECT_EQ(StrToInt(r.text), r.value) << r.text;
}

TEST(StrToInt, RejectsEverythingElseWithTheTextInTheMessage) {
  for (const char* bad :
       {"", "5,5", "5.5", " 5", "5 ", "-", "1e3", "0x10", "2147483648", "-2147483649", "99999999999999999999"}) {
    EXPECT_EQ(convertError(bad), "'" + std::string(bad) + "' is not a valid integer value") << bad;
  }
}

TEST_F(WithSeparator, StrToFloatUsesTheDecimalSeparator) {
  SetDecimalSeparator(',');
  EXPECT_DOUBLE_EQ(StrToFloat("24"), 24.0);
  EXPECT_DOUBLE_EQ(StrToFloat("5,5"), 5.5);
  EXPECT_DOUBLE_EQ(StrToFloat("-1,5E3"), -1500.0);
  // The separator replaces the dot and does not join it: with a comma set, a dot is an error.
  EXPECT_THROW(StrToFloat("5.5"), EConvertError);
  EXPECT_THROW(StrToFloat(""), EConvertError);
  EXPECT_THROW(StrToFloat("abc"), EConvertError);
  SetDecimalSeparator('.');
  EXPECT_DOUBLE_EQ(StrToFloat("5.5"), 5.5);
}

// Numbers keep 15 significant digits: 7/3 is a 2 and fourteen 3s. Rounding comes before the choice
// of form, so 999999999999999.9, though below 1E15, prints as 1E15. At the small end 0.0001 is
// still written out and 0.000099 takes an exponent.
TEST_F(WithSeparator, GeneralFloatFormat) {
  struct Row {
    double value;
    const char* comma;
  } rows[] = {
      {0.0, "0"},
      {5.0, "5"},
      {5.5, "5,5"},
      {10.0, "10"},
      {7.0 / 3.0, "2,33333333333333"},
      {1.0 / 12500.0, "8E-5"},
      {0.0001, "0,0001"},
      {0.00012, "0,00012"},
      {0.000099, "9,9E-5"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1.5e15, "1,5E15"},
      {999999999999999.9, "1E15"},
      {-2.5, "-2,5"},
      {1.0 / 3.0, "0,333333333333333"},
      {2.0 / 3.0, "0,666666666666667"},
      {1e-10, "1E-10"},
      {1234.5678, "1234,5678"},
  };
  SetDecimalSeparator(',');
  for (const Row& r : rows) EXPECT_EQ(FloatToStr(r.value), r.comma) << r.value;
  SetDecimalSeparator('.');
  EXPECT_EQ(FloatToStr(5.5), "5.5");
  EXPECT_EQ(FloatToStr(1.5e15), "1.5E15");
}

TEST(IntToStr, Decimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-12), "-12");
  EXPECT_EQ(IntToStr(1000000), "1000000");
}
