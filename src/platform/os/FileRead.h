// Reading a whole file into memory.
#pragma once

#include <string>

#include "platform/rtl/Text.h"

namespace os {

// The file's bytes; false (and bytes empty) when it cannot be opened or read.
bool ReadFileBytes(const String& path, std::string& bytes);

// The file's bytes as text: UTF-16 or UTF-8 when it starts with that byte-order mark, the ANSI
// code page otherwise.
String DecodeFileText(const std::string& bytes);

}  // namespace os
