// The locale's case mapping and order off Windows: a fixed rule, the same on every machine.
#include <locale.h>
#include <wctype.h>

#include <algorithm>

#include "platform/rtl/Text.h"

namespace rtl {
namespace {

// The C library's Unicode tables; glibc builds C.UTF-8 in. Without it only ASCII is mapped.
locale_t UnicodeLocale() {
  static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

Char Upper(Char c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<Char>(c - 32) : c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;  // half of a surrogate pair
  locale_t locale = UnicodeLocale();
  if (!locale) return c;
  wint_t u = towupper_l(static_cast<wint_t>(c), locale);
  return u <= 0xFFFF ? static_cast<Char>(u) : c;
}

}  // namespace

String AnsiUpperCase(std::u16string_view s) {
  String r(s);
  for (auto& c : r) c = Upper(c);
  return r;
}

int AnsiCompareStr(std::u16string_view a, std::u16string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    Char x = Upper(a[i]), y = Upper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Equal but for case: the first difference decides, lower case first (the lower-case letter has
  // the higher code in every script the mapping covers).
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return a[i] > b[i] ? -1 : 1;
  return 0;
}

}  // namespace rtl
