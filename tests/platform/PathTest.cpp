/*
 * Exercises the path helpers on backslash-separated paths, their conversion to and from this
 * backend's native form, directory creation inside a temporary folder, and the executable and
 * environment queries.
 */
#include <gtest/gtest.h>

#include "platform/os/Env.h"
#include "platform/os/Path.h"
#include "platform/os/System.h"
#include "platform/rtl/Exception.h"
#include "support/TempDir.h"

namespace {

TEST(Path, SplitsWindowsPaths) {
  EXPECT_EQ(os::ExtractFileName(u"C:\\Hotel\\NightAudit.exe"), u"NightAudit.exe");
  EXPECT_EQ(os::ExtractFilePath(u"C:\\Hotel\\NightAudit.exe"), u"C:\\Hotel\\");
  EXPECT_EQ(os::ExtractFileDir(u"C:\\Hotel\\NightAudit.exe"), u"C:\\Hotel");
  // At a drive root the directory keeps its trailing backslash, so the result is never a bare
  // drive.
  EXPECT_EQ(os::ExtractFileDir(u"C:\\x.exe"), u"C:\\");
  // Only a dot in the last path component counts; the dot in the folder name is ignored.
  EXPECT_EQ(os::ExtractFileExt(u"C:\\a.b\\night.audit.exe"), u".exe");
  EXPECT_EQ(os::ChangeFileExt(u"C:\\a\\UserId.Sys", u".ini"), u"C:\\a\\UserId.ini");
  EXPECT_EQ(os::IncludeTrailingPathDelimiter(u"C:\\a"), u"C:\\a\\");
  EXPECT_EQ(os::IncludeTrailingPathDelimiter(u"C:\\a\\"), u"C:\\a\\");
  EXPECT_EQ(os::ExcludeTrailingPathDelimiter(u"C:\\a\\"), u"C:\\a");
}

TEST(Path, NativeFormOfThisBackend) {
#if defined(_WIN32)
  EXPECT_EQ(os::NativePath(u"C:\\Hotel\\ø"), "C:\\Hotel\\\xC3\xB8");
#else
  // On POSIX backslashes become slashes and the text is encoded as UTF-8, so ø becomes two bytes.
  EXPECT_EQ(os::NativePath(u"\\tmp\\Hotel\\ø"), "/tmp/Hotel/\xC3\xB8");
  EXPECT_EQ(os::FromNativePath("/tmp/a"), u"\\tmp\\a");
#endif
}

TEST(Path, ForceDirectoriesCreatesEveryMissingParent) {
  TempDir dir;
  String deep = dir.Join(u"a\\b\\c");
  EXPECT_TRUE(os::ForceDirectories(deep));
  EXPECT_TRUE(os::CurrentEnv().DirectoryExists(deep));
  EXPECT_TRUE(os::ForceDirectories(deep + u"\\"));
  dir.WriteFile(u"file", "x");
  // A plain file in the way makes creation fail with false rather than an exception; only the
  // empty path throws.
  EXPECT_FALSE(os::ForceDirectories(dir.Join(u"file\\sub")));
  EXPECT_THROW(os::ForceDirectories(u""), rtl::EInOutError);
}

TEST(System, ExecutableAndEnvironment) {
  EXPECT_FALSE(os::ExecutablePath().empty());
  EXPECT_FALSE(os::ModulePath().empty());
  EXPECT_EQ(os::GetEnvironmentVariable(u"QUORVEL_SURELY_UNSET_VARIABLE"), u"");
}

}  // namespace
