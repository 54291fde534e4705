/*
 * Maps paths for posix by converting UTF-16 to UTF-8 and turning every backslash into a slash, and
 * back again.
 */
#include "platform/os/Path.h"

namespace os {

std::string NativePath(const String& path) {
  std::string s = rtl::ToUtf8(path);
  for (auto& c : s)
    if (c == '\\') c = '/';
  return s;
}

String FromNativePath(const std::string& native) {
  String s = rtl::FromUtf8(native);
  for (auto& c : s)
    if (c == u'/') c = u'\\';
  return s;
}

}  // namespace os
