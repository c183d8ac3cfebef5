/*
 * Converts integers and floating-point numbers to and from text, and dates to text. StrToFloat and
 * FloatToStr both take the decimal separator from the current Run, so text written under one
 * separator may be refused after it changes. The integer functions don't use it, and DateToStr
 * asks the system locale directly. Text that can't be read as a number leaves as EConvertError,
 * quoting the text as it was given.
 */
#include "platform/rtl/Convert.h"

#include <QDate>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Run.h"

namespace rtl {

char LocaleDecimalSeparator() {
  // A separator beyond ASCII (the Arabic one, say) can't be a byte of the text: "."
  const QString point = QLocale::system().decimalPoint();
  if (point.size() != 1 || point.at(0).unicode() >= 0x80) return '.';
  return static_cast<char>(point.at(0).unicode());
}

char DecimalSeparator() { return Run::Current().decimalSeparator; }
void SetDecimalSeparator(char separator) { Run::Current().decimalSeparator = separator; }
void ReadDecimalSeparatorFromLocale() { Run::Current().decimalSeparator = LocaleDecimalSeparator(); }

String IntToStr(long long value) { return std::to_string(value); }

int StrToInt(const String& text) {
  const char* b = text.data();
  const char* e = b + text.size();
  const char* p = b;
  bool negative = false;
  if (p != e && (*p == '+' || *p == '-')) negative = *p++ == '-';
  long long value = 0;
  const char* digits = p;
  for (; p != e && *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // One past the int maximum is let through, since "-2147483648" needs it before the sign is
    // applied. Stopping at anything larger keeps long input from overflowing and leaves p short of
    // e, which the next check refuses.
    if (value > 2147483648LL) break;
  }
  if (p != e || p == digits) throw EConvertError("'" + text + "' is not a valid integer value");
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
    throw EConvertError("'" + text + "' is not a valid integer value");
  return static_cast<int>(value);
}

double StrToFloat(const String& text) {
  String s = text;
  const char sep = DecimalSeparator();
  bool ok = !s.empty();
  for (char& c : s) {
    if (c == sep)
      c = '.';
    else if (c == '.' && sep != '.')
      ok = false;
    else if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E'))
      ok = false;
  }
  double value = 0;
  if (ok) {
    const char* b = s.data();
    const char* e = b + s.size();
    // std::from_chars takes a leading minus but no plus.
    if (*b == '+') ++b;
    auto [end, ec] = std::from_chars(b, e, value);
    ok = ec == std::errc() && end == e;
  }
  if (!ok) throw EConvertError("'" + text + "' is not a valid floating point value");
  return value;
}

String FloatToStr(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Negative zero compares equal too, so "-0" is never written.
  if (value == 0) return "0";
  char buf[64];
  // d.dddddddddddddde[+-]x: the 15 significant digits and the exponent after rounding.
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  String digits;
  digits.push_back(buf[0]);
  digits.append(buf + 2, 14);
  // Index 17 is the exponent's sign, after the digit, the point, 14 decimals and the "e".
  int exponent = std::atoi(buf + 17);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  const char sep = DecimalSeparator();
  String out = value < 0 ? "-" : "";
  if (exponent >= 15 || exponent < -4) {
    out.push_back(digits[0]);
    if (digits.size() > 1) {
      out.push_back(sep);
      out.append(digits, 1);
    }
    out += 'E';
    if (exponent < 0) out += '-';
    out += std::to_string(std::abs(exponent));
  } else if (exponent >= 0) {
    // 1500 has digits "15" and exponent 3, so whole is 4 and two zeros are added; 12.5 has "125"
    // and whole 2, so the separator goes after "12".
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out += digits;
      out.append(whole - digits.size(), '0');
    } else {
      out.append(digits, 0, whole);
      out.push_back(sep);
      out.append(digits, whole);
    }
  } else {
    out += '0';
    out.push_back(sep);
    // 0.00025 has exponent -4: three zeros, then "25".
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
  }
  return out;
}

// An impossible date, such as 30 February, gives an empty string, not an exception.
String DateToStr(int year, int month, int day) {
  return QLocale::system().toString(QDate(year, month, day), QLocale::ShortFormat).toStdString();
}

}  // namespace rtl
