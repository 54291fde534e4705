/*
 * Implements the system services on Windows with the wide-character API, passing char16_t strings
 * as wchar_t, both 16-bit UTF-16 there. Calls that fill a caller buffer report a length that,
 * depending on the call, may or may not count the terminating zero, and each function turns it
 * into a String of the exact length.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <objbase.h>
// Our own members share names with these macros.
#undef GetEnvironmentVariable
#undef SetEnvironmentVariable
#undef ExpandEnvironmentStrings
#undef IsDebuggerPresent

#include <vector>

#include "platform/os/System.h"

namespace os {
namespace {

const wchar_t* W(const String& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
String FromW(const wchar_t* s, size_t n) { return String(reinterpret_cast<const char16_t*>(s), n); }

String ModuleFileName(HMODULE module) {
  wchar_t buf[32768];
  // n excludes the terminating zero; on failure it is 0 and the name is empty.
  DWORD n = GetModuleFileNameW(module, buf, 32768);
  return String(reinterpret_cast<const char16_t*>(buf), n);
}

}  // namespace

// A null module handle names the executable.
String ExecutablePath() { return ModuleFileName(nullptr); }

String ModulePath() {
  HMODULE module = nullptr;
  // The address of this function selects the module holding it; the unchanged reference count
  // means nothing needs freeing, and on failure module stays null so the executable is reported.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ModulePath), &module);
  return ModuleFileName(module);
}

String GetEnvironmentVariable(const String& name) {
  wchar_t buf[32768];
  DWORD n = ::GetEnvironmentVariableW(reinterpret_cast<const wchar_t*>(name.c_str()), buf, 32768);
  // 0 means unset or empty; a value that does not fit returns its required size, at least 32768,
  // and is treated as unset.
  if (n == 0 || n >= 32768) return String();
  return String(reinterpret_cast<const char16_t*>(buf), n);
}

void ProcessMessages() {
  MSG msg;
  // Removes and dispatches every queued message for any window of this thread, translating key
  // messages into character messages first, until the queue is empty.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

String UserName() {
  wchar_t buf[256];
  DWORD n = 256;
  // n goes in as the buffer's size in characters and comes back as the count written.
  if (!::GetUserNameW(buf, &n) || n == 0) return String();
  return FromW(buf, n - 1);  // n counts the terminating zero
}

String TempPath() {
  wchar_t buf[MAX_PATH + 1];
  DWORD n = ::GetTempPathW(MAX_PATH + 1, buf);
  // n is the length without the zero; a larger value is the size needed and means the buffer was
  // too small. The system's path already ends in a delimiter.
  if (n == 0 || n > MAX_PATH + 1) return String();
  return FromW(buf, n);
}

bool SetEnvironmentVariable(const String& name, const String& value) {
  // A null value removes the variable.
  return ::SetEnvironmentVariableW(W(name), value.empty() ? nullptr : W(value)) != 0;
}

bool SetPersistentEnvironmentVariable(const String& name, const String& value, bool user) {
  HKEY root = user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
  const wchar_t* path =
      user ? L"Environment" : L"System\\CurrentControlSet\\Control\\Session Manager\\Environment";
  HKEY key = nullptr;
  // The key is created when missing; only the right to set values is asked for.
  if (RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  // REG_SZ data is sized in bytes with its terminating zero: "ab" gives (2+1)*2 = 6.
  const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  LONG written = RegSetValueExW(key, W(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(W(value)), bytes);
  RegCloseKey(key);
  return written == ERROR_SUCCESS;
}

bool ExpandEnvironmentStrings(const String& text, String& expanded) {
  std::vector<wchar_t> buf(256);
  // The result counts the terminating zero and, when larger than the buffer, is the size needed:
  // text expanding to 299 characters returns 300, and the buffer grows to 300.
  DWORD n = ::ExpandEnvironmentStringsW(W(text), buf.data(), static_cast<DWORD>(buf.size()));
  if (n > buf.size()) {
    // Longer than the first buffer: expanded in full rather than cut.
    buf.resize(n);
    n = ::ExpandEnvironmentStringsW(W(text), buf.data(), static_cast<DWORD>(buf.size()));
  }
  // A second result still larger than the buffer, such as after the environment grew between the
  // calls, fails too.
  if (n == 0 || n > buf.size()) return false;
  // n - 1 drops the terminating zero.
  expanded = FromW(buf.data(), n - 1);
  return true;
}

bool IsDebuggerPresent() {
  return ::IsDebuggerPresent() != 0;
}

uint32_t GetLastOSError() {
  return ::GetLastError();
}

String SysErrorMessage(uint32_t code) {
  wchar_t* buf = nullptr;
  // The system allocates the buffer, which LocalFree must release; language 0 lets the system
  // choose the language.
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                           nullptr, code, 0, reinterpret_cast<LPWSTR>(&buf), 0, nullptr);
  String text;
  // Trailing spaces, line breaks and periods are trimmed: "Access is denied.\r\n" becomes "Access
  // is denied"; an unknown code gives the empty string.
  if (buf) {
    while (n > 0 && (buf[n - 1] <= L' ' || buf[n - 1] == L'.')) --n;
    text = FromW(buf, n);
    LocalFree(buf);
  }
  return text;
}

bool CreateGuid(TGuid& guid) {
  GUID g;
  // Any result other than S_OK counts as failure.
  if (CoCreateGuid(&g) != S_OK) return false;
  guid.D1 = g.Data1;
  guid.D2 = g.Data2;
  guid.D3 = g.Data3;
  // The fields map one to one onto the system's GUID.
  for (int i = 0; i < 8; ++i) guid.D4[i] = g.Data4[i];
  return true;
}

}  // namespace os
