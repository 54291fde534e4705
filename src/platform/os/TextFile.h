// A text file whose whole state lives in a caller-given byte area (the host's 730-byte file
// variable): a marker, the OS handle and a write buffer. An area this code did not open, zeroed
// or garbage, is recognised and gives I/O error 103 ("file not open"), never a crash.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/rtl/Text.h"

namespace os {

constexpr size_t TextFileAreaSize = 730;
constexpr size_t MaxFileNameLength = 259;

// Creates the file for writing (an existing one is emptied). Raises EInOutError.
void TextFileRewrite(void* area, const String& path);
// Opens an existing file for appending (error 2 when it is missing). Raises EInOutError.
void TextFileAppend(void* area, const String& path);
// Writes bytes through the buffer. Raises EInOutError (103 when the area is not open).
void TextFileWrite(void* area, std::string_view bytes);
// Writes text in the ANSI code page.
void TextFileWriteText(void* area, const String& text);
void TextFileFlush(void* area);
// Flushes and closes; the area is marked closed even when flushing fails. Raises EInOutError.
void TextFileClose(void* area);
bool TextFileIsOpen(const void* area);

}  // namespace os
