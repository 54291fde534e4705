/*
 * Windows-only checks: the version resource read from this test executable, storing an environment
 * variable both in the user's registry key and in the process, and RaiseLastOSError reporting the
 * thread's last-error value.
 */
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// Our own functions share names with these macros.
#undef GetEnvironmentVariable
#undef SetEnvironmentVariable

#include "classlib/Win32CL.h"
#include "platform/os/System.h"

namespace {

TEST(Win32CLWindows, FileVersionOfThisExecutable) {
  // tests/classlib/Version.rc gives this executable its version resource.
  TVersionNumber v = TWin32CL::GetFileVersion(os::ExecutablePath());
  // These parts and the two texts below come from the executable's version resource.
  EXPECT_EQ(v.V1, 5);
  EXPECT_EQ(v.V2, 2);
  EXPECT_EQ(v.V3, 1);
  EXPECT_EQ(v.V4, 17);
  EXPECT_EQ(v.Comments, u"Test build");
  EXPECT_EQ(v.SubVersionRevision, u"r1234");
}

TEST(Win32CLWindows, SetEnvironmentVariableStoresForTheUserAndTheProcess) {
  ASSERT_TRUE(TWin32CL::SetEnvironmentVariable(u"QUORVEL_TEST_STORED", u"yes", true));
  EXPECT_EQ(os::GetEnvironmentVariable(u"QUORVEL_TEST_STORED"), u"yes");
  wchar_t buf[64];
  // RegGetValueW takes and returns the size in bytes, so it is sizeof, not the element count.
  DWORD size = sizeof buf;
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Environment", L"QUORVEL_TEST_STORED", RRF_RT_REG_SZ, nullptr,
                         buf, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(String(reinterpret_cast<const char16_t*>(buf)), u"yes");
  // Both the registry value and the process variable are removed so reruns start clean.
  RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Environment", L"QUORVEL_TEST_STORED");
  os::SetEnvironmentVariable(u"QUORVEL_TEST_STORED", u"");
}

TEST(Win32CLWindows, RaiseLastOSErrorUsesTheThreadsError) {
  // Set directly before the call, so that RaiseLastOSError reports the system message for
  // ERROR_FILE_NOT_FOUND.
  SetLastError(ERROR_FILE_NOT_FOUND);
  try {
    TWin32CL::RaiseLastOSError(u"TFileCL", u"Open", u"Open failed", u"", u"");
  } catch (const EQuorvelException& e) {
    EXPECT_EQ(e.Message(), u"TFileCL.Open: Open failed: " + os::SysErrorMessage(ERROR_FILE_NOT_FOUND));
    EXPECT_GT(e.Message().size(), String(u"TFileCL.Open: Open failed: ").size());
  }
}

}  // namespace
