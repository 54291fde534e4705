/*
 * Covers TStringList: text splitting and joining, name=value lines, capacity growth, objects kept
 * beside their strings, comma and delimited text, and how the Changed hook and the OnChange event
 * behave around BeginUpdate and EndUpdate.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"

namespace {

using rtl::TStringList;

TEST(StringList, TextSplitsAtEveryLineBreakAndEndsEachLineWithCrLf) {
  rtl::TStringList list;
  // CR, LF and CRLF each end a line, and the final CRLF adds no empty item, giving the five items
  // a, b, c, empty and d.
  list.SetText(u"a\r\nb\rc\n\nd\r\n");
  ASSERT_EQ(list.Count(), 5);
  EXPECT_EQ(list[3], u"");
  EXPECT_EQ(list.Text(), u"a\r\nb\r\nc\r\n\r\nd\r\n");
  list.SetText(u"");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_THROW(list[0], rtl::ERangeError);
}

TEST(StringList, NameValueLinesIgnoreTheCaseOfTheName) {
  rtl::TStringList list;
  list.Add(u"HostName=srv");
  list.Add(u"Flag");
  // The value is everything after the first equals sign.
  list.Add(u"Conn=a=b");
  EXPECT_EQ(list.Values(u"hostname"), u"srv");
  EXPECT_EQ(list.Values(u"Conn"), u"a=b");
  EXPECT_EQ(list.Values(u"Flag"), u"") << "a line without \"=\" has no value";
  EXPECT_EQ(list.Names(1), u"Flag");
  // Setting an existing name rewrites the whole line with the spelling passed in; a new name is
  // appended, and an empty value removes the line.
  list.SetValues(u"HOSTNAME", u"other");
  EXPECT_EQ(list[0], u"HOSTNAME=other");
  list.SetValues(u"Database", u"Hotel");
  EXPECT_EQ(list.IndexOfName(u"database"), 3);
  list.SetValues(u"Conn", u"");
  EXPECT_EQ(list.IndexOfName(u"Conn"), -1);
  EXPECT_EQ(list.IndexOf(u"flag"), 1);
}

TEST(StringList, CapacityGrowsAsTheRunTimeGrowsIt) {
  rtl::TStringList list;
  // Capacity steps observed: 4, 8 and 12, then by 16 to 28, 44 and 60 once the 45th item arrives.
  int seen[] = {4, 8, 12, 28, 44};
  size_t k = 0;
  for (int i = 0; i < 44; ++i) {
    list.Add(u"x");
    if (list.Count() == seen[k]) {
      EXPECT_EQ(list.Capacity(), seen[k]);
      ++k;
    }
  }
  list.Add(u"x");
  EXPECT_EQ(list.Capacity(), 60);
}

TEST(StringList, ObjectsTravelWithTheirStrings) {
  TStringList a;
  a.AddObject(u"x", 3);
  a.AddObject(u"y", 1);
  a.AddObject(u"z", 2);
  a.Move(2, 0);
  EXPECT_EQ(a.CommaText(), u"z,x,y");
  EXPECT_EQ(a.Objects(0), 2);
  TStringList b;
  b.Assign(a);
  EXPECT_EQ(b.Objects(2), 1);
  EXPECT_EQ(b.IndexOf(u"Y"), 2);  // without regard to case
  EXPECT_EQ(b.IndexOfObject(3), 1);
  EXPECT_THROW(b.Strings(3), rtl::ERangeError);
}

TEST(StringList, DelimitedAndCommaText) {
  struct Case {
    const char16_t* in;
    const char16_t* lines;  // the items joined by "|"
    const char16_t* back;
  } cases[] = {
      {u"a,b,c", u"a|b|c", u"a,b,c"},
      {u"a b,c", u"a|b|c", u"a,b,c"},
      {u"\"a b\",\"say \"\"hi\"\"\"", u"a b|say \"hi\"", u"\"a b\",\"say \"\"hi\"\"\""},
      {u"a,,b", u"a||b", u"a,,b"},
      {u"a,", u"a|", u"a,"},
      {u"\"\"", u"", u"\"\""},
  };
  // Unquoted spaces separate items like commas, doubled quotes inside quotes stand for one quote,
  // and empty items survive both directions.
  for (const auto& c : cases) {
    TStringList l;
    l.SetCommaText(c.in);
    String joined;
    for (int i = 0; i < l.Count(); ++i) joined += (i ? u"|" : u"") + l[i];
    EXPECT_EQ(joined, c.lines) << rtl::ToUtf8(c.in);
    EXPECT_EQ(l.CommaText(), c.back) << rtl::ToUtf8(c.in);
  }
  TStringList p;
  p.SetDelimiter(u';');
  // With a strict delimiter only the semicolon splits, so the space in the password stays inside
  // its value.
  p.SetStrictDelimiter(true);
  p.SetDelimitedText(u"User_Name=sa;Password=a b");
  EXPECT_EQ(p.Values(u"Password"), u"a b");
  EXPECT_EQ(p.DelimitedText(), u"User_Name=sa;Password=a b");
}

class CountingList : public TStringList {
 public:
  int changes = 0;

 protected:
  // Counts each change after letting the base class run its own handling.
  void Changed() override {
    TStringList::Changed();
    ++changes;
  }
};

TEST(StringList, ChangeHookRunsInsideUpdatesOnChangeOnlyAfter) {
  CountingList l;
  int onChange = 0;
  l.OnChange = [&](TStringList&) { ++onChange; };
  l.BeginUpdate();
  l.Add(u"a");
  l.Add(u"b");
  EXPECT_EQ(l.UpdateCount(), 1);
  // Changed runs for each Add even during an update, while OnChange waits: it fires once at
  // EndUpdate and then once per change.
  EXPECT_EQ(l.changes, 2);
  EXPECT_EQ(onChange, 0);
  l.EndUpdate();
  EXPECT_EQ(onChange, 1);
  l.Delete(0);
  EXPECT_EQ(onChange, 2);
}

}  // namespace
