/*
 * Tests the day-file log writer and the small text helpers around it. Every log line is "- " plus
 * the time with unpadded milliseconds, a tab, and the text with a tab placed before its first ": "
 * and control characters other than tab written as [nn]. The line ends in CRLF. The fixture's
 * environment supplies a fixed clock and the file system, and an EnvScope can swap in another
 * environment for a block. Other tests cover purging old day files by age and program name, a
 * retry on a locked file, errors that are swallowed, the message box path, and Delay's timing.
 */
#include <gtest/gtest.h>

#include "export/ExportFixture.h"
#include "platform/rtl/Format.h"

namespace {

class ExportLog : public ExportTest {};

// Milliseconds are neither padded nor trimmed: 7 prints ",7" and 70 prints ",70". Only the first
// ": " gets a tab, and the embedded tab is kept as is.
TEST_F(ExportLog, LineFormTimeMillisecondsAndTabSplit) {
  struct Case {
    int msec;
    const char16_t* text;
    const char* line;
  } cases[] = {
      {7, u"plain text", "- 03:04:05,7\tplain text\r\n"},
      {70, u"a: b: c", "- 03:04:05,70\ta\t: b: c\r\n"},
      {999, u"one\ntwo\tthree\x01", "- 03:04:05,999\tone[10]two\tthree[01]\r\n"},
      {0, u"løbende", "- 03:04:05,0\tl\xF8" "bende\r\n"},
  };
  std::string expected;
  for (const auto& c : cases) {
    // Every case uses 03:04:05, so only the millisecond part and the text differ between the
    // expected lines.
    FEnv.SetNow(rtl::EncodeDateTime(2026, 12, 15, 3, 4, 5, c.msec));
    MemDos::WriteLog(c.text);
    expected += c.line;
  }
  EXPECT_EQ(Log(), expected);
}

// The day files are named yyyymmdd.<program> plus an ending. With this call's keep of 360 days,
// ages 361 to 720 are removed in all three endings, while 1, 360 and 721 days stay, as does
// another program's file. The first append is refused, and the retry adds "second" after "first"
// rather than replacing the file.
TEST_F(ExportLog, ALockedDayFileIsCleanedUpAndNeverEmptied) {
  MemDos::WriteLog(u"first");
  const String prog = MemDos::ExeBaseName(os::ExecutablePath());
  const rtl::TDateTime now = FEnv.Now();
  auto dayName = [&](int daysAgo, const char16_t* ending) {
    return u"Logs\\" + rtl::FormatDateTime(u"yyyymmdd", now - daysAgo) + u"." + prog + ending;
  };
  const int kept[] = {1, 360, 721};
  const int purged[] = {361, 500, 720};
  for (int d : kept) FDir.WriteFile(dayName(d, u".Txt"), "x");
  for (int d : purged) {
    FDir.WriteFile(dayName(d, u".Txt"), "x");
    FDir.WriteFile(dayName(d, u".TCP.Txt"), "x");
    FDir.WriteFile(dayName(d, u""), "x");
  }
  FDir.WriteFile(u"Logs\\20250101.OtherProgram.Txt", "x");
  // The first append fails (the file is held by someone else), the second goes through.
  struct FailOnce : TestEnv {
    using TestEnv::TestEnv;
    // One refusal only, so the writer's next attempt opens normally.
    int Fails = 1;
    os::FileHandle OpenFile(const String& path, os::OpenMode mode, int& error) override {
      if (mode == os::OpenMode::Append && Fails-- > 0) {
        // The test returns error code 32 with an invalid handle; only the first append sees it.
        error = 32;
        return os::InvalidFileHandle;
      }
      return TestEnv::OpenFile(path, mode, error);
    }
  } once(FDir);
  // Same clock as the fixture, so "second" lands in the same day file with the same time stamp.
  once.SetNow(now);
  {
    // Only inside this block do file and clock calls go to once; afterwards FEnv is back for the
    // checks.
    os::EnvScope scope(once);
    MemDos::WriteLog(u"second");
  }
  EXPECT_EQ(Log(), "- 03:04:05,7\tfirst\r\n- 03:04:05,7\tsecond\r\n");
  for (int d : kept) EXPECT_TRUE(FEnv.FileExists(FDir.Join(dayName(d, u".Txt")))) << d;
  for (int d : purged) {
    EXPECT_FALSE(FEnv.FileExists(FDir.Join(dayName(d, u".Txt")))) << d;
    EXPECT_FALSE(FEnv.FileExists(FDir.Join(dayName(d, u".TCP.Txt")))) << d;
    EXPECT_FALSE(FEnv.FileExists(FDir.Join(dayName(d, u"")))) << d;
  }
  EXPECT_TRUE(FEnv.FileExists(FDir.Join(u"Logs\\20250101.OtherProgram.Txt")));
}

// Files aged 719 and 720 days are rewritten each round, because a round may delete one. The
// 719-day file always stays; the 720-day file goes only when keep is 719.
TEST_F(ExportLog, PurgeWindowBounds) {
  const rtl::TDateTime now = FEnv.Now();
  auto name = [&](int daysAgo) { return FDir.Join(u"L\\" + rtl::FormatDateTime(u"yyyymmdd", now - daysAgo) + u".P.Txt"); };
  std::filesystem::create_directories(FDir.Native() / "L");
  for (int keep : {0, 720, 719}) {
    for (int d : {719, 720}) FDir.WriteFile(u"L\\" + rtl::FormatDateTime(u"yyyymmdd", now - d) + u".P.Txt", "x");
    MemDos::PurgeLogFiles(FDir.Join(u"L"), u"P", keep);
    EXPECT_TRUE(FEnv.FileExists(name(719))) << keep;
    EXPECT_EQ(FEnv.FileExists(name(720)), keep != 719) << keep;
  }
}

// Neither call throws: first the Logs folder cannot be created, then every open fails and the day
// file is locked. The day file reads back empty.
TEST_F(ExportLog, FailuresNeverReachTheCaller) {
  FDir.WriteFile(u"blocker", "x");
  // The folder cannot be made: a file stands where it should be.
  MemDos::WriteLogFile(FDir.Join(u"blocker\\Logs"), u"P", u"lost", 360);
  FEnv.FailAllOpens = true;
  FEnv.Locked.insert(FDir.Join(u"Logs\\20261215.P.Txt"));
  MemDos::WriteLogFile(FDir.Join(u"Logs"), u"P", u"lost too", 360);
  EXPECT_EQ(FDir.ReadFile(u"Logs\\20261215.P.Txt"), "");
}

// A folder text with no backslash is not used: the line lands in Logs\20261215.P.Txt under the
// test directory.
TEST_F(ExportLog, FolderRules) {
  MemDos::WriteLogFile(u"NoBackslash", u"P", u"x", 360);
  EXPECT_EQ(FDir.ReadFile(u"Logs\\20261215.P.Txt"), "- 03:04:05,7\tx\r\n");
}

// The box gets the text unchanged, while the log line gets the tab inserted before ": ".
TEST_F(ExportLog, WriteLogAndShowShowsTheSameText) {
  MemDos::WriteLogAndShow(u"Error : shown");
  ASSERT_EQ(FEnv.MessageBoxes.size(), 1u);
  EXPECT_EQ(FEnv.MessageBoxes[0], u"Error : shown");
  EXPECT_EQ(Log(), "- 03:04:05,7\tError \t: shown\r\n");
}

// ExeBaseName keeps the file part up to its first dot and gives "" when the file part has no dot.
// ReplaceAllText changes its argument too and does not rescan inserted text, so "aba" gives
// "aabaa". An empty pattern changes nothing. CopyRange is 1-based and inclusive. It clips the end,
// gives "" when from is past to, and treats a start below 1 as 1. RightChars clips to the length.
TEST(MemDosText, Routines) {
  EXPECT_EQ(MemDos::ExeBaseName(u"C:\\Hotel\\NightAudit.exe"), u"NightAudit");
  EXPECT_EQ(MemDos::ExeBaseName(u"C:\\Hotel\\night.audit.exe"), u"night");
  EXPECT_EQ(MemDos::ExeBaseName(u"C:\\Hotel.d\\nightaudit"), u"");
  EXPECT_EQ(MemDos::ExeBaseName(u""), u"");
  String t = u"aba";
  EXPECT_EQ(MemDos::ReplaceAllText(u"a", u"aa", t), u"aabaa");
  EXPECT_EQ(t, u"aabaa");
  String u = u"abc";
  EXPECT_EQ(MemDos::ReplaceAllText(u"", u"x", u), u"abc");
  EXPECT_EQ(MemDos::DoubleToSingleQuotes(u" AND MarkAsDeleted = \"0\""), u" AND MarkAsDeleted = '0'");
  EXPECT_EQ(MemDos::EscapeControlChars(u"a\nb\tc\x1f"), u"a[10]b\tc[31]");
  EXPECT_EQ(MemDos::CopyRange(u"abcdef", 2, 4), u"bcd");
  EXPECT_EQ(MemDos::CopyRange(u"abcdef", 5, 99), u"ef");
  EXPECT_EQ(MemDos::CopyRange(u"abcdef", 4, 3), u"");
  EXPECT_EQ(MemDos::CopyRange(u"abcdef", -1, 2), u"ab");
  EXPECT_EQ(MemDos::RightChars(u"abcdef", 2), u"ef");
  EXPECT_EQ(MemDos::RightChars(u"abc", 7), u"abc");
  EXPECT_EQ(MemDos::NullToZeroInt(-4), -4);
  EXPECT_EQ(MemDos::AddDate(3, 10.5), 13.5);
}

// Requests of 0 and 9 ms return within 5 ms, while 125 ms waits at least 100.
TEST(MemDosDelay, ShortRequestsReturnAtOnceAndLongOnesWait) {
  auto elapsed = [](int ms) {
    auto t0 = std::chrono::steady_clock::now();
    MemDos::Delay(ms);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  };
  EXPECT_LT(elapsed(0), 5);
  EXPECT_LT(elapsed(9), 5);
  auto waited = elapsed(125);
  EXPECT_GE(waited, 100);
  EXPECT_LT(waited, 1000);
}

}  // namespace
