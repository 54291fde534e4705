/*
 * On POSIX there is no remote-session client name and the color depth is 0. A persistent
 * SetEnvironmentVariable fails and leaves the process variable unset, and the executable has no
 * version resource.
 */
#include <gtest/gtest.h>

#include "classlib/Win32CL.h"
#include "platform/os/Env.h"
#include "platform/os/System.h"

namespace {

TEST(Win32CLPosix, NoRemoteSessionNoPersistentEnvironmentNoVersionResource) {
  EXPECT_EQ(os::SystemEnv().RemoteSessionClientName(), u"");
  EXPECT_EQ(TWin32CL::GetColorDepth(), 0);
  EXPECT_FALSE(TWin32CL::SetEnvironmentVariable(u"QUORVEL_TEST_STORED", u"1", true));
  EXPECT_EQ(os::GetEnvironmentVariable(u"QUORVEL_TEST_STORED"), u"") << "not stored, so not set either";
  TVersionNumber v = TWin32CL::GetFileVersion(os::ExecutablePath());
  EXPECT_EQ(v.V1 + v.V2 + v.V3 + v.V4, 0);
}

}  // namespace
