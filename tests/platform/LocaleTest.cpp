/*
 * Checks the locale-aware routines: AnsiUpperCase maps letters outside ASCII, and AnsiCompareStr
 * orders by letter before case, with lower case first for the same letter.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Text.h"

namespace {

TEST(Locale, UpperCaseMapsLettersBeyondAscii) {
  EXPECT_EQ(rtl::AnsiUpperCase(u"s\u00f8ren \u00e6\u00e5 \u03b1\u0436 1-z"),
            u"S\u00d8REN \u00c6\u00c5 \u0391\u0416 1-Z");
  // A character outside the basic plane, held as a surrogate pair, comes back unchanged.
  EXPECT_EQ(rtl::AnsiUpperCase(u"\U0001F600"), u"\U0001F600");
}

TEST(Locale, CompareOrdersByLetterThenLowerCaseFirst) {
  EXPECT_LT(rtl::AnsiCompareStr(u"a", u"B"), 0);
  EXPECT_GT(rtl::AnsiCompareStr(u"b", u"A"), 0);
  EXPECT_LT(rtl::AnsiCompareStr(u"a", u"A"), 0);
  EXPECT_LT(rtl::AnsiCompareStr(u"ab", u"abc"), 0);
  EXPECT_EQ(rtl::AnsiCompareStr(u"\u00c6b", u"\u00c6b"), 0);
}

}  // namespace
