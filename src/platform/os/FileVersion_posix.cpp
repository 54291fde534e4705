/*
 * On posix no file carries a version block, so every call returns false and leaves its outputs
 * untouched.
 */
#include "platform/os/FileVersion.h"

namespace os {

bool GetFileVersionInfo(const String&, std::vector<uint8_t>&) {
  return false;
}
bool VerQueryFileVersion(const std::vector<uint8_t>&, uint32_t&, uint32_t&) {
  return false;
}
bool VerQueryTranslation(const std::vector<uint8_t>&, uint16_t&, uint16_t&) {
  return false;
}
bool VerQueryString(const std::vector<uint8_t>&, const String&, String&) {
  return false;
}

}  // namespace os
