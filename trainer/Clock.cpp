/*
 * Supplies the current moment and converts between seconds, local day numbers and calendar dates
 * by integer arithmetic. Now() asks the test clock first and the system otherwise, and Day() turns
 * its result into the day number that DateOfDay and DayOfDate work with.
 */
#include "trainer/Clock.h"

#include <ctime>

namespace trainer {

namespace {

std::function<Moment()>& TestClock() {
  static std::function<Moment()> clock;
  return clock;
}

// Rounds down where plain division rounds towards zero, so a moment before 1970 gets the right
// day: -1 second gives day -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::int32_t Moment::Day() const { return static_cast<std::int32_t>(FloorDiv(unixSeconds + utcOffsetSeconds, 86400)); }

Moment Now() {
  if (TestClock()) return TestClock()();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {static_cast<std::int64_t>(now), static_cast<int>(local.tm_gmtoff)};
}

void SetClockForTests(std::function<Moment()> clock) { TestClock() = std::move(clock); }

// Days from the civil date and back, for the proleptic Gregorian calendar: the year is
// counted from March, so that the leap day falls at the end of it.
std::int32_t DayOfDate(int year, int month, int day) {
  year -= month <= 2;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(year - era * 400);
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the number of days from 1 March of year 0 to 1 January 1970. For 1970-01-01 the year
  // becomes 1969, era 4, yoe 369, doy 306 and doe 135080, and 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int>(doe) - 719468;
}

Date DateOfDay(std::int32_t z) {
  z += 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int y = static_cast<int>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {y + (m <= 2), m, d};
}

}  // namespace trainer
