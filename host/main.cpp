// The host stand-in: loads the plug-in, runs one night through it and shows what it wrote.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "NightRunner.h"
#include "PluginLoader.h"
#include "platform/os/Path.h"

namespace {

// Opens the Windows-style path through its native form. A file that cannot be opened is shown as
// not written.
void PrintFile(const std::string& title, const std::string& windowsPath) {
  std::ifstream in(os::NativePath(rtl::FromUtf8(windowsPath)), std::ios::binary);
  std::cout << "---- " << title << ": " << windowsPath << (in ? "" : " (not written)") << "\n";
  if (in) std::cout << in.rdbuf();
}

}  // namespace

// Exits 2 on wrong usage. It exits 1 when the plug-in does not load, anything throws, or the
// report is not all OK, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <plug-in> <night folder> [export folder]\n", argv[0]);
    return 2;
  }
  try {
    std::filesystem::path exportDir = std::filesystem::absolute(argc > 3 ? argv[3] : "export").lexically_normal();
    // A trailing separator leaves no file name, as in /x/out/, so parent_path turns it into
    // /x/out.
    if (!exportDir.has_filename()) exportDir = exportDir.parent_path();
    std::filesystem::create_directories(exportDir);
    // An absolute path keeps the loader from searching library paths for a bare name.
    PluginLoader plugin(std::filesystem::absolute(argv[1]).string());
    if (!plugin.Loaded()) {
      std::fprintf(stderr, "cannot load %s: %s\n", argv[1], plugin.Error().c_str());
      return 1;
    }
    const NightReport report = RunNight(plugin, argv[2], os::FromNativePath(exportDir.string()));
    for (const auto& c : report.Calls) std::cout << c.Call << ": " << (c.Ok ? "True" : "False") << "\n";
    for (const auto& s : report.StrayWrites) std::cout << "record damaged: " << s << "\n";
    PrintFile("bookkeeping file", report.BookKeepingFile);
    PrintFile("invoice file", report.InvoiceFile);
    std::cout << "---- log: " << (std::filesystem::current_path() / "Logs").string() << "\n";
    // Runs the library's shutdown before main returns, and the destructor's Unload then does
    // nothing.
    plugin.Unload();
    return report.AllOk() ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
}
