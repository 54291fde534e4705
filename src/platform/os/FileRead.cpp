/*
 * Chooses the decoding of a file's bytes from their first bytes, and returns the text without its
 * byte-order mark.
 */
#include "platform/os/FileRead.h"

namespace os {

String DecodeFileText(const std::string& bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    String text;
    // Each pair of bytes is one little-endian UTF-16 unit, low byte first, so bytes 41 00 give
    // u'A'; an odd final byte is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                    (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
  }
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return rtl::FromUtf8(bytes.substr(3));
  // Any other input, the empty one included, goes through the ANSI code page.
  return rtl::FromAnsi(bytes);
}

}  // namespace os
