/*
 * Creates a uniquely named folder under the system temporary folder when constructed and deletes
 * it with all its contents when destroyed, ignoring any error; files are then read and written by
 * name inside it as raw bytes.
 */
#include "support/TempDir.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  // The random number differs between processes and the counter between folders made in one
  // process, so parallel tests don't share a folder.
  FPath = base / ("quorvel-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(FPath);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(FPath, ec);
}

String TempDir::Path() const { return os::FromNativePath(FPath.string()); }

std::string TempDir::ReadFile(const String& name) const {
  std::ifstream in(os::NativePath(Join(name)), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TempDir::WriteFile(const String& name, const std::string& bytes) const {
  std::ofstream out(os::NativePath(Join(name)), std::ios::binary);
  out << bytes;
}
