#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// Our own members share names with these macros.
#undef GetEnvironmentVariable

#include "platform/os/System.h"

namespace os {
namespace {

String ModuleFileName(HMODULE module) {
  wchar_t buf[32768];
  DWORD n = GetModuleFileNameW(module, buf, 32768);
  return String(reinterpret_cast<const char16_t*>(buf), n);
}

}  // namespace

String ExecutablePath() { return ModuleFileName(nullptr); }

String ModulePath() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ModulePath), &module);
  return ModuleFileName(module);
}

String GetEnvironmentVariable(const String& name) {
  wchar_t buf[32768];
  DWORD n = ::GetEnvironmentVariableW(reinterpret_cast<const wchar_t*>(name.c_str()), buf, 32768);
  if (n == 0 || n >= 32768) return String();
  return String(reinterpret_cast<const char16_t*>(buf), n);
}

void ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace os
