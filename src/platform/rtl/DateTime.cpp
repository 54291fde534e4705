/*
 * Converts between TDateTime day counts and civil dates and times. DaysFromCivil and CivilFromDays
 * work in 400-year eras on a year that starts in March. Their offsets make 30 December 1899 day 0.
 * The Encode functions check ranges and build the value. The Decode functions round to the
 * millisecond and split it back into parts, and the formatting code reads those parts.
 */
#include "platform/rtl/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/rtl/Exception.h"

namespace rtl {
namespace {

// Days from 30 December 1899 to the civil date (proleptic Gregorian), and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts January and February as the last months of the previous year, so a leap day always
  // falls at the end of the year.
  y -= m <= 2;
  // Floor division for negative years, so a year before 0 still lands in the era below it.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Gives the day of a March-based year. Example: 1 March gives (0+2)/5+0 = 0, and 1 January (m+9
  // = 10) gives 1532/5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468 + 25569;
}

DateParts CivilFromDays(int64_t z) {
  z += 719468 - 25569;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // Months 1 and 2 belong to the next civil year, which undoes the shift made in DaysFromCivil.
  return DateParts{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Returns 0 for a bad month, so any day fails TryEncodeDate's check.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& value) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return false;
  value = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime v;
  if (!TryEncodeDate(year, month, day, v)) throw EConvertError(u"Invalid argument to date encode");
  return v;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& value) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
    return false;
  // Example: 12:00:00.000 is 43200000 ms / 86400000 = 0.5.
  value = (((hour * 60 + minute) * 60 + second) * 1000 + msec) / static_cast<double>(MSecsPerDay);
  return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  TDateTime v;
  if (!TryEncodeTime(hour, minute, second, msec, v)) throw EConvertError(u"Invalid argument to time encode");
  return v;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  TDateTime d = EncodeDate(year, month, day);
  TDateTime t = EncodeTime(hour, minute, second, msec);
  // Before day 0 the time moves the value further from zero. Example: day -1 at 06:00 gives -1.25,
  // not -0.75.
  return d >= 0 ? d + t : d - t;
}

void DecodeDateTime(TDateTime value, DateParts& date, TimeParts& time) {
  // 1 January 0001 to 31 December 9999, as the run-time's calendar.
  if (!std::isfinite(value) || value < -693593.0 || value >= 2958466.0)
    throw EConvertError(u"Invalid date-time value");
  const int64_t ms = static_cast<int64_t>(std::llround(value * static_cast<double>(MSecsPerDay)));
  // Example: -1.25 gives ms -108000000, days -1 and rest 21600000, which is 06:00. This matches
  // the sign rule in EncodeDateTime.
  int64_t days = ms / MSecsPerDay;  // toward zero, as the run-time's time stamp
  int64_t rest = (ms < 0 ? -ms : ms) % MSecsPerDay;
  date = CivilFromDays(days);
  time.Hour = static_cast<int>(rest / 3600000);
  time.Minute = static_cast<int>(rest / 60000 % 60);
  time.Second = static_cast<int>(rest / 1000 % 60);
  time.MSec = static_cast<int>(rest % 1000);
}

DateParts DecodeDate(TDateTime value) {
  DateParts d;
  TimeParts t;
  DecodeDateTime(value, d, t);
  return d;
}

TimeParts DecodeTime(TDateTime value) {
  DateParts d;
  TimeParts t;
  DecodeDateTime(value, d, t);
  return t;
}

int DayOfWeek(TDateTime value) {
  int64_t days = static_cast<int64_t>(std::floor(value));
  // Day 0 (30 December 1899) was a Saturday.
  int64_t r = ((days % 7) + 7 + 6) % 7;  // 0 = Sunday
  return static_cast<int>(r) + 1;
}

TDateTime SystemNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
  // Seconds and milliseconds both come from the same count, so the date, the time and the
  // milliseconds agree.
  std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &secs);
#else
  localtime_r(&secs, &local);
#endif
  // A leap second (tm_sec 60) is clamped to 59, because TryEncodeTime rejects anything above 59.
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(ms % 1000));
}

}  // namespace rtl
