/*
 * Tests the INI reader, which reads the file from disk on each call and matches section and key
 * names without regard to case. Spaces around keys and values are trimmed, a pair of quotes around
 * a value is removed, and a value runs from the first '='. Keys before any section are never
 * found. When two sections share a name the first supplies the value, yet both names are listed. A
 * missing file reads as empty, and both UTF-8 with a byte order mark and ANSI text decode to the
 * same characters.
 */
#include <gtest/gtest.h>

#include "platform/os/IniFile.h"
#include "support/TempDir.h"

namespace {

TEST(IniFile, ReadsKeysAsTheProfileFunctionsDo) {
  TempDir dir;
  dir.WriteFile(u"a.ini",
                "Orphan=before any section\r\n"
                "[Database]\r\n"
                "  ServerName =  [SRV1]  \r\n"
                "databasename=Hotel\r\n"
                "Quoted=\"  spaced  \"\r\n"
                "Single='x'\r\n"
                "Empty=\r\n"
                "PassWord=a=b;c\n"
                "[ database ]\n"
                "ServerName=second section of the same name\n"
                "[Online]\n"
                "ServerName=OnlineSrv\n");
  // No content is read here: later rewrites of the file are still seen.
  os::TIniFile ini(dir.Join(u"a.ini"));
  struct Case {
    const char16_t* section;
    const char16_t* key;
    const char16_t* expected;
  } cases[] = {
      {u"Database", u"ServerName", u"[SRV1]"},
      {u"DATABASE", u"DatabaseName", u"Hotel"},
      {u"Database", u"Quoted", u"  spaced  "},
      {u"Database", u"Single", u"x"},
      {u"Database", u"Empty", u""},
      {u"Database", u"PassWord", u"a=b;c"},
      {u"Database", u"Orphan", u"default"},
      {u"Online", u"ServerName", u"OnlineSrv"},
      {u"Missing", u"ServerName", u"default"},
  };
  // ServerName comes from the first Database section, not " database " below it. "Orphan" lies
  // before any section and falls back to the default.
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadString(c.section, c.key, u"default"), c.expected) << rtl::ToUtf8(c.key);
  EXPECT_TRUE(ini.ValueExists(u"database", u"EMPTY"));
  EXPECT_FALSE(ini.ValueExists(u"Database", u"UserName"));
  EXPECT_TRUE(ini.SectionExists(u"online"));
  rtl::TStringList sections;
  ini.ReadSections(sections);
  // Duplicate section names are kept as written, with their surrounding spaces trimmed.
  EXPECT_EQ(sections.Text(), u"Database\r\ndatabase\r\nOnline\r\n");
}

// The missing file reads as empty, and each rewrite is seen by the same object on the next read.
TEST(IniFile, SeesChangesOnDiskAndReadsAMissingFileAsEmpty) {
  TempDir dir;
  os::TIniFile ini(dir.Join(u"b.ini"));
  EXPECT_EQ(ini.ReadString(u"S", u"K", u"none"), u"none");
  EXPECT_FALSE(ini.SectionExists(u"S"));
  dir.WriteFile(u"b.ini", "[S]\nK=1\n");
  EXPECT_EQ(ini.ReadString(u"S", u"K", u"none"), u"1");
  dir.WriteFile(u"b.ini", "\xEF\xBB\xBF[S]\nK=\xC3\xA6\n");  // UTF-8 with its mark
  EXPECT_EQ(ini.ReadString(u"S", u"K", u""), u"\u00E6");
  dir.WriteFile(u"b.ini", "[S]\nK=\xE6\n");  // the ANSI code page
  EXPECT_EQ(ini.ReadString(u"S", u"K", u""), u"\u00E6");
}

}  // namespace
