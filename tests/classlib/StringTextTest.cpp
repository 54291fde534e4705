/*
 * Checks TString's text helpers against fixed inputs: cleaning and trimming, HTML and RTF
 * stripping, searching and counting, comparison, tokens, lists and tags, and enumerations written
 * as text. Most string cases go through Check, which calls each case's lambda inside its loop and
 * compares UTF-8 forms, so a failure prints readable text together with the case name. Integer
 * results are gathered in local tables. Helpers that change their argument in place are followed
 * by a check of that argument after each call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "classlib/StringCL.h"

namespace {

// One string case: a label printed on failure, a deferred call that produces the actual text, and
// the text it must equal.
struct TextCase {
  const char* name;
  // Kept as a function so that the helper runs inside Check's loop, one case at a time, and not
  // while the case list is being built.
  std::function<String()> actual;
  String expected;
};

void Check(const std::vector<TextCase>& cases) {
  // Both sides become UTF-8 so that gtest can print them on a mismatch; the case name tells which
  // entry failed.
  for (const auto& c : cases) EXPECT_EQ(rtl::ToUtf8(c.actual()), rtl::ToUtf8(c.expected)) << c.name;
}

TEST(StringText, Cleaning) {
  // Holds only the ASCII digits, indexed by byte value. The Arabic-Indic digit U+0661 in the "keep
  // chars" case is therefore not a member and is dropped along with '+', ' ' and '-'.
  TSysCharSet digits;
  for (char c = '0'; c <= '9'; ++c) digits.set(static_cast<unsigned char>(c));
  Check({
      {"brackets", [] { return TString::StripBrackets(u"[srv\\inst]"); }, u"srv\\inst"},
      {"file chars", [] { return TString::StripInvalidFileChars(u"a b\"*/:<>?\\|c.-", u"_"); },
       u"a_b_________c.-"},
      {"file chars longer", [] { return TString::StripInvalidFileChars(u"a:b", u"--"); }, u"a--b"},
      {"file chars removed", [] { return TString::StripInvalidFileChars(u"a/b c", u""); }, u"abc"},
      {"component chars", [] { return TString::StripInvalidComponentNameChars(u"Hotel-1.A b", u""); },
       u"Hotel1Ab"},
      {"invalid chars", [] { return TString::StripInvalidChars(u"12-34 5", u"0123456789", u"xy"); },
       u"12x34x5"},
      {"invalid chars removed", [] { return TString::StripInvalidChars(u"12-34", u"0123456789", u""); },
       u"1234"},
      {"leading", [] { return TString::StripInvalidChars(u"00a1b2", u"0123456789", true, u'0', u"<>"); },
       u"a1<>2"},
      {"leading only zeros", [] { return TString::StripInvalidChars(u"000", u"0", true, u'0', u"-"); }, u""},
      {"leading off", [] { return TString::StripInvalidChars(u"00a1", u"0123456789", false, u'0', u"-"); },
       u"00-1"},
      {"sql", [] { return TString::StripInvalidSQLChars(u"O'Brien \"x\""); }, u"OBrien x"},
      {"line feed", [] { return TString::TrimTrailingLineFeed(u"a\r\n\r\n"); }, u"a\r\n"},
      {"no line feed", [] { return TString::TrimTrailingLineFeed(u"a\n"); }, u"a\n"},
      {"right trim", [] { return TString::RightTrimChars(u"1.500,", u",0"); }, u"1.5"},
      {"right trim all", [] { return TString::RightTrimChars(u"00", u"0"); }, u""},
      {"keep chars", [&] { return TString::FastKeepChars(u"+45 12\u0661-34", digits); }, u"451234"},
      {"empty", [] { return TString::Empty(u" \t "); }, u"(Empty)"},
      {"not empty", [] { return TString::Empty(u" a b "); }, u"a b"},
  });
}

// HTML entities are decoded so that "&amp;lt;" ends as "&lt;", not "<". Line breaks are removed,
// blanks before a tag go with the tag, and a run of space and tab collapses to one space while a
// lone tab stays. In RTF, a control word is dropped together with the text up to ';', or to the
// end when no ';' follows. Escaped braces and backslashes become literal, and a trailing backslash
// is dropped.
TEST(StringText, HtmlAndRtf) {
  Check({
      {"paragraph", [] { return TString::StripHTMLTags(u"<p>a &amp; b</p>\r\n"); }, u"a & b"},
      {"blanks before a tag", [] { return TString::StripHTMLTags(u"a  <br>b"); }, u"ab"},
      {"runs of white space", [] { return TString::StripHTMLTags(u"a \t b\tc"); }, u"a b\tc"},
      {"entities in order", [] { return TString::StripHTMLTags(u"&quot;&apos;&gt;&lt;&amp;lt;"); },
       u"\"'><&lt;"},
      {"line breaks dropped", [] { return TString::StripHTMLTags(u"a\r\nb"); }, u"ab"},
      {"html empty", [] { return TString::StripHTMLTags(u""); }, u""},
      {"escaped brace", [] { return TString::StripRTFTags(u"\\{"); }, u"{"},
      {"control word", [] { return TString::StripRTFTags(u"\\fonttbl x;y"); }, u"y"},
      {"escapes", [] { return TString::StripRTFTags(u"{a\\\\b\\}}"); }, u"{a\\b}}"},
      {"unterminated", [] { return TString::StripRTFTags(u"ab\\par c"); }, u"ab"},
      {"trailing backslash", [] { return TString::StripRTFTags(u"ab\\"); }, u"ab"},
  });
}

// The values are computed while the array is built. LastPos is 1-based with 0 for no match ("ab"
// in "abcab" gives 4). CountPos counts without overlap ("aa" in "aaaa" gives 2, in "aaa" gives 1).
// PosCSV reads as the 0-based character offset of the matching entry, compared case-insensitively
// ("12" in ",3,12," is at 3). With empty text it returns the given default.
TEST(StringText, Search) {
  struct Case {
    const char* name;
    int actual, expected;
  } cases[] = {
      {"character count", TString::CharacterCount(u';', u"a;b;;c"), 3},
      {"count pos", TString::CountPos(u"aa", u"aaaa"), 2},
      {"count pos odd", TString::CountPos(u"aa", u"aaa"), 1},
      {"count pos empty text", TString::CountPos(u"a", u""), 0},
      {"count pos empty sub", TString::CountPos(u"", u"abc"), 0},
      {"last pos", TString::LastPos(u"ab", u"abcab"), 4},
      {"last pos none", TString::LastPos(u"x", u"abc"), 0},
      {"pos csv", TString::PosCSV(u"b", u"a;b;c", -1, u";"), 2},
      {"pos csv first entry", TString::PosCSV(u"a", u"a;b;c", -1, u";"), 0},
      {"pos csv framed", TString::PosCSV(u"12", u",3,12,", 666, u","), 3},
      {"pos csv case", TString::PosCSV(u"\u00e5", u";\u00c5;", 0, u";"), 1},
      {"pos csv empty", TString::PosCSV(u"a", u"", 666, u";"), 666},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;

  // TextInString needs every word to occur in the text regardless of case, so "HOT" and "el" both
  // match "hotel", and an empty list is true. IndexOf tests for a whole-entry match regardless of
  // case, so "hot" matches but "hotel" does not.
  const String words[] = {u"HOT", u"el"};
  const String missing[] = {u"HOT", u"x"};
  EXPECT_TRUE(TString::TextInString(words, u"hotel"));
  EXPECT_FALSE(TString::TextInString(missing, u"hotel"));
  EXPECT_TRUE(TString::TextInString({}, u"hotel"));
  EXPECT_TRUE(TString::IndexOf(u"hotel", words) == false);
  EXPECT_TRUE(TString::IndexOf(u"hot", words));
  // The longest entry is "HOT" with 3 characters, and an empty array gives 0.
  EXPECT_EQ(TString::StringArrayElementMaxLength(words), 3);
  EXPECT_EQ(TString::StringArrayElementMaxLength({}), 0);
}

TEST(StringText, PosTokenFindsTheEarliestFramedOccurrence) {
  const String starts[] = {u";", u"("};
  const String ends[] = {u";", u")"};
  const String text = u"x(12);12;";
  // In "x(12);12;", false yields 2, the 0-based start of "12" framed by "(" and ")".
  EXPECT_EQ(TString::PosToken(u"12", text, starts, ends, false), 2);
  // True yields 6, the occurrence framed by the first start/end pair, even though "(12)" comes
  // earlier in the text.
  EXPECT_EQ(TString::PosToken(u"12", text, starts, ends, true), 6) << "the first candidate, ;12;, wins";
  EXPECT_EQ(TString::PosToken(u"12", text, {}, {}, false), 3);
  EXPECT_EQ(TString::PosToken(u"13", text, starts, ends, false), 0);
}

// s is passed by reference, and some options rewrite it; each call is followed by a check of s or
// a reset of s.
TEST(StringText, CompareStrFollowsItsOptions) {
  String s = u"abc";
  EXPECT_EQ(TString::CompareStr(s, u"abc", {}), 0);
  EXPECT_LT(TString::CompareStr(s, u"abd", {}), 0);
  s = u"a";
  // Without options the order follows the locale, so "a" sorts before "B" although 'B' has the
  // lower code.
  EXPECT_LT(TString::CompareStr(s, u"B", {}), 0) << "the locale's order, not the code order";
  s = u"Hotel";
  // coCaseInsensitive upper-cases s in place, and this includes the letters æ, ø and å.
  EXPECT_EQ(TString::CompareStr(s, u"HOTEL", {coCaseInsensitive}), 0);
  EXPECT_EQ(s, u"HOTEL") << "the caller's text is upper-cased";
  s = u"\u00e6\u00f8\u00e5";
  EXPECT_EQ(TString::CompareStr(s, u"\u00c6\u00d8\u00c5", {coCaseInsensitive}), 0);

  s = u"a1b2";
  EXPECT_EQ(TString::CompareStr(s, u"ab", {coByChar}), 2);
  EXPECT_EQ(s, u"a1b2");
  // coRemoveInvalidChars writes back s without the characters absent from the other text, so
  // "a1b2" becomes "ab".
  EXPECT_EQ(TString::CompareStr(s, u"ab", {coByChar, coRemoveInvalidChars}), 2);
  EXPECT_EQ(s, u"ab");
  s = u"ba";
  // With coByChar, 0 means each character of one text occurs in the other, whatever their order.
  EXPECT_EQ(TString::CompareStr(s, u"ab", {coByChar}), 0) << "every character occurs in the other text";
  s = u"x";
  EXPECT_GT(TString::CompareStr(s, u"", {coByChar}), 0) << "an empty text keeps the comparison";
}

TEST(StringText, TokensListsAndTags) {
  String s = u"a;b;c";
  // The token before the first separator is returned, and it is removed from s together with that
  // separator.
  EXPECT_EQ(TString::ResolveNextToken(s, u';'), u"a");
  EXPECT_EQ(s, u"b;c");
  s = u"abc";
  // With no separator, the whole text is returned and s is emptied; a further call on the empty s
  // gives empty.
  EXPECT_EQ(TString::ResolveNextToken(s, u';'), u"abc");
  EXPECT_EQ(s, u"");
  EXPECT_EQ(TString::ResolveNextToken(s, u';'), u"");

  // Empty fields are kept at both ends and between doubled separators, but empty input gives no
  // fields at all.
  EXPECT_EQ(TString::Explode(u",a,", u','), (std::vector<String>{u"", u"a", u""}));
  EXPECT_EQ(TString::Explode(u"a;;b", u';'), (std::vector<String>{u"a", u"", u"b"}));
  EXPECT_TRUE(TString::Explode(u"", u',').empty());
  const String parts[] = {u"a", u"", u"b"};
  EXPECT_EQ(TString::Implode(parts, u'|'), u"a||b");
  const String fields[] = {u"CardTypeText", u"CardNo"};
  // Each entry is wrapped in the prefix and suffix, then joined with the separator.
  EXPECT_EQ(TString::ArrayToCSV(u" ", u"[", u"]", fields), u"[CardTypeText] [CardNo]");
  // The wildcard goes between the parts only when the first part is not empty.
  EXPECT_EQ(TString::ConcatWithWildcard(u"", u"b", u"%"), u"b");
  EXPECT_EQ(TString::ConcatWithWildcard(u"a", u"b", u"%"), u"a%b");
  // Single quotes are doubled, and each of % _ [ ] - is enclosed in square brackets.
  EXPECT_EQ(TString::EscapeString(u"O'Neil 10%_[x]-"), u"O''Neil 10[%][_][[]x[]][-]");

  // TagAdd trims both the tag name and the value before wrapping.
  EXPECT_EQ(TString::TagAdd(u" x ", u" 12 "), u"<x>12</x>");
  struct Case {
    const char16_t* tagged;
    bool found;
    const char16_t* value;
  } cases[] = {
      {u"<x>12</x>", true, u"12"}, {u"a<x>1</x><x>2</x>", true, u"1"}, {u"<x>12", true, u""},
      {u"</x><x>12", true, u""},   {u"<y>12</y>", false, u""},
  };
  // value starts as "old" so each case shows that it is overwritten: with the first tagged value,
  // or with empty when no closing tag follows or the tag is absent.
  for (const auto& c : cases) {
    String value = u"old";
    EXPECT_EQ(TString::TaggedToString(u"x", c.tagged, value), c.found) << rtl::ToUtf8(c.tagged);
    EXPECT_EQ(value, c.value) << rtl::ToUtf8(c.tagged);
  }
}

TEST(StringText, EnumerationsAsText) {
  // Members come out as ordinals in ascending order, comma-separated; an empty set gives empty
  // text.
  EXPECT_EQ(TString::ReservationStatusToCSV({rsNoShow, rsConfirmed, rsTentative}), u"0,4,8");
  EXPECT_EQ(TString::ReservationTypeToCSV({}), u"");
  EXPECT_EQ(TString::ReservationTypeToCSV({rtGroup, rtNone}), u"1,8");
  enum Wide { w0, w3 = 3, w40 = 40 };
  // SetToCSV covers only ordinals below 32, so w40 is left out.
  EXPECT_EQ(TString::SetToCSV(rtl::Set<Wide, 41>{w0, w3, w40}), u"0,3") << "only the first 32 members";
  EXPECT_EQ(TString::SmokerToStr(ssNotSmoker), u"No");
  EXPECT_EQ(TString::SmokerToStr(ssSmoker), u"Yes");
  EXPECT_EQ(TString::SmokerToStr(ssUnknown), u"Unknown");
  // Parsing ignores case but needs the whole word, so "N" gives ssUnknown.
  EXPECT_EQ(TString::StrToSmoker(u"yES"), ssSmoker);
  EXPECT_EQ(TString::StrToSmoker(u"NO"), ssNotSmoker);
  EXPECT_EQ(TString::StrToSmoker(u"N"), ssUnknown);
}

}  // namespace
