/*
 * Tests text conversion between UTF-16 and UTF-8 or the ANSI code page, trimming, integer parsing,
 * ASCII-only case handling, the I/O error message and day-number dates.
 */
#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Text.h"

namespace {

TEST(Text, Utf8RoundTripKeepsNonAsciiText) {
  String s = u"Søren Ærø – €5 \U0001F600";
  EXPECT_EQ(rtl::FromUtf8(rtl::ToUtf8(s)), s);
  EXPECT_EQ(rtl::ToUtf8(u"ø"), "\xC3\xB8");
}

TEST(Text, AnsiCodePageUsesWindows1252) {
  EXPECT_EQ(rtl::ToAnsi(u"løbende måned"), "l\xF8" "bende m\xE5ned");
  // The euro sign has a single byte in this code page.
  EXPECT_EQ(rtl::ToAnsi(u"€"), "\x80");
  EXPECT_EQ(rtl::FromAnsi("\x80\xE6"), u"€æ");
  // A character the code page lacks becomes "?" (a surrogate pair gives one or two of them).
  EXPECT_EQ(rtl::ToAnsi(u"a\u0394b"), "a?b");
  std::string emoji = rtl::ToAnsi(u"\U0001F600");
  EXPECT_TRUE(emoji == "?" || emoji == "??") << emoji;
}

TEST(Text, TrimFamilyRemovesControlCharactersAndBlanks) {
  // Blanks and control characters go only at the ends; the inner space stays.
  EXPECT_EQ(rtl::Trim(u" \t ab c\r\n"), u"ab c");
  EXPECT_EQ(rtl::TrimLeft(u"  x "), u"x ");
  EXPECT_EQ(rtl::TrimRight(u"  x \x01"), u"  x");
  EXPECT_EQ(rtl::Trim(u"   "), u"");
}

TEST(Text, StrToIntFollowsTheRunTimeRules) {
  struct Case {
    const char16_t* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {u"42", true, 42},           {u"  42", true, 42},           {u"42 ", false, 0},
      {u"+7", true, 7},            {u"-7", true, -7},             {u"00042", true, 42},
      {u"$1F", true, 31},          {u"0x1f", true, 31},           {u"x10", true, 16},
      {u"$FFFFFFFF", true, -1},    {u"2147483647", true, 2147483647}, {u"2147483648", false, 0},
      {u"-2147483648", true, INT32_MIN}, {u"", false, 0},          {u"4 2", false, 0},
      {u"-", false, 0},            {u"abc", false, 0},            {u"$", false, 0},
      {u"1e3", false, 0},
  };
  // Leading blanks are skipped but trailing ones fail; $, 0x and x introduce hex, and $FFFFFFFF
  // wraps to -1 while decimal 2147483648 overflows.
  for (auto c : cases) {
    int32_t v = 0;
    EXPECT_EQ(rtl::TryStrToInt(c.text, v), c.ok) << rtl::ToUtf8(c.text);
    if (c.ok) {
      EXPECT_EQ(v, c.value) << rtl::ToUtf8(c.text);
    }
  }
  EXPECT_EQ(rtl::StrToIntDef(u"x", 5), 5);
  try {
    rtl::StrToInt(u"12a");
    FAIL();
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'12a' is not a valid integer value");
  }
}

TEST(Text, CaseAndComparisonAreAsciiOnly) {
  // UpperCase leaves æ alone, unlike AnsiUpperCase.
  EXPECT_EQ(rtl::UpperCase(u"abcæ"), u"ABCæ");
  EXPECT_TRUE(rtl::SameText(u"AccountType", u"ACCOUNTTYPE"));
  EXPECT_LT(rtl::CompareText(u"abc", u"ABD"), 0);
}

TEST(Exceptions, InOutErrorNamesItsCode) {
  rtl::EInOutError e(rtl::ioerr::FileNotOpen);
  EXPECT_EQ(e.Message(), u"I/O error 103");
  EXPECT_EQ(e.ErrorCode(), 103);
  EXPECT_STREQ(e.what(), "I/O error 103");
}

TEST(DateTime, EncodeDecodeAroundTheEpoch) {
  EXPECT_EQ(rtl::EncodeDate(1899, 12, 30), 0.0);
  // Day 0 is 30 December 1899, so 1 January 1900 is day 2.
  EXPECT_EQ(rtl::EncodeDate(1900, 1, 1), 2.0);
  EXPECT_EQ(rtl::EncodeDate(2026, 12, 15), 46371.0);
  // For a negative value the integer part gives the day and the fraction still counts forward as
  // time: -1.25 is 29 December 1899 at 06:00.
  rtl::DateParts d = rtl::DecodeDate(-1.25);
  EXPECT_EQ(d.Year * 10000 + d.Month * 100 + d.Day, 18991229);
  EXPECT_EQ(rtl::DecodeTime(-1.25).Hour, 6);
  // DayOfWeek counts Sunday as 1, so Tuesday is 3.
  EXPECT_EQ(rtl::DayOfWeek(rtl::EncodeDate(2026, 12, 15)), 3);  // a Tuesday
  EXPECT_THROW(rtl::EncodeDate(2026, 2, 29), rtl::EConvertError);
}

}  // namespace
