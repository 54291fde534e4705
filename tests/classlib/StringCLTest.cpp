/*
 * Tests the TString text helpers. They cover formatting full names by a letter pattern, completing
 * partial dates, times and years against a reference date or the clock, and reading amounts
 * written with either decimal convention. They also cover splitting a currency code off an amount,
 * padding numbers, formatting prices, and small character and key helpers. Most results depend on
 * the format settings in scope, which each test sets through a scope object. Some also depend on
 * the environment clock, which the tests stop at a fixed moment.
 */
#include <gtest/gtest.h>

#include "classlib/StringCL.h"
#include "platform/os/Env.h"
#include "platform/rtl/FormatSettings.h"

using rtl::Currency;
using rtl::TFormatSettings;

namespace {

// Day-first dates with "-", ":" between hours and minutes, "." decimals and "," thousands.
TFormatSettings DayFirst() {
  // Every separator is set explicitly, so the expected strings do not depend on the machine's
  // locale.
  TFormatSettings fs;
  fs.DateSeparator = u'-';
  fs.ShortDateFormat = u"dd-mm-yyyy";
  fs.TimeSeparator = u':';
  fs.DecimalSeparator = u'.';
  fs.ThousandSeparator = u',';
  return fs;
}

TFormatSettings Danish() {
  // Only the decimal and thousand separators are swapped; the date and time settings stay those of
  // DayFirst.
  TFormatSettings fs = DayFirst();
  fs.DecimalSeparator = u',';
  fs.ThousandSeparator = u'.';
  return fs;
}

// The clock stands at 15 March 2014, 10:00.
class StoppedClock : public os::ForwardingEnv {
 public:
  rtl::TDateTime Now() override { return rtl::EncodeDateTime(2014, 3, 15, 10, 0, 0, 0); }
};

// Raw currency values are in 1/10000 units, so 12345000 is 1234.50.
Currency Amount(int64_t raw) {
  return Currency::FromRaw(raw);
}

TEST(FormatFullName, LetterOrdersLiteralsAndEmptyParts) {
  struct Case {
    const char16_t *format, *first, *last, *middle, *result;
  } cases[] = {
      {u"L, F", u"Anna", u"Berg", u"", u"Berg, Anna"},
      {u"L, F", u"", u"Berg", u"", u"Berg"},
      {u"L, F", u"Anna", u"", u"", u", Anna"},  // the text before a name goes with that name
      {u"L, F", u"", u"", u"", u""},
      {u"l, f", u"Anna", u"Berg", u"", u"Berg, Anna"},  // read in upper case
      {u"F-L-M", u"Anna", u"Berg", u"Maria", u"Anna-Berg-Maria"},
      {u"F-M-L", u"Anna", u"Berg", u"Maria", u"Anna-Maria-Berg"},
      {u"L-F-M", u"Anna", u"Berg", u"Maria", u"Berg-Anna-Maria"},
      {u"L-M-F", u"Anna", u"Berg", u"Maria", u"Berg-Maria-Anna"},
      {u"M-F-L", u"Anna", u"Berg", u"Maria", u"Maria-Anna-Berg"},
      {u"M-L-F", u"Anna", u"Berg", u"Maria", u"Maria-Berg-Anna"},
      {u"FML", u"Anna", u"Berg", u"Maria", u"AnnaMariaBerg"},
      {u"F M L", u"Anna", u"Berg", u"", u"Anna Berg"},  // the blank before M goes with M
      {u"F M L", u"", u"Berg", u"Maria", u"Maria Berg"},
      {u"<F> (L)", u"Anna", u"Berg", u"", u"<Anna> (Berg)"},
      {u"<F> (L)", u"", u"Berg", u"", u"<> (Berg)"},  // prefix and suffix always
      {u"L", u"Anna", u"Berg", u"Maria", u"Berg"},
      {u"Mr. L", u"Anna", u"Berg", u"", u"R. Berg"},                   // the M of "Mr." is a name letter
      {u"F L M F", u"Anna", u"Berg", u"Maria", u"Anna Berg Maria F"},  // at most three letters
      {u"F L F", u"Anna", u"Berg", u"", u"Anna BergAnna L F"},    // a repeated letter keeps its first place
      {u"  L, F  ", u" Anna ", u" Berg ", u"", u"Berg ,  Anna"},  // only the ends are trimmed
      // Without a format or without name letters: first [middle] last.
      {u"", u"Anna", u"Berg", u"Maria", u"Anna Maria Berg"},
      {u"", u"Anna", u"Berg", u"", u"Anna Berg"},
      {u"", u"", u"Berg", u"Maria", u"Berg"},
      {u"", u"Anna", u"", u"Maria", u"Anna"},
      {u"", u"", u"", u"", u""},
      {u"xyz", u"Anna", u"Berg", u"", u"Anna Berg"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TString::FormatFullName(c.format, c.first, c.last, c.middle), String(c.result))
        << rtl::ToUtf8(c.format) << " / " << rtl::ToUtf8(c.first) << " / " << rtl::ToUtf8(c.last) << " / "
        << rtl::ToUtf8(c.middle);
}

TEST(QualifyDate, CompletesPartialDates) {
  rtl::FormatSettingsScope scope(DayFirst());
  const rtl::TDateTime march15 = rtl::EncodeDate(2014, 3, 15);
  struct Case {
    const char16_t *input, *result;
  } cases[] = {
      {u"7", u"2014-03-07"},
      {u" 07 ", u"2014-03-07"},
      {u"32", u""},
      {u"0", u""},
      {u"x", u""},
      {u"0703", u"2014-03-07"},
      {u"3112", u"2014-12-31"},
      {u"311214", u"2014-12-31"},
      {u"301314", u""},
      {u"20141231", u"2014-12-31"},
      {u"31122014", u"2014-12-31"},
      {u"31.12.2014", u"2014-12-31"},
      {u"2014/12/31", u"2014-12-31"},
      {u"15-03-2014", u"2014-03-15"},
      {u"12345", u""},
      {u"", u""},
      {u"99999999", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TString::QualifyDate(march15, c.input, u"yyyy-mm-dd"), String(c.result))
        << rtl::ToUtf8(c.input);
  // An empty output format falls back to the short date format in scope, here "dd-mm-yyyy".
  EXPECT_EQ(TString::QualifyDate(march15, u"7", u""), u"07-03-2014") << "the short date format by default";
  const rtl::TDateTime february = rtl::EncodeDate(2014, 2, 10);
  // The reference month supplies February, and February 31 does not exist, so the result is empty.
  EXPECT_EQ(TString::QualifyDate(february, u"31", u"yyyy-mm-dd"), u"");
  EXPECT_EQ(TString::QualifyDate(february, u"28", u"yyyy-mm-dd"), u"2014-02-28");
}

TEST(QualifyDate, EightCharactersWithTwoDigitYearInAMonthFirstLocale) {
  TFormatSettings fs = DayFirst();
  fs.DateSeparator = u'/';
  fs.ShortDateFormat = u"mm/dd/yyyy";
  rtl::FormatSettingsScope scope(fs);
  // Not a month-first date (month 31); read with day, month and two-digit year.
  EXPECT_EQ(TString::QualifyDate(rtl::EncodeDate(2014, 3, 15), u"31/12/14", u"yyyy-mm-dd"), u"2014-12-31");
  // The short date format is changed only during the attempt and restored afterwards.
  EXPECT_EQ(rtl::FormatSettings().ShortDateFormat, u"mm/dd/yyyy") << "the attempt's format is not kept";
}

TEST(QualifyTime, CompletesPartialTimes) {
  rtl::FormatSettingsScope scope(DayFirst());
  struct Case {
    const char16_t *input, *result;
  } cases[] = {
      {u"9", u"09:00"},     {u" 7 ", u"07:00"},    {u"23", u"23:00"},       {u"24", u""},
      {u"930", u"09:30"},   {u"9:3", u""},         {u"14.5", u"14:05"},     {u"0930", u"09:30"},
      {u"0005", u"00:05"},  {u"0023", u"00:23"},   {u"2400", u""},          {u"12:30", u"12:30"},
      {u"12,30", u"12:30"}, {u"123015", u"12:30"}, {u"12:30:15", u"12:30"}, {u"1234567", u""},
      {u"", u""},           {u"12:60", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TString::QualifyTime(c.input), String(c.result)) << rtl::ToUtf8(c.input);
}

TEST(QualifyTime, UsesTheLocaleTimeSeparator) {
  TFormatSettings fs = DayFirst();
  fs.TimeSeparator = u'.';
  rtl::FormatSettingsScope scope(fs);
  // The output uses the locale separator '.', while ':' in the input is still accepted.
  EXPECT_EQ(TString::QualifyTime(u"9:30"), u"09.30");
  EXPECT_EQ(TString::QualifyTime(u"930"), u"09.30");
  EXPECT_EQ(rtl::FormatSettings().ShortTimeFormat, fs.ShortTimeFormat);
}

TEST(QualifyYear, CenturyRules) {
  struct Case {
    const char16_t *input, *result;
  } cases[] = {{u"50", u"2050"}, {u"51", u"1951"}, {u"1", u"2001"},    {u"99", u"1999"}, {u"0", u""},
               {u"100", u""},    {u"999", u""},    {u"2014", u"2014"}, {u"-5", u""},     {u"ab", u""}};
  for (const auto& c : cases)
    EXPECT_EQ(TString::QualifyYear(c.input), String(c.result)) << rtl::ToUtf8(c.input);
}

TEST(QualifyDateTime, DateAndTimeAroundTheFirstBlank) {
  rtl::FormatSettingsScope scope(DayFirst());
  StoppedClock clock;
  os::EnvScope env(clock);
  // The text splits at its first blank. Date "7" gets the clock's month and year, and time "930"
  // becomes 09:30.
  EXPECT_EQ(TString::QualifyDateTime(u"7 930"), u"07-03-2014 09:30");
  EXPECT_EQ(TString::QualifyDateTime(u"7"), u"07-03-2014");
  // A leading blank leaves an empty date part, so only the time is returned.
  EXPECT_EQ(TString::QualifyDateTime(u" 930"), u"09:30");
  EXPECT_EQ(TString::QualifyDateTime(u"abc"), u"");
}

TEST(ToDateTime, CompletedOrLenientlyRead) {
  rtl::FormatSettingsScope scope(DayFirst());
  StoppedClock clock;
  os::EnvScope env(clock);
  // Empty or unreadable text gives 0.
  EXPECT_EQ(TString::ToDateTime(u""), 0);
  EXPECT_EQ(TString::ToDateTime(u"abc"), 0);
  EXPECT_EQ(TString::ToDateTime(u"7"), rtl::EncodeDate(2014, 3, 7));
  EXPECT_EQ(TString::ToDateTime(u"311214 2359"), rtl::EncodeDateTime(2014, 12, 31, 23, 59, 0, 0));
  // A part that does not complete is not dropped: the text is read leniently instead.
  EXPECT_EQ(TString::ToDateTime(u"7 March 2014"), rtl::EncodeDate(2014, 3, 7));
  EXPECT_EQ(TString::ToDateTime(u"March 7, 2013 9:30 PM"), rtl::EncodeDateTime(2013, 3, 7, 21, 30, 0, 0));
}

TEST(ToTime, CompletedTimeOrMinusOne) {
  rtl::FormatSettingsScope scope(DayFirst());
  // -1 marks text that gives no time, so a result of 0, midnight, stays distinguishable.
  EXPECT_EQ(TString::ToTime(u""), -1.0);
  EXPECT_EQ(TString::ToTime(u"24"), -1.0);
  EXPECT_EQ(TString::ToTime(u"930"), rtl::EncodeTime(9, 30, 0, 0));
  EXPECT_EQ(TString::ToTime(u"12:30:15"), rtl::EncodeTime(12, 30, 0, 0)) << "hours and minutes only";
}

TEST(ToCurrDef, AmountsWithSeparatorsOfEitherConvention) {
  struct Case {
    const char16_t* input;
    int64_t dot, comma;  // the result in a "." and in a "," locale (raw 1/10000)
  } cases[] = {
      {u"1.234,50", 12345000, 12345000},  // the last of both separators is the decimal one
      {u"1,234.50", 12345000, 12345000},
      {u"1,234", 12340000, 12340},  // a separator before three digits groups them
      {u"1.234", 12340, 12340000},  // the locale's own separator is its decimal one
      {u"12,50", 125000, 125000},   // the other separator once, not before three digits
      {u"1.5", 15000, 15000},
      {u" 100 kr ", 1000000, 1000000},
      {u"-12.5", -125000, -125000},
      {u"12.34567", 123457, 123457},
      {u"1.234.567", -1, 12345670000},  // -1: the default
      {u"abc", -1, -1},
      {u"", -1, -1},
      {u"   ", -1, -1},
      {u"5-", -1, -1},
  };
  // -1 raw is returned for text that yields no amount.
  const Currency def = Amount(-1);
  {
    rtl::FormatSettingsScope scope(DayFirst());
    for (const auto& c : cases)
      EXPECT_EQ(TString::ToCurrDef(c.input, def).Raw(), c.dot) << rtl::ToUtf8(c.input);
  }
  {
    rtl::FormatSettingsScope scope(Danish());
    for (const auto& c : cases)
      EXPECT_EQ(TString::ToCurrDef(c.input, def).Raw(), c.comma) << rtl::ToUtf8(c.input);
  }
  rtl::FormatSettingsScope scope(DayFirst());
  // ToCurr returns 0 where ToCurrDef would return its default.
  EXPECT_EQ(TString::ToCurr(u"abc").Raw(), 0);
}

TEST(ExtractCurrencyNumberAndCurrencyCode, SplitsAmountAndCode) {
  rtl::FormatSettingsScope scope(DayFirst());
  Currency value = Amount(1);
  String code = u"x";
  TString::ExtractCurrencyNumberAndCurrencyCode(u"1.234,50 DKK", value, code);
  EXPECT_EQ(code, u"DKK");
  EXPECT_EQ(value.Raw(), 12345000);
  // A non-breaking space counts as a thousand separator, and the blanks inside the code are
  // removed, so "E U R" gives "EUR".
  TString::ExtractCurrencyNumberAndCurrencyCode(u" 1\u00A0234.50 E U R ", value, code);
  EXPECT_EQ(code, u"EUR");
  EXPECT_EQ(value.Raw(), 12345000);
  TString::ExtractCurrencyNumberAndCurrencyCode(u"SEK", value, code);
  EXPECT_EQ(code, u"SEK");
  // Text with only a code sets the amount to 0.
  EXPECT_EQ(value.Raw(), 0);
  value = Amount(7);
  TString::ExtractCurrencyNumberAndCurrencyCode(u"   ", value, code);
  EXPECT_EQ(code, u"SEK") << "a blank text changes nothing";
  EXPECT_EQ(value.Raw(), 7);
}

TEST(NumberFormats, Padding) {
  EXPECT_EQ(TString::FormatNumber(12, 6), u"000012");
  // Zeros pad to the full width, even in front of a minus sign, and longer numbers are not cut.
  EXPECT_EQ(TString::FormatNumber(-5, 4), u"00-5");
  EXPECT_EQ(TString::FormatNumber(1234567, 3), u"1234567");
  EXPECT_EQ(TString::FormatReferenceNumber(42), u"000042");
  EXPECT_EQ(TString::FormatGuestNumber(7), u"007");
  // A sub-number of 0 with the flag set is replaced by blanks as wide as the separator and three
  // digits; -1 leaves the suffix out.
  EXPECT_EQ(TString::FormatCompleteNumber(12, 0, true, u'-'), u"000012    ");
  EXPECT_EQ(TString::FormatCompleteNumber(12, 3, false, u'-'), u"000012-003");
  EXPECT_EQ(TString::FormatCompleteNumber(12, 3, true, u'/'), u"000012/003");
  EXPECT_EQ(TString::FormatCompleteNumber(12, -1, false, u'-'), u"000012");
  EXPECT_EQ(TString::LeadingZeros(3, 7), u"007");
  // Unlike FormatNumber, the sign goes before the zeros.
  EXPECT_EQ(TString::LeadingZeros(3, -7), u"-007");
  EXPECT_EQ(TString::LeadingZeros(0, 42), u"42");
  // Text longer than the width is cut to its left part, and a negative width gives an empty
  // result.
  EXPECT_EQ(TString::LeftPadStr(u"abcdef", u'x', 3), u"abc");
  EXPECT_EQ(TString::LeftPadStr(u"ab", u'0', 5), u"000ab");
  EXPECT_EQ(TString::LeftPadStr(u"ab", u'0', -1), u"");
  EXPECT_EQ(TString::QXIntToStrNoZero(0), u"");
  EXPECT_EQ(TString::QXIntToStrNoZero(-3), u"-3");
}

TEST(FormatPrice, ThousandsAndDecimalsHalfAwayFromZero) {
  rtl::FormatSettingsScope scope(DayFirst());
  EXPECT_EQ(TString::FormatPrice(2, Amount(12345000)), u"1,234.50");
  // 1234.5 rounds to 1235 and -1234.5 to -1235, because halves round away from zero.
  EXPECT_EQ(TString::FormatPrice(0, Amount(12345000)), u"1,235");
  EXPECT_EQ(TString::FormatPrice(0, Amount(-12345000)), u"-1,235");
  // 250 raw is 0.025, which rounds to 0.0. 5 raw is 0.0005, which rounds up to 0.001 at three
  // decimals.
  EXPECT_EQ(TString::FormatPrice(1, Amount(250)), u"0.0");
  EXPECT_EQ(TString::FormatPrice(3, Amount(5)), u"0.001");
  rtl::FormatSettingsScope danish(Danish());
  // 12345678900 raw is 1234567.89, printed with the Danish separators.
  EXPECT_EQ(TString::FormatPrice(2, Amount(12345678900)), u"1.234.567,89");
}

TEST(StringHelpers, CaseDigitsAndKeys) {
  EXPECT_EQ(TString::UpcaseFirstChar(u"hELLO wORLD"), u"Hello World");
  EXPECT_EQ(TString::UpcaseFirstChar(u"ÆBLE GRØD"), u"æble Grød") << "lower case by locale, upper case ASCII";
  // Everything up to and including the first "_" after a leading "+" is removed; a mask without
  // "+" is unchanged.
  EXPECT_EQ(TString::RemoveCountryCodeFromPhoneMask(u"+45_99 99_99"), u"99 99_99");
  EXPECT_EQ(TString::RemoveCountryCodeFromPhoneMask(u"99 99"), u"99 99");
  EXPECT_EQ(TString::ExtractNumbers(u"a1b2-3"), u"123");
  // An empty text counts as numeric, while a sign or a letter makes a text non-numeric.
  EXPECT_TRUE(TString::IsNumeric(u""));
  EXPECT_TRUE(TString::IsNumeric(u"0123"));
  EXPECT_FALSE(TString::IsNumeric(u"12a"));
  EXPECT_FALSE(TString::IsNumeric(u"-1"));
  // Digits, the comma and backspace (8) pass through unchanged.
  for (rtl::Char key : {u'5', u',', static_cast<rtl::Char>(8)}) {
    rtl::Char k = key;
    TString::NumKeyCommaOnly(k);
    EXPECT_EQ(k, key);
  }
  for (rtl::Char key : {u'.', u'a', u'-'}) {
    rtl::Char k = key;
    TString::NumKeyCommaOnly(k);
    // Any other key is cleared to 0, so the keystroke is dropped.
    EXPECT_EQ(k, 0);
  }
}

}  // namespace
