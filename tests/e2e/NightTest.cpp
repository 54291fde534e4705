// The plug-in as the host sees it: loaded from its file, called through its exports.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "NightRunner.h"
#include "PluginLoader.h"
#include "export/OstrelExports.h"
#include "platform/os/Path.h"
#include "support/TempDir.h"

namespace {

// Paths compiled in are the build machine's; under wine they live on the drive that maps "/".
std::string HostPath(const char* path) {
#if defined(_WIN32)
  if (path[0] == '/') return std::string("Z:") + path;
#endif
  return path;
}

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Night : public ::testing::Test {
 protected:
  Night() : Plugin(HostPath(QUORVEL_PLUGIN_PATH)) {}
  PluginLoader Plugin;
  TempDir Out;
};

TEST_F(Night, EveryExportIsThereByNameAndOrdinal) {
  ASSERT_TRUE(Plugin.Loaded()) << Plugin.Error();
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
  const NightReport report = RunNight(Plugin, HostPath(QUORVEL_SAMPLES_DIR), Out.Path());
  EXPECT_TRUE(report.StrayWrites.empty()) << report.StrayWrites.front();
  for (const auto& c : report.Calls) EXPECT_TRUE(c.Ok) << c.Call;
  for (const char* name : {"BR261214.DAT", "DB261214.DAT"}) {
    const std::string expected = Read(std::filesystem::path(HostPath(QUORVEL_SAMPLES_DIR)) / "expected" / name);
    ASSERT_FALSE(expected.empty()) << name;
    EXPECT_EQ(Read(Out.Native() / name), expected) << name;
  }
}

TEST_F(Night, UnloadRunsTheShutdownAndTheLibraryCanBeLoadedAgain) {
  ASSERT_TRUE(Plugin.Loaded());
  auto vars = reinterpret_cast<ostrel_abi::HolderCall>(Plugin.Find("SetBookKeepingVars"));
  std::vector<unsigned char> rec(7138, 0);
  void* holder = rec.data();
  EXPECT_TRUE(vars(&holder, 0));
  auto t0 = std::chrono::steady_clock::now();
  Plugin.Unload();
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100)) << "the 125 ms pause at unload";
  PluginLoader again(HostPath(QUORVEL_PLUGIN_PATH));
  EXPECT_TRUE(again.Loaded()) << again.Error();
}

}  // namespace
