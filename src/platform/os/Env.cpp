/*
 * Holds the process-wide Env pointer. CurrentEnv returns the installed Env or the system one, and
 * EnvScope swaps an Env in and restores the previous one on exit, so scopes nest.
 */
#include "platform/os/Env.h"

#include "platform/os/System.h"

namespace os {
namespace {
Env* gCurrent = nullptr;
}

Env& CurrentEnv() {
  return gCurrent ? *gCurrent : SystemEnv();
}

String Env::ExecutablePath() {
  return os::ExecutablePath();
}
String Env::ModulePath() {
  return os::ModulePath();
}
String Env::GetEnvironmentVariable(const String& name) {
  return os::GetEnvironmentVariable(name);
}

EnvScope::EnvScope(Env& env) : FSaved(gCurrent) {
  gCurrent = &env;
}
EnvScope::~EnvScope() {
  gCurrent = FSaved;
}

}  // namespace os
