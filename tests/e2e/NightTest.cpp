// The plug-in as the host sees it: loaded from its file, called through its exports.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "NightRunner.h"
#include "PluginLoader.h"
#include "export/HostRecords.h"
#include "export/MemDos.h"
#include "export/OstrelExports.h"
#include "platform/os/Env.h"
#include "platform/os/System.h"
#include "platform/rtl/Format.h"
#include "platform/os/Path.h"
#include "support/TempDir.h"

namespace {

// Paths compiled in are the build machine's; under wine they live on the drive that maps "/".
std::string HostPath(const char* path) {
#if defined(_WIN32)
  // Only absolute POSIX paths change, so "/build/plugin.dll" becomes "Z:/build/plugin.dll", and
  // relative paths pass through unchanged.
  if (path[0] == '/') return std::string("Z:") + path;
#endif
  return path;
}

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test loads the plug-in anew from the compiled-in path and gets its own temporary output
// folder.
class Night : public ::testing::Test {
 protected:
  Night() : Plugin(HostPath(QUORVEL_PLUGIN_PATH)) {}
  PluginLoader Plugin;
  TempDir Out;
};

TEST_F(Night, EveryExportIsThereByNameAndOrdinal) {
  ASSERT_TRUE(Plugin.Loaded()) << Plugin.Error();
  // Every listed export must resolve by name, and on Windows its ordinal must lead to the same
  // address.
  for (const auto& e : ostrel_abi::Exports) {
    void* byName = Plugin.Find(e.Name);
    EXPECT_NE(byName, nullptr) << e.Name;
#if defined(_WIN32)
    EXPECT_EQ(Plugin.FindOrdinal(e.Ordinal), byName) << e.Name << " @" << e.Ordinal;
#endif
  }
}

TEST_F(Night, ABalancedNightWritesBothFilesAndTouchesNoOtherRecordByte) {
  ASSERT_TRUE(Plugin.Loaded()) << Plugin.Error();
  // RunNight drives the sample night through the plug-in into Out; the report holds each call's
  // outcome and any stray record writes it detected.
  const NightReport report = RunNight(Plugin, HostPath(QUORVEL_SAMPLES_DIR), Out.Path());
  EXPECT_TRUE(report.StrayWrites.empty()) << report.StrayWrites.front();
  for (const auto& c : report.Calls) EXPECT_TRUE(c.Ok) << c.Call;
  for (const char* name : {"BR261214.DAT", "DB261214.DAT"}) {
    const std::string expected = Read(std::filesystem::path(HostPath(QUORVEL_SAMPLES_DIR)) / "expected" / name);
    // A missing output file also reads as empty, so an empty expected file is rejected first
    // rather than letting the comparison pass.
    ASSERT_FALSE(expected.empty()) << name;
    EXPECT_EQ(Read(Out.Native() / name), expected) << name;
  }
}

TEST_F(Night, UnloadRunsTheShutdownAndTheLibraryCanBeLoadedAgain) {
  ASSERT_TRUE(Plugin.Loaded());
  auto vars = reinterpret_cast<ostrel_abi::HolderCall>(Plugin.Find("SetBookKeepingVars"));
  // A zeroed 7138-byte record is enough for the vars call to give the plug-in bookkeeping state to
  // tear down at unload.
  std::vector<unsigned char> rec(7138, 0);
  void* holder = rec.data();
  EXPECT_TRUE(vars(&holder, 0));
  auto t0 = std::chrono::steady_clock::now();
  Plugin.Unload();
  // Only a lower bound is checked, and it sits below the pause named in the message.
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100)) << "the 125 ms pause at unload";
  // A fresh loader for the same file must succeed after the unload.
  PluginLoader again(HostPath(QUORVEL_PLUGIN_PATH));
  EXPECT_TRUE(again.Loaded()) << again.Error();
}

// An unbalanced night through the library's exports; the footer needs the database.
class UnbalancedNight : public Night {
 protected:
  // QUORVEL_HOME is emptied before and after each test so a folder set by one test does not carry
  // into the next.
  UnbalancedNight() { os::SetEnvironmentVariable(u"QUORVEL_HOME", u""); }
  ~UnbalancedNight() override { os::SetEnvironmentVariable(u"QUORVEL_HOME", u""); }

  // The footer's answer; the log lines the call added.
  bool Footer(std::string& logged) {
    namespace bk = hostrec::bk;
    // The log path is the current folder, then "Logs", then today's date as yyyymmdd, the
    // executable's base name and ".Txt".
    const String logName = os::CurrentEnv().GetCurrentDir() + u"\\Logs\\" +
                           rtl::FormatDateTime(u"yyyymmdd", rtl::SystemNow()) + u"." +
                           MemDos::ExeBaseName(os::ExecutablePath()) + u".Txt";
    // The log's size before the calls, so that only the lines they add are returned.
    const std::string before = Read(os::NativePath(logName));
    std::vector<unsigned char> rec(bk::MinSize, 0);
    void* holder = rec.data();
    hostrec::SetText(rec.data(), bk::ExportPath, Out.Path());
    hostrec::Set(rec.data(), bk::ExportDate, rtl::EncodeDate(2026, 12, 14));
    hostrec::Set(rec.data(), bk::PostingDate, rtl::EncodeDate(2026, 12, 14));
    hostrec::Set(rec.data(), bk::DecimalChar, u'.');
    // 123456 raw is 12.3456 and is written as 12.35, so the total is not zero and the footer has
    // to balance it through the database.
    hostrec::Set(rec.data(), bk::Amount, int64_t{123456});
    // The calls run in the host's order: vars, open, line, footer, close. Close runs even when the
    // footer fails.
    EXPECT_TRUE(reinterpret_cast<ostrel_abi::HolderCall>(Plugin.Find("SetBookKeepingVars"))(&holder, 0));
    EXPECT_TRUE(reinterpret_cast<ostrel_abi::RecordCall>(Plugin.Find("OpenBookKeepingFile"))(rec.data()));
    EXPECT_TRUE(reinterpret_cast<ostrel_abi::RecordCall>(Plugin.Find("WriteBookKeepingLine"))(rec.data()));
    const bool ok = reinterpret_cast<ostrel_abi::HolderOnlyCall>(Plugin.Find("WriteBookKeepingFooter"))(&holder);
    EXPECT_TRUE(reinterpret_cast<ostrel_abi::RecordCall>(Plugin.Find("CloseBookKeepingFile"))(rec.data()));
    logged = Read(os::NativePath(logName)).substr(before.size());
    return ok;
  }
};

TEST_F(UnbalancedNight, WithoutAConnectionFileTheFooterFailsAndSaysWhy) {
  ASSERT_TRUE(Plugin.Loaded()) << Plugin.Error();
  std::string logged;
  EXPECT_FALSE(Footer(logged));
  EXPECT_NE(logged.find("Error \t: Cannot write Ostrel Footer. - "), std::string::npos) << logged;
  EXPECT_NE(logged.find("UserID.sys file not found"), std::string::npos) << logged;
}

TEST_F(UnbalancedNight, AnUnreachableServerFailsTheFooterWithoutShowingThePassword) {
  ASSERT_TRUE(Plugin.Loaded()) << Plugin.Error();
  // The server is port 1 on the loopback address. The password holds ';' and '}', which are
  // special in ODBC connection strings, and neither fragment may appear in the log.
  Out.WriteFile(u"UserId.Sys",
                "[Database]\r\nServerName=127.0.0.1,1\r\nDatabaseName=Hotel\r\nUserName=night\r\n"
                "PassWord=Sec;ret}pw\r\n");
  // With the home folder holding the connection file, the failure must come from the connection
  // and not from a missing file.
  ASSERT_TRUE(os::SetEnvironmentVariable(u"QUORVEL_HOME", Out.Path()));
  std::string logged;
  EXPECT_FALSE(Footer(logged));
  EXPECT_NE(logged.find("Error \t: Cannot write Ostrel Footer. - "), std::string::npos) << logged;
  EXPECT_EQ(logged.find("UserID.sys file not found"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("ret}pw"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("Sec;"), std::string::npos) << logged;
}

}  // namespace
