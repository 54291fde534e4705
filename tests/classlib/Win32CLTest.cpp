/*
 * Tests TWin32CL's system queries: terminal, computer and user names, module and temp paths, file
 * versions, environment expansion, a write-access probe and OS-error exceptions. Workstation and
 * ReadOnlyDisk derive from os::ForwardingEnv and override single calls. An os::EnvScope holding
 * one of them makes TWin32CL see those answers for as long as the scope lives. Tests without a
 * scope read the real system.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "classlib/Win32CL.h"
#include "platform/os/Env.h"
#include "platform/os/Path.h"
#include "platform/os/System.h"
#include "support/TempDir.h"

namespace {

// A workstation as a test describes it.
class Workstation : public os::ForwardingEnv {
 public:
  Workstation(String computer, String client) : FComputer(std::move(computer)), FClient(std::move(client)) {}
  String ComputerName() override { return FComputer; }
  String RemoteSessionClientName() override { return FClient; }

 private:
  String FComputer, FClient;
};

// A non-empty log-in terminal is returned unchanged. Otherwise the remote client name is used,
// trimmed and upper-cased, unless it is blank or "localhost"; then the trimmed, upper-cased
// computer name is used. "DEFAULT" comes back when that name is empty or has 16 or more
// characters.
TEST(Win32CL, GetTerminal) {
  struct Case {
    const char16_t *login, *computer, *client, *terminal;
  } cases[] = {
      {u"TERM1", u"ws-07", u"reception", u"TERM1"},  // the log-in's terminal, unchanged
      {u"", u"ws-07", u"", u"WS-07"},                // a console session: the computer name
      {u"", u"ws-07", u" reception2 ", u"RECEPTION2"},
      {u"", u"ws-07", u"localhost", u"WS-07"},
      {u"", u" ws-07 ", u"  ", u"WS-07"},
      {u"", u"", u"", u"DEFAULT"},                         // the computer name cannot be read
      {u"", u"a-computer-name-16", u"", u"DEFAULT"},       // longer than the 16-character buffer
      {u"", u"fifteen-chars-x", u"", u"FIFTEEN-CHARS-X"},  // fits it
  };
  for (const auto& c : cases) {
    Workstation station(c.computer, c.client);
    // The replacement lasts only for this iteration, so each case sees its own station.
    os::EnvScope env(station);
    EXPECT_EQ(TWin32CL::GetTerminal(c.login), String(c.terminal))
        << rtl::ToUtf8(c.computer) << "/" << rtl::ToUtf8(c.client);
  }
}

TEST(Win32CL, GetCompNameWithinItsBuffer) {
  Workstation normal(u"ws-07", u"");
  // 256 characters do not fit the buffer GetCompName uses, so the next check expects empty text.
  Workstation tooLong(String(256, u'x'), u"");
  {
    os::EnvScope env(normal);
    EXPECT_EQ(TWin32CL::GetCompName(), u"ws-07");
  }
  os::EnvScope env(tooLong);
  EXPECT_EQ(TWin32CL::GetCompName(), u"");
}

TEST(Win32CL, SystemNamesAreRead) {
  EXPECT_FALSE(TWin32CL::GetCompName().empty());
  EXPECT_FALSE(TWin32CL::GetTerminal(u"").empty());
  EXPECT_FALSE(TWin32CL::GetUser().empty());
  // The tests link the library code into their own executable: that is the module.
  EXPECT_TRUE(std::filesystem::equivalent(os::NativePath(TWin32CL::GetModuleName()),
                                          os::NativePath(os::ExecutablePath())));
  const String temp = TWin32CL::TempPath();
  ASSERT_FALSE(temp.empty());
  // TempPath ends in a backslash, so callers can append a file name directly.
  EXPECT_EQ(temp.back(), u'\\');
}

TEST(Win32CL, FileWithoutVersionResource) {
  TempDir dir;
  dir.WriteFile(u"plain.txt", "no version here");
  TVersionNumber v = TWin32CL::GetFileVersion(dir.Join(u"plain.txt"));
  // The plain file and the missing file both give four zero parts and empty texts.
  EXPECT_EQ(v.V1 + v.V2 + v.V3 + v.V4, 0);
  EXPECT_TRUE(v.Comments.empty());
  EXPECT_TRUE(v.SubVersionRevision.empty());
  v = TWin32CL::GetFileVersion(dir.Join(u"missing.dll"));
  EXPECT_EQ(v.V1 + v.V2 + v.V3 + v.V4, 0);
}

TEST(Win32CL, ExpandEnvironmentVars) {
  ASSERT_TRUE(os::SetEnvironmentVariable(u"QUORVEL_TEST_FOLDER", u"C:\\Hotel"));
  EXPECT_EQ(TWin32CL::ExpandEnvironmentVars(u"no references"), u"no references");
  EXPECT_EQ(TWin32CL::ExpandEnvironmentVars(u"%QUORVEL_TEST_FOLDER%\\Logs"), u"C:\\Hotel\\Logs");
  // A variable that is not set stays as written, percent signs included.
  EXPECT_EQ(TWin32CL::ExpandEnvironmentVars(u"%QUORVEL_NOT_SET_X%\\a"), u"%QUORVEL_NOT_SET_X%\\a");
  const String longText(300, u'a');
  EXPECT_EQ(TWin32CL::ExpandEnvironmentVars(longText + u"%QUORVEL_TEST_FOLDER%"), longText + u"C:\\Hotel")
      << "a long expansion is kept whole";
  // The variable is cleared so later tests start without it.
  os::SetEnvironmentVariable(u"QUORVEL_TEST_FOLDER", u"");
}

// Refuses to create files, as a folder without write access does.
class ReadOnlyDisk : public os::ForwardingEnv {
 public:
  // Every open fails with error 5 and an invalid handle.
  os::FileHandle OpenFile(const String&, os::OpenMode, int& error) override {
    error = 5;
    return os::InvalidFileHandle;
  }
};

// HasWriteAccess takes a folder ending in a backslash or a file path, whose folder is then used.
// It writes a probe file there and deletes it afterwards. A missing folder or a failing open gives
// false.
TEST(Win32CL, HasWriteAccessProbesAndRemovesItsFile) {
  TempDir dir;
  EXPECT_TRUE(TWin32CL::HasWriteAccess(dir.Path() + u"\\"));
  EXPECT_TRUE(TWin32CL::HasWriteAccess(dir.Join(u"some.ini"))) << "the folder of a file path";
  EXPECT_TRUE(std::filesystem::is_empty(dir.Native())) << "the probe file is deleted";
  EXPECT_FALSE(TWin32CL::HasWriteAccess(dir.Join(u"missing\\")));
  ReadOnlyDisk readOnly;
  os::EnvScope env(readOnly);
  EXPECT_FALSE(TWin32CL::HasWriteAccess(dir.Path() + u"\\"));
}

// The message starts with "Class.Method: text: " followed by the system's error text. When a
// function and library are given, a "\r"-led part naming them is added; without them there is no
// "\r" at all.
TEST(Win32CL, RaiseLastOSErrorMessageForms) {
  const String text = os::SysErrorMessage(os::GetLastOSError());
  try {
    TWin32CL::RaiseLastOSError(u"TFileCL", u"Copy", u"Copy failed", u"CopyFileW", u"kernel32");
    FAIL();
  } catch (const EQuorvelException& e) {
    const String& m = e.Message();
    EXPECT_EQ(m.rfind(u"TFileCL.Copy: Copy failed: ", 0), 0u) << rtl::ToUtf8(m);
    EXPECT_NE(m.find(u"\rmethod CopyFileW in kernel32 library."), String::npos) << rtl::ToUtf8(m);
  }
  try {
    TWin32CL::RaiseLastOSError(u"TFileCL", u"Copy", u"Copy failed", u"", u"");
    FAIL();
  } catch (const EQuorvelException& e) {
    EXPECT_EQ(e.Message().rfind(u"TFileCL.Copy: Copy failed: ", 0), 0u);
    EXPECT_EQ(e.Message().find(u"\r"), String::npos);
  }
  (void)text;
}

}  // namespace
