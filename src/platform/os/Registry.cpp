/*
 * Names the roots; any root other than LocalMachine names HKEY_CURRENT_USER.
 */
#include "platform/os/Registry.h"

namespace os {

String RegistryRootName(TRegistryRoot ARoot) {
  return ARoot == TRegistryRoot::LocalMachine ? u"HKEY_LOCAL_MACHINE" : u"HKEY_CURRENT_USER";
}

}  // namespace os
