/*
 * Tests key existence on Windows by opening the key for reading, in the requested registry view,
 * and closing it at once.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/os/Registry.h"

namespace os {

bool RegistryKeyExists(TRegistryRoot ARoot, const String& AKey, TRegistryView AView) {
  HKEY root = ARoot == TRegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  REGSAM access = KEY_READ | (AView == TRegistryView::Wow32 ? KEY_WOW64_32KEY : 0);
  HKEY key = nullptr;
  // Any failure, a missing key or denied access alike, reports false.
  if (RegOpenKeyExW(root, reinterpret_cast<const wchar_t*>(AKey.c_str()), 0, access, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

}  // namespace os
