// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>

#include "platform/os/Path.h"
#include "platform/rtl/Text.h"

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Native() const { return FPath; }
  // The folder as the system names it (a Windows path; "\" between folders).
  String Path() const;
  String Join(const String& name) const { return Path() + u"\\" + name; }
  std::string ReadFile(const String& name) const;
  void WriteFile(const String& name, const std::string& bytes) const;

 private:
  std::filesystem::path FPath;
};
