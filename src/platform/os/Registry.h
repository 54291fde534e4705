// The registry. Windows: the system's. Posix has none; a small store stands in for it: an ini
// file whose section names are the full key paths, each starting with its root's name as in
// exported registry files ("[HKEY_LOCAL_MACHINE\SOFTWARE\Vendor\Product]"). A key exists when
// its section, or one of its subkeys' sections, is in the file. Tests point the store elsewhere.
#pragma once

#include "platform/rtl/Text.h"

namespace os {

enum class TRegistryRoot { CurrentUser, LocalMachine };

// Native: the process's own view. Wow32: the 32-bit programs' view on 64-bit Windows (the same
// as Native in a 32-bit process and on posix).
enum class TRegistryView { Native, Wow32 };

// Whether the key (a path below the root, "\" between its parts) exists and may be read.
bool RegistryKeyExists(TRegistryRoot ARoot, const String& AKey, TRegistryView AView = TRegistryView::Native);

// The root's name as the registry's own tools write it: "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE".
String RegistryRootName(TRegistryRoot ARoot);

#ifndef _WIN32
// The store's file: the one installed by a RegistryStoreScope, else "registry" in the user's
// configuration folder ($XDG_CONFIG_HOME or $HOME/.config) + "/quorvel".
String RegistryStoreFile();

class RegistryStoreScope {
 public:
  explicit RegistryStoreScope(const String& AFileName);
  ~RegistryStoreScope();
  RegistryStoreScope(const RegistryStoreScope&) = delete;
  RegistryStoreScope& operator=(const RegistryStoreScope&) = delete;

 private:
  String FSaved;
};
#endif

}  // namespace os
