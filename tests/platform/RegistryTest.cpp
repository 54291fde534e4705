/*
 * Checks RegistryKeyExists: on POSIX against a text store of bracketed key paths read from a file,
 * on Windows against the system registry.
 */
#include <gtest/gtest.h>

#include "platform/os/Registry.h"
#include "support/TempDir.h"

namespace {

#ifndef _WIN32
TEST(Registry, ThePosixStoreHoldsKeysAndTheirParents) {
  TempDir dir;
  dir.WriteFile(u"registry",
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\Product 11.0]\n"
                "[HKEY_CURRENT_USER\\Software\\Quorvel]\nLast=1\n");
  // While the scope lives, lookups read this file.
  os::RegistryStoreScope scope(dir.Join(u"registry"));
  using os::TRegistryRoot;
  EXPECT_TRUE(os::RegistryKeyExists(TRegistryRoot::LocalMachine, u"SOFTWARE\\Vendor\\Product 11.0"));
  // A parent of a listed key exists too, matched without regard to case, and the Wow32 view reads
  // the same store here.
  EXPECT_TRUE(
      os::RegistryKeyExists(TRegistryRoot::LocalMachine, u"software\\vendor", os::TRegistryView::Wow32));
  // Whole path components must match; a prefix of the last one does not.
  EXPECT_FALSE(os::RegistryKeyExists(TRegistryRoot::LocalMachine, u"SOFTWARE\\Vendor\\Product 1"));
  // Each root has its own keys, so a path listed only under CurrentUser is absent under
  // LocalMachine.
  EXPECT_FALSE(os::RegistryKeyExists(TRegistryRoot::LocalMachine, u"SOFTWARE\\Quorvel"));
  EXPECT_TRUE(os::RegistryKeyExists(TRegistryRoot::CurrentUser, u"Software\\Quorvel"));
}
#else
TEST(Registry, AsksTheSystemRegistry) {
  using os::TRegistryRoot;
  EXPECT_TRUE(
      os::RegistryKeyExists(TRegistryRoot::LocalMachine, u"SOFTWARE\\Microsoft", os::TRegistryView::Wow32));
  EXPECT_FALSE(os::RegistryKeyExists(TRegistryRoot::LocalMachine, u"SOFTWARE\\No Such Vendor Anywhere"));
}
#endif

}  // namespace
