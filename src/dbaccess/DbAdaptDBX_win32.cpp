/*
 * Searches the 32-bit view of HKEY_LOCAL_MACHINE for an installed SQL Server Native Client.
 */
#include "dbaccess/DbAdaptDBX.h"
#include "platform/os/Registry.h"

String TPSQLConnection::ProbeNativeClient() {
  return NativeClientFromRegistry([](const String& key) {
    return os::RegistryKeyExists(os::TRegistryRoot::LocalMachine, key, os::TRegistryView::Wow32);
  });
}
