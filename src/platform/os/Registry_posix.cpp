/*
 * Answers registry key lookups on posix from an ini file's section names; the file comes from a
 * process-wide override that RegistryStoreScope sets and restores.
 */
#include "platform/os/IniFile.h"
#include "platform/os/Registry.h"
#include "platform/os/System.h"

namespace os {
namespace {

String gStoreFile;  // installed by a scope; empty: the user's store

}  // namespace

String RegistryStoreFile() {
  if (!gStoreFile.empty()) return gStoreFile;
  String config = GetEnvironmentVariable(u"XDG_CONFIG_HOME");
  if (config.empty()) config = GetEnvironmentVariable(u"HOME") + u"/.config";
  return config + u"/quorvel/registry";
}

// Each scope restores the file it found, so nested scopes unwind in reverse order; the override is
// one global shared by all threads.
RegistryStoreScope::RegistryStoreScope(const String& AFileName) : FSaved(gStoreFile) {
  gStoreFile = AFileName;
}

RegistryStoreScope::~RegistryStoreScope() {
  gStoreFile = FSaved;
}

// The view is ignored, and the store file is read again on every call.
bool RegistryKeyExists(TRegistryRoot ARoot, const String& AKey, TRegistryView) {
  const String key = RegistryRootName(ARoot) + u"\\" + AKey;
  rtl::TStringList sections;
  TIniFile(RegistryStoreFile()).ReadSections(sections);
  for (int i = 0; i < sections.Count(); ++i) {
    const String& section = sections[i];
    if (rtl::SameText(section, key)) return true;
    // A subkey counts only at a part boundary: for key "HKEY_CURRENT_USER\Software\A", "...\A\B"
    // matches but "...\AB" does not.
    if (section.size() > key.size() && section[key.size()] == u'\\' &&
        rtl::SameText(std::u16string_view(section).substr(0, key.size()), key))
      return true;
  }
  return false;
}

}  // namespace os
