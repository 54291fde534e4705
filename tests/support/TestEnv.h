// An Env for tests: the current folder is a temporary folder, the clock stands where the test puts
// it, message boxes are captured, and chosen files can be made impossible to open.
#pragma once

#include <set>
#include <vector>

#include "platform/os/Env.h"
#include "support/TempDir.h"

class TestEnv : public os::ForwardingEnv {
 public:
  explicit TestEnv(const TempDir& currentDir) : FCurrentDir(currentDir.Path()) {}

  String GetCurrentDir() override { return FCurrentDir; }
  rtl::TDateTime Now() override { return FNow; }
  void MessageBox(const String& text, const String&) override { MessageBoxes.push_back(text); }
  os::FileHandle OpenFile(const String& path, os::OpenMode mode, int& error) override {
    if (Locked.count(path) || (FailAllOpens && mode == os::OpenMode::Append)) {
      error = 32;  // the file is in use by another process
      return os::InvalidFileHandle;
    }
    os::FileHandle h = FTarget.OpenFile(path, mode, error);
    if (h != os::InvalidFileHandle && FullDisk.count(path)) FFullHandles.insert(h);
    return h;
  }
  bool WriteFile(os::FileHandle h, const void* data, size_t size, int& error) override {
    if (FFullHandles.count(h)) {
      error = 112;
      return false;
    }
    return FTarget.WriteFile(h, data, size, error);
  }

  // The host's executable and this library's module, as the connection file's search sees them
  // (the real ones unless set); the environment is empty once they are set.
  String ExecutablePath() override { return FExe.empty() ? FTarget.ExecutablePath() : FExe; }
  String ModulePath() override { return FExe.empty() ? FTarget.ModulePath() : FExe; }
  String GetEnvironmentVariable(const String& name) override {
    return FExe.empty() ? FTarget.GetEnvironmentVariable(name) : String();
  }
  void SetExecutable(const String& path) { FExe = path; }

  void SetNow(rtl::TDateTime now) { FNow = now; }

  std::vector<String> MessageBoxes;
  std::set<String> Locked;
  bool FailAllOpens = false;
  std::set<String> FullDisk;  // files whose writes fail as on a full disk


 private:
  std::set<os::FileHandle> FFullHandles;
  String FCurrentDir;
  String FExe;
  rtl::TDateTime FNow = rtl::EncodeDateTime(2026, 12, 15, 3, 4, 5, 7);
};
