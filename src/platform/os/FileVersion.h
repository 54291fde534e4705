// The version resource of a file, and the values in it as the system's version API reads them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/Text.h"

namespace os {

// The version block of the file; false when the file has none (posix: module files carry none).
bool GetFileVersionInfo(const String& path, std::vector<uint8_t>& block);
// The file version of the fixed block: the most and the least significant 32 bits.
bool VerQueryFileVersion(const std::vector<uint8_t>& block, uint32_t& ms, uint32_t& ls);
// The first language and code page of "\VarFileInfo\Translation".
bool VerQueryTranslation(const std::vector<uint8_t>& block, uint16_t& language, uint16_t& codePage);
// The text at a path of the block, such as "\StringFileInfo\040904B0\Comments".
bool VerQueryString(const std::vector<uint8_t>& block, const String& path, String& value);

}  // namespace os
