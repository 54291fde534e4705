// TDateTime: days since 30 December 1899, the time of day as the fraction.
#pragma once

#include <cstdint>

namespace rtl {

using TDateTime = double;

constexpr int64_t MSecsPerDay = 86400000;

struct DateParts {
  int Year = 0, Month = 0, Day = 0;
};
struct TimeParts {
  int Hour = 0, Minute = 0, Second = 0, MSec = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool TryEncodeDate(int year, int month, int day, TDateTime& value);
TDateTime EncodeDate(int year, int month, int day);  // raises EConvertError
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& value);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);

// The value is first rounded to the millisecond, as the run-time's time stamps do. A value
// outside years 1 to 9999 (or not a number) raises EConvertError.
void DecodeDateTime(TDateTime value, DateParts& date, TimeParts& time);
DateParts DecodeDate(TDateTime value);
TimeParts DecodeTime(TDateTime value);
int DayOfWeek(TDateTime value);  // 1 = Sunday .. 7 = Saturday

// The local date and time from one reading of the system clock.
TDateTime SystemNow();

}  // namespace rtl
