/*
 * Implements the system services on posix with procfs, the dynamic loader, the password database
 * and the C environment; calls with no posix counterpart return fixed results. Paths come back
 * through FromNativePath, so they carry "\" delimiters.
 */
#include <dlfcn.h>
#include <errno.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "platform/os/Path.h"
#include "platform/os/System.h"

namespace os {

String ExecutablePath() {
  std::string buf(4096, '\0');
  // Reads the procfs link to the running executable; readlink adds no terminating zero, so the
  // length it returns sizes the string.
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return String();
  buf.resize(static_cast<size_t>(n));
  return FromNativePath(buf);
}

String ModulePath() {
  Dl_info info{};
  // dladdr on this function's own address finds the shared object holding this code; when that
  // fails the executable is reported.
  if (::dladdr(reinterpret_cast<void*>(&ModulePath), &info) == 0 || !info.dli_fname) return ExecutablePath();
  std::string name = info.dli_fname;
  // A relative loader name is resolved against the current directory at the time of the call.
  if (!name.empty() && name[0] != '/') {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) name = std::string(cwd) + "/" + name;
  }
  return FromNativePath(name);
}

String GetEnvironmentVariable(const String& name) {
  const char* v = std::getenv(rtl::ToUtf8(name).c_str());
  // An unset variable and an empty one both give the empty string.
  return v ? rtl::FromUtf8(v) : String();
}

void ProcessMessages() {}

String UserName() {
  struct passwd pw;
  struct passwd* found = nullptr;
  char buf[4096];
  // Looks up the effective user in the password database with the reentrant call; when that fails
  // the USER variable is used.
  if (::getpwuid_r(::geteuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name)
    return rtl::FromUtf8(found->pw_name);
  return GetEnvironmentVariable(u"USER");
}

String TempPath() {
  String dir = GetEnvironmentVariable(u"TMPDIR");
  if (dir.empty()) dir = u"/tmp";
  // The round trip through FromNativePath turns "/tmp" into "\tmp\".
  return IncludeTrailingPathDelimiter(FromNativePath(rtl::ToUtf8(dir)));
}

bool SetEnvironmentVariable(const String& name, const String& value) {
  const std::string n = rtl::ToUtf8(name);
  // Names that are empty or hold "=" are refused before setenv is called.
  if (n.empty() || n.find('=') != std::string::npos) return false;
  return (value.empty() ? ::unsetenv(n.c_str()) : ::setenv(n.c_str(), rtl::ToUtf8(value).c_str(), 1)) == 0;
}

bool SetPersistentEnvironmentVariable(const String&, const String&, bool) {
  return false;
}

bool ExpandEnvironmentStrings(const String& text, String& expanded) {
  // As Windows does it: a name that is not set keeps its first "%", and its closing "%" may open
  // the next reference.
  expanded.clear();
  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find(u'%', i);
    if (open == String::npos) break;
    size_t close = text.find(u'%', open + 1);
    if (close == String::npos) break;
    expanded += text.substr(i, open - i);
    const String name = text.substr(open + 1, close - open - 1);
    // An empty name, from "%%", is never looked up: "a%%b" stays "a%%b", and "%A%%B%" with only
    // B=x set gives "%A%x".
    const char* value = name.empty() ? nullptr : std::getenv(rtl::ToUtf8(name).c_str());
    if (value) {
      expanded += rtl::FromUtf8(value);
      i = close + 1;
    } else {
      expanded += u'%' + name;
      i = close;
    }
  }
  expanded += text.substr(i);
  // Always succeeds; an unmatched "%" and the text after it are copied unchanged.
  return true;
}

bool IsDebuggerPresent() {
  std::ifstream status("/proc/self/status");
  // A nonzero TracerPid means some process is tracing this one, a debugger or any other tracer;
  // without the file the answer is false.
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
  return false;
}

uint32_t GetLastOSError() {
  // errno is kept per thread, like the Windows last error.
  return static_cast<uint32_t>(errno);
}

String SysErrorMessage(uint32_t code) {
  // The text comes from the generic error category, the C library's message for that errno value.
  return rtl::FromUtf8(std::generic_category().message(static_cast<int>(code)));
}

bool CreateGuid(TGuid& guid) {
  try {
    // std::random_device may throw when no entropy source is available; that is reported as false.
    std::random_device device;
    guid.D1 = device();
    uint32_t r = device();
    guid.D2 = static_cast<uint16_t>(r);
    // D2 takes the low 16 bits of r, D3 twelve of its upper bits with the top four set to the
    // version.
    guid.D3 = static_cast<uint16_t>(((r >> 16) & 0x0FFF) | 0x4000);  // version 4
    for (int i = 0; i < 8; i += 4) {
      // Each 32-bit word fills four D4 bytes, lowest byte first.
      uint32_t w = device();
      for (int k = 0; k < 4; ++k) guid.D4[i + k] = static_cast<uint8_t>(w >> (8 * k));
    }
    guid.D4[0] = static_cast<uint8_t>((guid.D4[0] & 0x3F) | 0x80);  // the RFC 4122 variant
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace os
