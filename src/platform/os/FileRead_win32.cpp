/*
 * Reads a whole file on Windows with the wide-character file API, in 4096-byte chunks; the path is
 * passed as UTF-16 without mapping.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/os/FileRead.h"

namespace os {

bool ReadFileBytes(const String& path, std::string& bytes) {
  bytes.clear();
  // Only an existing file is opened, and other handles may keep reading or writing it meanwhile.
  HANDLE h =
      CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  char buf[4096];
  DWORD n = 0;
  // The loop ends at end of file, when ReadFile succeeds with zero bytes, or at the first failed
  // read, which clears the partial data.
  bool ok = true;
  while ((ok = ::ReadFile(h, buf, sizeof buf, &n, nullptr) != 0) && n > 0) bytes.append(buf, n);
  CloseHandle(h);
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace os
