// Number conversions of the run-time library: integers and floating-point numbers to
// and from text, with the user's decimal separator.
#pragma once

#include <cstdint>

#include "platform/rtl/Strings.h"

namespace rtl {

String IntToStr(long long value);
// Decimal digits with an optional sign, within 32 bits; anything else throws
// EConvertError "'%s' is not a valid integer value".
int StrToInt(const String& text);
// Digits with an optional sign, decimal separator and exponent; throws
// EConvertError "'%s' is not a valid floating point value".
double StrToFloat(const String& text);
// The general floating format: 15 significant digits, no trailing zeros; exponent form
// ("8E-5", "1,5E15") for values of 10^15 or more and non-zero values below 0.0001.
String FloatToStr(double value);

// The decimal separator of the run (rtl::Run), read from the user's locale when the run
// starts (LC_NUMERIC, then LC_ALL, then LANG); "." when it can't be read.
char DecimalSeparator();
void SetDecimalSeparator(char separator);
void ReadDecimalSeparatorFromLocale();
// The separator of the user's locale now.
char LocaleDecimalSeparator();

// A calendar date in the user's locale's short form ("14.01.27" in Czech, "1/14/27" in
// American English).
String DateToStr(int year, int month, int day);

}  // namespace rtl
