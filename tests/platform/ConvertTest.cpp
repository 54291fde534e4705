/*
 * Tests text-to-date, time, date-time and currency conversion against a given TFormatSettings,
 * plus case mapping and comparison of letters beyond ASCII. Settings builds settings from a date
 * separator and short date format, with ':' for times and '.' for decimals. Each table case runs
 * the Try form and, on success, compares the value, while the throwing forms are checked for
 * EConvertError. Currency values are compared by their raw four-decimal integer.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Convert.h"
#include "platform/rtl/Exception.h"

namespace {

using rtl::EncodeDate;
using rtl::EncodeDateTime;
using rtl::EncodeTime;
using rtl::TDateTime;
using rtl::TFormatSettings;

// Only the fields the conversions under test read are set; the rest keep their defaults.
TFormatSettings Settings(char16_t dateSeparator, const char16_t* shortDate) {
  TFormatSettings fs;
  fs.DateSeparator = dateSeparator;
  fs.ShortDateFormat = shortDate;
  fs.TimeSeparator = u':';
  fs.DecimalSeparator = u'.';
  return fs;
}

// Read at run time so the tests for years left out and for two-digit years follow the real clock.
int CurrentYear() {
  return rtl::DecodeDate(rtl::SystemNow()).Year;
}

// The field order comes from the short date format. Spaces around the parts are allowed, but a
// different separator, trailing text, a single part, an empty text or an impossible day all fail.
// The quoted "d" in the last format is literal text and does not count toward the field order.
TEST(StrToDate, OrderOfTheShortDateFormat) {
  struct Case {
    const char16_t* format;
    char16_t separator;
    const char16_t* text;
    int y, m, d;  // y == 0: not a date
  } cases[] = {
      {u"dd-mm-yyyy", u'-', u"07-03-2014", 2014, 3, 7},
      {u"dd-mm-yyyy", u'-', u" 7 - 3 - 2014 ", 2014, 3, 7},
      {u"m/d/yyyy", u'/', u"3/7/2014", 2014, 3, 7},
      {u"yyyy.mm.dd", u'.', u"2014.03.07", 2014, 3, 7},
      {u"dd-mm-yyyy", u'-', u"31-02-2014", 0, 0, 0},
      {u"dd-mm-yyyy", u'-', u"07/03/2014", 0, 0, 0},
      {u"dd-mm-yyyy", u'-', u"07-03-2014x", 0, 0, 0},
      {u"dd-mm-yyyy", u'-', u"07", 0, 0, 0},
      {u"dd-mm-yyyy", u'-', u"", 0, 0, 0},
      {u"\"d\"mm-dd-yyyy", u'-', u"03-07-2014", 2014, 3, 7},
  };
  for (const auto& c : cases) {
    TDateTime v = -1;
    const bool ok = rtl::TryStrToDate(c.text, v, Settings(c.separator, c.format));
    EXPECT_EQ(ok, c.y != 0) << rtl::ToUtf8(c.text);
    if (ok && c.y) {
      EXPECT_EQ(v, EncodeDate(c.y, c.m, c.d)) << rtl::ToUtf8(c.text);
    }
  }
  EXPECT_THROW(rtl::StrToDate(u"x", Settings(u'-', u"dd-mm-yyyy")), rtl::EConvertError);
}

TEST(StrToDate, DayAndMonthAloneAndTwoDigitYears) {
  TFormatSettings fs = Settings(u'-', u"dd-mm-yyyy");
  // Day and month alone take the current year.
  EXPECT_EQ(rtl::StrToDate(u"07-03", fs), EncodeDate(CurrentYear(), 3, 7));
  // Within 50 years before the current one, the rest after it.
  const int y = CurrentYear();
  // For example in 2026 the two digits 77 read as 1977 and 75 as 2075.
  const int before = (y - 49) % 100, after = (y + 49) % 100;
  EXPECT_EQ(rtl::DecodeDate(rtl::StrToDate(u"01-01-" + rtl::IntToStr(before), fs)).Year, y - 49);
  EXPECT_EQ(rtl::DecodeDate(rtl::StrToDate(u"01-01-" + rtl::IntToStr(after), fs)).Year, y + 49);
  EXPECT_EQ(rtl::DecodeDate(rtl::StrToDate(u"01-01-0014", fs)).Year, 14)
      << "four digits are taken as written";
}

// An hour alone is enough, minutes may be one digit, and milliseconds follow the decimal
// separator. AM/PM may come before or after the time, 12 am is hour 0, and 13 with PM fails. A
// trailing separator, digits without a separator and trailing text also fail.
TEST(StrToTime, PartsAndAmPm) {
  TFormatSettings fs = Settings(u'-', u"dd-mm-yyyy");
  struct Case {
    const char16_t* text;
    int h, m, s, ms;  // h < 0: not a time
  } cases[] = {
      {u"9", 9, 0, 0, 0},         {u"09:30", 9, 30, 0, 0},
      {u"14:5", 14, 5, 0, 0},     {u"23:59:58.250", 23, 59, 58, 250},
      {u"9:30 PM", 21, 30, 0, 0}, {u"12:15 am", 0, 15, 0, 0},
      {u"PM 1:00", 13, 0, 0, 0},  {u"13:00 PM", -1, 0, 0, 0},
      {u"24:00", -1, 0, 0, 0},    {u"9:60", -1, 0, 0, 0},
      {u"9:", -1, 0, 0, 0},       {u"930", -1, 0, 0, 0},
      {u"", -1, 0, 0, 0},         {u"9:30x", -1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TDateTime v = -1;
    const bool ok = rtl::TryStrToTime(c.text, v, fs);
    EXPECT_EQ(ok, c.h >= 0) << rtl::ToUtf8(c.text);
    if (ok && c.h >= 0) {
      EXPECT_EQ(v, EncodeTime(c.h, c.m, c.s, c.ms)) << rtl::ToUtf8(c.text);
    }
  }
}

TEST(StrToDateTime, DateWithOptionalTimeOrTimeAlone) {
  TFormatSettings fs = Settings(u'-', u"dd-mm-yyyy");
  EXPECT_EQ(rtl::StrToDateTime(u"07-03-2014 09:30", fs), EncodeDateTime(2014, 3, 7, 9, 30, 0, 0));
  EXPECT_EQ(rtl::StrToDateTime(u"07-03-2014", fs), EncodeDate(2014, 3, 7));
  EXPECT_EQ(rtl::StrToDateTime(u"09:30", fs), EncodeTime(9, 30, 0, 0));
  // The time part must itself be valid; a broken time does not leave the date alone.
  EXPECT_THROW(rtl::StrToDateTime(u"07-03-2014 9:", fs), rtl::EConvertError);
  EXPECT_THROW(rtl::StrToDateTime(u"07-03-2014 09:30 x", fs), rtl::EConvertError);
}

// Reads month names, a leading weekday, ISO forms with or without T, and dots or slashes as
// separators. It also reads two-digit years and a time after the date. An unknown month name, an
// impossible date, a bare number, an empty text and a broken time all fail.
TEST(LenientStrToDateTime, LooselyWrittenDates) {
  TFormatSettings fs = Settings(u'-', u"dd-mm-yyyy");
  struct Case {
    const char16_t* text;
    TDateTime value;  // -1: not read
  } cases[] = {
      {u"7 March 2014", EncodeDate(2014, 3, 7)},
      {u"March 7, 2014", EncodeDate(2014, 3, 7)},
      {u"Friday, 7 Mar 2014", EncodeDate(2014, 3, 7)},
      {u"2014-03-07", EncodeDate(2014, 3, 7)},
      {u"2014/3/7 14:05", EncodeDateTime(2014, 3, 7, 14, 5, 0, 0)},
      {u"2014-03-07T14:05:09", EncodeDateTime(2014, 3, 7, 14, 5, 9, 0)},
      {u"07.03.2014", EncodeDate(2014, 3, 7)},
      {u"3/25/2014", EncodeDate(2014, 3, 25)},  // a month above 12 swaps with the day
      {u"7 Mar 14 9 PM", EncodeDateTime(2014, 3, 7, 21, 0, 0, 0)},
      {u"9:30", EncodeTime(9, 30, 0, 0)},
      {u"7 Smarch 2014", -1},
      {u"31 February 2014", -1},
      {u"7", -1},
      {u"", -1},
      {u"7:", -1},
  };
  for (const auto& c : cases) {
    TDateTime v = -1;
    const bool ok = rtl::TryLenientStrToDateTime(c.text, v, fs);
    EXPECT_EQ(ok, c.value != -1) << rtl::ToUtf8(c.text);
    if (ok) {
      EXPECT_EQ(v, c.value) << rtl::ToUtf8(c.text);
    }
  }
}

TEST(StrToCurr, ExactDecimalsRoundedHalfToEven) {
  TFormatSettings fs = Settings(u'-', u"dd-mm-yyyy");
  TFormatSettings comma = fs;
  comma.DecimalSeparator = u',';
  struct Case {
    const char16_t* text;
    bool comma;
    int64_t raw;  // INT64_MIN: not a value
  } cases[] = {
      {u"1234.50", false, 12345000},
      {u" -12.5 ", false, -125000},
      {u"+7", false, 70000},
      {u"1234,50", true, 12345000},
      {u"1234,50", false, INT64_MIN},
      {u"1,234.50", false, INT64_MIN},  // no thousands separators
      {u"0.00005", false, 0},           // a half to the even 0
      {u"0.00015", false, 2},
      {u"0.000151", false, 2},
      {u"1.5E3", false, 15000000},
      {u"25e-4", false, 25},
      {u".5", false, 5000},
      {u".", false, INT64_MIN},
      {u"", false, INT64_MIN},
      {u"922337203685477.5807", false, INT64_MAX},
      {u"-922337203685477.5808", false, INT64_MIN + 0},
      {u"922337203685477.5808", false, INT64_MIN},
      {u"1e400", false, INT64_MIN},
      {u"1.2.3", false, INT64_MIN},
  };
  for (const auto& c : cases) {
    rtl::Currency v;
    const bool ok = rtl::TryStrToCurr(c.text, v, c.comma ? comma : fs);
    // INT64_MIN marks a failing case in the table, so the one text whose value really is INT64_MIN
    // has to be named here as a success.
    const bool expected = c.raw != INT64_MIN || String(c.text) == u"-922337203685477.5808";
    EXPECT_EQ(ok, expected) << rtl::ToUtf8(c.text);
    if (ok) {
      EXPECT_EQ(v.Raw(), c.raw) << rtl::ToUtf8(c.text);
    }
  }
  EXPECT_THROW(rtl::StrToCurr(u"abc", fs), rtl::EConvertError);
}

// Mapping covers Latin, Czech, Greek and Cyrillic letters. The Text compares ignore case. The Str
// compares order by letter first and put lower case before upper only as a tie-break, so "a" < "A"
// but "Ab" < "ac".
TEST(AnsiCase, LettersBeyondAscii) {
  EXPECT_EQ(rtl::AnsiUpperCase(u"søren ærø åse"), u"SØREN ÆRØ ÅSE");
  EXPECT_EQ(rtl::AnsiLowerCase(u"SØREN ÆRØ ÅSE"), u"søren ærø åse");
  EXPECT_EQ(rtl::AnsiUpperCase(u"žluťoučký ÿ"), u"ŽLUŤOUČKÝ Ÿ");
  EXPECT_EQ(rtl::AnsiLowerCase(u"ΑΒΓ ДЖЯ"), u"αβγ джя");
  EXPECT_EQ(rtl::AnsiCompareText(u"Ærø", u"æRØ"), 0);
  EXPECT_TRUE(rtl::AnsiSameText(u"Ærø", u"ærø"));
  EXPECT_FALSE(rtl::AnsiSameStr(u"Ærø", u"ærø"));
  EXPECT_LT(rtl::AnsiCompareText(u"apple", u"Banana"), 0) << "case does not order the letters";
  EXPECT_LT(rtl::AnsiCompareStr(u"a", u"A"), 0) << "lower case first";
  EXPECT_LT(rtl::AnsiCompareStr(u"Ab", u"ac"), 0);
  EXPECT_GT(rtl::AnsiCompareStr(u"abc", u"ab"), 0);
}

}  // namespace
