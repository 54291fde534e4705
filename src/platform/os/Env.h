// The replaceable seam for the files, folders, clock and message box that the export and its log
// use, and for what the workstation says of itself (computer name, remote-desktop client, display).
// The system backend talks to the operating system; a test installs its own to make a disk full, a
// folder unwritable, a file impossible to append to, the clock stand still, or the process run in
// a remote-desktop session.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Text.h"

namespace os {

using FileHandle = int64_t;
constexpr FileHandle InvalidFileHandle = -1;

enum class OpenMode { CreateTruncate, Append };

class Env {
 public:
  virtual ~Env() = default;

  // Paths are Windows paths ("\" between folders); the posix backend maps them.
  virtual bool FileExists(const String& path) = 0;
  virtual bool DirectoryExists(const String& path) = 0;  // a link to a folder counts
  virtual bool CreateDirectory(const String& path) = 0;  // one level
  virtual bool DeleteFile(const String& path) = 0;
  virtual String GetCurrentDir() = 0;

  // On failure: InvalidFileHandle / false, with the run-time's I/O error number in error.
  virtual FileHandle OpenFile(const String& path, OpenMode mode, int& error) = 0;
  virtual bool WriteFile(FileHandle h, const void* data, size_t size, int& error) = 0;
  virtual bool CloseFile(FileHandle h, int& error) = 0;

  virtual rtl::TDateTime Now() = 0;

  // A modal message box that waits for the user (posix: the text goes to stderr).
  virtual void MessageBox(const String& text, const String& caption) = 0;

  // The computer's name as the system reports it (posix: the host name up to its first "."); empty
  // when the call fails.
  virtual String ComputerName() = 0;
  // The client's name as the terminal services report it when the process runs in a remote-desktop
  // session (a session id above 1); empty otherwise, also when the service cannot be asked (posix:
  // always empty). A name for display and look-up, not an identity.
  virtual String RemoteSessionClientName() = 0;
  // Bits per pixel of the display device; 0 when it cannot be read (posix: no display device).
  virtual int ColorDepth() = 0;
};

// The Env in use: the system's unless a test installed another.
Env& CurrentEnv();
Env& SystemEnv();

// Installs env for the lifetime of the scope (tests).
class EnvScope {
 public:
  explicit EnvScope(Env& env);
  ~EnvScope();
  EnvScope(const EnvScope&) = delete;
  EnvScope& operator=(const EnvScope&) = delete;

 private:
  Env* FSaved;
};

// An Env that forwards every call to another; tests derive from it and override what they break.
class ForwardingEnv : public Env {
 public:
  explicit ForwardingEnv(Env& target = SystemEnv()) : FTarget(target) {}
  bool FileExists(const String& path) override { return FTarget.FileExists(path); }
  bool DirectoryExists(const String& path) override { return FTarget.DirectoryExists(path); }
  bool CreateDirectory(const String& path) override { return FTarget.CreateDirectory(path); }
  bool DeleteFile(const String& path) override { return FTarget.DeleteFile(path); }
  String GetCurrentDir() override { return FTarget.GetCurrentDir(); }
  FileHandle OpenFile(const String& path, OpenMode mode, int& error) override {
    return FTarget.OpenFile(path, mode, error);
  }
  bool WriteFile(FileHandle h, const void* data, size_t size, int& error) override {
    return FTarget.WriteFile(h, data, size, error);
  }
  bool CloseFile(FileHandle h, int& error) override { return FTarget.CloseFile(h, error); }
  rtl::TDateTime Now() override { return FTarget.Now(); }
  void MessageBox(const String& text, const String& caption) override { FTarget.MessageBox(text, caption); }
  String ComputerName() override { return FTarget.ComputerName(); }
  String RemoteSessionClientName() override { return FTarget.RemoteSessionClientName(); }
  int ColorDepth() override { return FTarget.ColorDepth(); }

 protected:
  Env& FTarget;
};

}  // namespace os
