// Windows paths as the system builds them, and their mapping to the host file system.
#pragma once

#include <string>

#include "platform/rtl/Text.h"

namespace os {

constexpr rtl::Char PathDelim = u'\\';

// The path as the operating system takes it: unchanged UTF-16 on Windows; on posix "\" becomes
// "/" and the text is UTF-8.
std::string NativePath(const String& path);
// A path from the operating system back to the system's form.
String FromNativePath(const std::string& native);

String IncludeTrailingPathDelimiter(const String& path);
String ExcludeTrailingPathDelimiter(const String& path);
String ExtractFileName(const String& path);  // after the last "\", "/" or ":"
String ExtractFilePath(const String& path);  // up to and including the last delimiter
String ExtractFileDir(const String& path);   // without the trailing delimiter (a root keeps it)
String ExtractFileExt(const String& path);   // from the last "." of the name
String ChangeFileExt(const String& path, const String& ext);

// Creates the folder with every missing parent; false when it could not. An empty path raises
// EInOutError "Unable to create directory", as the run-time does.
bool ForceDirectories(const String& path);

}  // namespace os
