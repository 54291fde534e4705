// The ANSI code page off Windows: Windows-1252.
#include "platform/rtl/Text.h"

namespace rtl {
namespace {

// Characters 0x80..0x9F of Windows-1252; 0 marks the five unassigned positions.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char ToByte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

std::string ToAnsi(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    // A surrogate pair is one character of the text and one "?" in the file.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) ++i;
    out += ToByte(c);
  }
  return out;
}

String FromAnsi(std::string_view s) {
  String out;
  out.reserve(s.size());
  for (char ch : s) {
    unsigned char b = static_cast<unsigned char>(ch);
    if (b >= 0x80 && b < 0xA0)
      out += kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : static_cast<char16_t>(b);
    else
      out += static_cast<char16_t>(b);
  }
  return out;
}

}  // namespace rtl
