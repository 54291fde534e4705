// Locale case on Windows: the user's locale as the system applies it.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/rtl/Text.h"

namespace rtl {
namespace {

// String's char16_t units are reinterpreted as wchar_t, which is 16 bits on Windows, so the
// buffers are handed to the API in place.
wchar_t* W(String& s) {
  return reinterpret_cast<wchar_t*>(s.data());
}
const wchar_t* W(std::u16string_view s) {
  return reinterpret_cast<const wchar_t*>(s.data());
}

int Compare(std::u16string_view a, std::u16string_view b, DWORD flags) {
  int r = CompareStringW(LOCALE_USER_DEFAULT, flags, W(a), static_cast<int>(a.size()), W(b),
                         static_cast<int>(b.size()));
  // CompareStringW yields 1, 2 or 3 (less, equal, greater), and subtracting CSTR_EQUAL turns these
  // into -1, 0 and 1. A failed call returns 0, which reads as equal.
  return r == 0 ? 0 : r - CSTR_EQUAL;
}

}  // namespace

String AnsiUpperCase(std::u16string_view s) {
  String r(s);
  // The length is passed explicitly, so exactly the string's units are converted in place,
  // embedded nulls included.
  if (!r.empty()) CharUpperBuffW(W(r), static_cast<DWORD>(r.size()));
  return r;
}

String AnsiLowerCase(std::u16string_view s) {
  String r(s);
  if (!r.empty()) CharLowerBuffW(W(r), static_cast<DWORD>(r.size()));
  return r;
}

int AnsiCompareStr(std::u16string_view a, std::u16string_view b) {
  return Compare(a, b, 0);
}
int AnsiCompareText(std::u16string_view a, std::u16string_view b) {
  return Compare(a, b, NORM_IGNORECASE);
}
bool AnsiSameStr(std::u16string_view a, std::u16string_view b) {
  // This is exact code-unit equality; the locale is not consulted.
  return a == b;
}
bool AnsiSameText(std::u16string_view a, std::u16string_view b) {
  return AnsiCompareText(a, b) == 0;
}

}  // namespace rtl
