#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"

namespace {

TEST(StringList, TextSplitsAtEveryLineBreakAndEndsEachLineWithCrLf) {
  rtl::TStringList list;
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
  list.Add(u"Conn=a=b");
  EXPECT_EQ(list.Values(u"hostname"), u"srv");
  EXPECT_EQ(list.Values(u"Conn"), u"a=b");
  EXPECT_EQ(list.Values(u"Flag"), u"") << "a line without \"=\" has no value";
  EXPECT_EQ(list.Names(1), u"Flag");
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

}  // namespace
