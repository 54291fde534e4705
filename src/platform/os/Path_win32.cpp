/*
 * On Windows both mappings only convert between UTF-16 and UTF-8, keeping delimiters.
 */
#include "platform/os/Path.h"

namespace os {

std::string NativePath(const String& path) { return rtl::ToUtf8(path); }

String FromNativePath(const std::string& native) { return rtl::FromUtf8(native); }

}  // namespace os
