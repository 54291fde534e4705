// An Env for tests of a host that runs from a folder: the executable and this library's module
// are in it (so the connection file is looked for there), and the environment is empty.
#pragma once

#include "platform/os/Env.h"
#include "support/TempDir.h"

class HostEnv : public os::ForwardingEnv {
 public:
  explicit HostEnv(const TempDir& dir) : FDir(dir) {}
  String ExecutablePath() override { return FDir.Join(u"Host.exe"); }
  String ModulePath() override { return FDir.Join(u"Host.exe"); }
  String GetEnvironmentVariable(const String&) override { return String(); }

 private:
  const TempDir& FDir;
};
