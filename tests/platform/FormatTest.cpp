/*
 * Tests currency and number formatting and date-time formatting. RoundToCentsExtended rounds a
 * four-decimal currency to whole cents the way x87 extended arithmetic does, whatever control word
 * the caller has set, and leaves that word as it found it. FormatCurr rounds the decimal value
 * half away from zero, while FormatFloat works from the 18 digits of an extended value.
 * FormatDateTime is checked specifier by specifier against fixed settings, and rounds to the
 * millisecond before splitting the value into fields.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Format.h"

using rtl::Currency;

namespace {

// Builds a Currency from its raw four-decimal integer, so C(1250) is 0.125.
Currency C(int64_t raw) { return Currency::FromRaw(raw); }

// Halves do not follow one simple rule: 0.125 gives 0.12 but 1.205 gives 1.21, and 0.295 gives
// 0.29. Each case therefore pins the exact result. -1 rounds to 0.
TEST(CentRounding, FollowsExtendedPrecisionHalfWayCases) {
  struct Case {
    int64_t raw, cents;
  } cases[] = {
      {50, 0},        {150, 200},      {1250, 1200},     {1350, 1400},    {2950, 2900},
      {10550, 10500}, {10650, 10700},  {12050, 12100},   {-12050, -12100}, {123449, 123400},
      {123451, 123500}, {-50000, -50000}, {0, 0},         {9999, 10000},   {-1, 0},
  };
  for (auto c : cases) EXPECT_EQ(rtl::RoundToCentsExtended(C(c.raw)).Raw(), c.cents) << c.raw;
}

TEST(CentRounding, IgnoresTheCallersControlWord) {
  // Round toward zero and 24-bit precision in the caller must not change the result.
  uint16_t saved, cw;
  __asm__ __volatile__("fnstcw %0" : "=m"(saved));
  // Bits 8–11 hold precision and rounding control; 0x0C00 sets rounding to toward zero and
  // precision to 24 bits, as the comment above says.
  cw = static_cast<uint16_t>((saved & ~0x0F00u) | 0x0C00u);
  __asm__ __volatile__("fldcw %0" : : "m"(cw));
  Currency r = rtl::RoundToCentsExtended(C(12050));
  uint16_t after;
  // Read before restoring, so the check sees what the routine left behind, not the saved value.
  __asm__ __volatile__("fnstcw %0" : "=m"(after));
  __asm__ __volatile__("fldcw %0" : : "m"(saved));
  EXPECT_EQ(r.Raw(), 12100);
  EXPECT_EQ(after, cw) << "the caller's control word is restored";
}

// Halves go away from zero: 0.125 gives 0,13 and -0.125 gives -0,13. A value that rounds to zero
// loses its minus sign. "0." prints no separator. 99.995 carries to 100,00, and "#,##0.00" groups
// thousands with the '.' set here.
TEST(FormatCurr, DecimalPatternsRoundHalfAwayFromZero) {
  rtl::TFormatSettings fs;
  fs.DecimalSeparator = u',';
  fs.ThousandSeparator = u'.';
  struct Case {
    const char16_t* pattern;
    int64_t raw;
    const char16_t* text;
  } cases[] = {
      {u"0.00", 1250, u"0,13"},        {u"0.00", 26750, u"2,68"},    {u"0.00", -1250, u"-0,13"},
      {u"0.00", -40, u"0,00"},         {u"0.00", 12345000, u"1234,50"}, {u"0.00", 0, u"0,00"},
      {u"0.00", 123450, u"12,35"},     {u"0.00", -123450, u"-12,35"}, {u"0", 125000, u"13"},
      {u"0.", 124999, u"12"},          {u"0.", -5000, u"-1"},       {u"0.000", 12345, u"1,235"},
      {u"0.00000", 12345, u"1,23450"}, {u"0.00", 999950, u"100,00"}, {u"#,##0.00", 123456789000, u"12.345.678,90"},
      {u"0.00", INT64_MIN, u"-922337203685477,58"},
  };
  for (auto c : cases) EXPECT_EQ(rtl::FormatCurr(c.pattern, C(c.raw), fs), String(c.text)) << c.raw;
}

TEST(FormatFloat, ExtendedUsesEighteenDigits) {
  rtl::TFormatSettings fs;
  EXPECT_EQ(rtl::FormatFloat(u"0.00", C(1250).ToExtended(), fs), u"0.13");
  EXPECT_EQ(rtl::FormatFloat(u"0.00", C(-40).ToExtended(), fs), u"0.00");
  // 2.675 rounds up to 2.68 because it is read to 18 digits, not the 17 of a double.
  EXPECT_EQ(rtl::FormatFloat(u"0.00", 2.675L, fs), u"2.68");
  EXPECT_EQ(rtl::FormatFloat(u"0", 0.5L, fs), u"1");
  // An empty format falls back to the shortest general form.
  EXPECT_EQ(rtl::FormatFloat(u"", 0.1L, fs), u"0.1");
}

// Upper-case specifiers work too, and "/" prints the date separator ('.') rather than a slash.
// "tt" uses the long time format, "ddddd" the short date, and "c" both. am/pm keeps the case
// written in the format, and quoted text is copied literally.
TEST(FormatDateTime, Specifiers) {
  rtl::TFormatSettings fs;
  fs.DateSeparator = u'.';
  fs.TimeSeparator = u':';
  fs.ShortDateFormat = u"dd/mm/yyyy";
  fs.LongTimeFormat = u"hh:nn:ss";
  rtl::TDateTime v = rtl::EncodeDateTime(2026, 3, 7, 14, 5, 9, 7);
  struct Case {
    const char16_t* format;
    const char16_t* text;
  } cases[] = {
      {u"YYMMDD", u"260307"},          {u"yyyymmdd", u"20260307"},       {u"dd.mm.yyyy", u"07.03.2026"},
      {u"d/m/yy", u"7.3.26"},          {u"hh:nn:ss,zzz", u"14:05:09,007"}, {u"h:mm", u"14:05"},
      {u"z", u"7"},                    {u"tt", u"14:05:09"},             {u"ddd mmm", u"Sat Mar"},
      {u"dddd mmmm", u"Saturday March"}, {u"ddddd", u"07.03.2026"},       {u"c", u"07.03.2026 14:05:09"},
      {u"h am/pm", u"2 pm"},           {u"hh AMPM", u"02 PM"},           {u"'dd' \"mm\" dd", u"dd mm 07"},
  };
  for (auto c : cases) EXPECT_EQ(rtl::FormatDateTime(c.format, v, fs), String(c.text)) << rtl::ToUtf8(c.format);
}

TEST(FormatDateTime, RoundsToTheMillisecondFirst) {
  // 0.4 ms before midnight on 31 Dec 2026 rounds up to the next day, so every field rolls over to
  // 1 Jan 2027.
  rtl::TDateTime v = rtl::EncodeDate(2026, 12, 31) + (rtl::MSecsPerDay - 0.4) / rtl::MSecsPerDay;
  EXPECT_EQ(rtl::FormatDateTime(u"yyyymmdd hh:nn:ss.zzz", v), u"20270101 00:00:00.000");
}

}  // namespace
