/*
 * Tests the file logger through a subclass that keeps each posted entry instead of writing it
 * anywhere. Covered here are the method trail built by EnterMethod and LeaveMethod, and the way
 * Add splits a list of names and pairs it with a value list into a parameter entry. Also covered
 * are the error raised when the two counts differ, the text that pointers and objects are stored
 * as, and the InMethod variants, which enter a method, post and leave it again even when the post
 * fails.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "classlib/FileLog.h"
#include "platform/rtl/Exception.h"

namespace {

// A logger that keeps what it is handed.
class TKeepingLog : public TFileLog {
 public:
  String ClassName() const override { return u"TKeepingLog"; }
  struct Posted {
    TLogEntryType type;
    int id;
    std::unique_ptr<TLogMessage> entry;
  };
  // Entries in post order; each element owns the entry that Post handed over.
  std::vector<Posted> posted;

  // at() throws on an index past the end. dynamic_cast to a reference throws std::bad_cast when
  // the entry is not a parameter list.
  TParameterList& Parameters(size_t i) { return dynamic_cast<TParameterList&>(*posted.at(i).entry); }

 protected:
  // Receives ownership of each entry and stores it together with its type and message id, so tests
  // can inspect it after Add returns.
  void Post(TLogEntryType AEntryType, int AMessageId, std::unique_ptr<TLogMessage> AEntry) override {
    posted.push_back({AEntryType, AMessageId, std::move(AEntry)});
  }
};

TEST(FileLog, NoLoggerIsInstalledAtStart) {
  TKeepingLog log;
  FileLogInstance = &log;
  // Initialization resets FileLogInstance to null even when a logger was set before, so no logger
  // is left installed.
  FileLog::TUnitController::Initialization();
  EXPECT_EQ(FileLogInstance, nullptr);
}

TEST(FileLog, TheMethodTrailNamesTheInnermostMethod) {
  TFileLog log;
  // With an empty trail the current method reads "N/A".
  EXPECT_EQ(log.CurrentMethod(), u"N/A");
  log.EnterMethod(u"A");
  log.EnterMethod(u"B");
  // The trail quotes each method name and joins the names with ";", outermost first.
  EXPECT_EQ(log.MethodTrail(), u"\"A\";\"B\"");
  EXPECT_EQ(log.CurrentMethod(), u"B");
  log.LeaveMethod();
  EXPECT_EQ(log.CurrentMethod(), u"A");
  log.LeaveMethod();
  EXPECT_EQ(log.CurrentMethod(), u"N/A");
  EXPECT_EQ(log.MethodTrail(), u"");

  log.EnterMethod(u"A");
  log.EnterMethod(u"B");
  log.EnterMethod(u"A");
  log.LeaveMethod();
  // LeaveMethod removes only the innermost entry, so a name entered twice keeps its earlier
  // occurrence.
  EXPECT_EQ(log.MethodTrail(), u"\"A\";\"B\"");
}

TEST(FileLog, AddPostsNamedValuesOrRaisesOnAMismatch) {
  TKeepingLog log;
  log.Add(letInfo, u"Init", u"ServerName;DatabaseName", {String(u"srv"), String(u"Hotel")});
  ASSERT_EQ(log.posted.size(), 1u);
  // Parameter entries are posted under message id 1025, while the text entry further down uses
  // 1024.
  EXPECT_EQ(log.posted[0].id, 1025);
  TParameterList& entry = log.Parameters(0);
  EXPECT_EQ(entry.EntryType, letInfo);
  EXPECT_EQ(entry.Text, u"Init");
  EXPECT_EQ(entry.ParamNameArray, (TParamNameArray{u"ServerName", u"DatabaseName"}));
  EXPECT_EQ(entry.ConstArray.at(1).As<String>(), u"Hotel");

  log.Add(letDebug, u"t", u"A, B", {1, 2}, ppsBasic2);
  // A comma splits names as well as ";". The text after the comma keeps its leading blank, giving
  // " B".
  EXPECT_EQ(log.Parameters(1).ParamNameArray, (TParamNameArray{u"A", u" B"})) << "names are not trimmed";
  log.Add(letDebug, u"t", u"", {});
  // No names and no values count as a match: nothing is raised and the name array stays empty.
  EXPECT_TRUE(log.Parameters(2).ParamNameArray.empty());

  log.EnterMethod(u"TStateCollection.Init");
  try {
    log.Add(letInfo, u"Init", u"ServerName;DatabaseName", {1, 2, 3});
    FAIL();
  } catch (const rtl::Exception& e) {
    // The message names the logger class, the innermost method with the entry text, and both
    // counts. Nothing is posted, so the count stays at 3 below.
    EXPECT_EQ(
        e.Message(),
        u"TKeepingLog.Add: Number of elements mismatch in TStateCollection.Init.Init! (Names=2,Params=3)");
  }
  EXPECT_EQ(log.posted.size(), 3u);
}

TEST(FileLog, PointersAndObjectsAreKeptAsTheirDescription) {
  TKeepingLog log;
  rtl::TStringList list;
  list.Add(u"a");
  list.Add(u"b");
  const rtl::TStringList* none = nullptr;
  int x = 0;
  log.Add(letDebug, u"t", u"List;None;Nil;Ptr;Int;Flag",
          {&list, none, nullptr, static_cast<const void*>(&x), 5, true});
  const TConstArray& values = log.Parameters(0).ConstArray;
  EXPECT_EQ(values[0].Kind(), TVarRec::vtString);
  // A non-null object is stored as a string with its class name, capacity and count. Here that is
  // 4 and 2 for the two-line list.
  EXPECT_EQ(values[0].As<String>(), u"$_H_TObject = TStringList (capacity=4, count=2)");
  // A null object pointer and a plain null are both stored as text ending in "^(NIL)", each under
  // its own "$_H_" label.
  EXPECT_EQ(values[1].As<String>(), u"$_H_TObject =  ^(NIL)");
  EXPECT_EQ(values[2].As<String>(), u"$_H_Pointer =  ^(NIL)");
  String ptr = values[3].As<String>();
  EXPECT_EQ(ptr.rfind(u"$_H_Pointer =  ^(", 0), 0u);
  // Length is the 17-character prefix, two hex digits per pointer byte and the closing
  // parenthesis. With 8-byte pointers that is 17 + 16 + 1 = 34.
  EXPECT_EQ(ptr.size(), 17 + 2 * sizeof(void*) + 1);
  EXPECT_EQ(values[4].As<int32_t>(), 5);
  EXPECT_EQ(values[5].Kind(), TVarRec::vtBoolean);
  EXPECT_EQ(LogVarRecKindName[values[5].Kind()], u"vtBoolean");
  EXPECT_EQ(LogEntryTypePrefix[letWarning], u"Warn.:");
}

TEST(FileLog, InMethodCallsLeaveTheMethodAlsoOnFailure) {
  TKeepingLog log;
  log.EnterMethod(u"Outer");
  // One name with no values is a mismatch. AddInMethod still leaves "Inner", so the trail is back
  // at "Outer" after the throw.
  EXPECT_THROW(log.AddInMethod(letError, u"Inner", u"t", u"A", {}), rtl::Exception);
  EXPECT_EQ(log.CurrentMethod(), u"Outer");
  // The text is split at CRLF into a string-list entry with one item per line.
  log.AddTextInMethod(letInfo, u"Inner", u"line 1\r\nline 2");
  EXPECT_EQ(log.CurrentMethod(), u"Outer");
  ASSERT_EQ(log.posted.size(), 1u);
  EXPECT_EQ(log.posted[0].id, 1024);
  auto& strings = dynamic_cast<TStringListLog&>(*log.posted[0].entry).StringList;
  ASSERT_EQ(strings.Count(), 2);
  EXPECT_EQ(strings[1], u"line 2");
}

}  // namespace
