#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/os/Path.h"
#include "platform/os/System.h"

namespace os {

String ExecutablePath() {
  std::string buf(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return String();
  buf.resize(static_cast<size_t>(n));
  return FromNativePath(buf);
}

String ModulePath() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&ModulePath), &info) == 0 || !info.dli_fname) return ExecutablePath();
  std::string name = info.dli_fname;
  if (!name.empty() && name[0] != '/') {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) name = std::string(cwd) + "/" + name;
  }
  return FromNativePath(name);
}

String GetEnvironmentVariable(const String& name) {
  const char* v = std::getenv(rtl::ToUtf8(name).c_str());
  return v ? rtl::FromUtf8(v) : String();
}

void ProcessMessages() {}

}  // namespace os
