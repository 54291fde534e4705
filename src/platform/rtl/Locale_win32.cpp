// The locale's case mapping and order on Windows: the user's locale, as the run-time asks it.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/rtl/Text.h"

namespace rtl {

String AnsiUpperCase(std::u16string_view s) {
  String r(s);
  if (!r.empty()) CharUpperBuffW(reinterpret_cast<wchar_t*>(r.data()), static_cast<DWORD>(r.size()));
  return r;
}

int AnsiCompareStr(std::u16string_view a, std::u16string_view b) {
  // CSTR_LESS_THAN, CSTR_EQUAL, CSTR_GREATER_THAN are 1, 2, 3.
  return CompareStringW(LOCALE_USER_DEFAULT, 0, reinterpret_cast<const wchar_t*>(a.data()),
                        static_cast<int>(a.size()), reinterpret_cast<const wchar_t*>(b.data()),
                        static_cast<int>(b.size())) -
         CSTR_EQUAL;
}

}  // namespace rtl
