// The one clock of the trainer's memory of answers: what the time is and which calendar
// day it is for the learner. Every answer is stamped by it and every "due" is counted
// in its days, so a test sets it once and never waits for real time.
#pragma once

#include <cstdint>
#include <functional>

namespace trainer {

struct Moment {
  std::int64_t unixSeconds = 0;
  int utcOffsetSeconds = 0;  // of the learner's time zone at that moment
  // The learner's calendar day: days since 1 January 1970 in local time.
  std::int32_t Day() const;
};

// Now, in the learner's time zone; a test replaces it with SetClockForTests.
Moment Now();
// nullptr puts the real clock back.
void SetClockForTests(std::function<Moment()> clock);

// The calendar date of a day number, and back.
struct Date {
  int year, month, day;
};
Date DateOfDay(std::int32_t day);
std::int32_t DayOfDate(int year, int month, int day);

}  // namespace trainer
