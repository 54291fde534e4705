// Locale case off Windows: a fixed mapping of the Latin-1, Latin Extended-A, Greek and Cyrillic
// letters, the same on every machine.
#include "platform/rtl/Text.h"

namespace rtl {
namespace {

Char ToUpper(Char c) {
  // ASCII letters are 32 apart: 'a' (0x61) gives 'A' (0x41).
  if (c < 0x80) return c >= u'a' && c <= u'z' ? static_cast<Char>(c - 32) : c;
  // Latin-1 small letters 0xE0..0xFE move 32 down. 0xF7, the division sign, is skipped, and 0xDF
  // lies below the range, so it stays as it is.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<Char>(c - 32);
  // The capital of 0xFF lies outside Latin-1, at 0x178.
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Pairs: upper case at even code points, except 0x139-0x148 and 0x179-0x17E (odd ones).
    if (c == 0x131) return u'I';
    // These three have no partner in the block and come back unchanged.
    if (c == 0x138 || c == 0x149 || c == 0x17F) return c;
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // In the odd-upper runs the small letter sits one above its capital: 0x13A gives 0x139.
    if (oddUpper) return (c & 1) == 0 ? static_cast<Char>(c - 1) : c;
    // Everywhere else in the block the small letter is odd: 0x101 gives 0x100.
    return (c & 1) == 1 ? static_cast<Char>(c - 1) : c;
  }
  // Greek small letters sit 32 above their capitals. Final sigma is excluded here because 0x3C2 -
  // 32 would be the unassigned 0x3A2.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return static_cast<Char>(c - 32);
  if (c == 0x3C2) return 0x3A3;  // final sigma
  if (c >= 0x430 && c <= 0x44F) return static_cast<Char>(c - 32);
  // Cyrillic 0x450..0x45F map 80 down to 0x400..0x40F.
  if (c >= 0x450 && c <= 0x45F) return static_cast<Char>(c - 80);
  return c;
}

Char ToLower(Char c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<Char>(c + 32) : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<Char>(c + 32);
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130) return u'i';
    if (c == 0x138 || c == 0x149 || c == 0x17F || c == 0x178) return c;
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddUpper) return (c & 1) == 1 ? static_cast<Char>(c + 1) : c;
    return (c & 1) == 0 ? static_cast<Char>(c + 1) : c;
  }
  // 0x3A2 is skipped, so no capital maps to final sigma.
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<Char>(c + 32);
  if (c >= 0x410 && c <= 0x42F) return static_cast<Char>(c + 32);
  // 0x400..0x40F move 80 up to 0x450..0x45F, the reverse of ToUpper.
  if (c >= 0x400 && c <= 0x40F) return static_cast<Char>(c + 80);
  return c;
}

int Compare(std::u16string_view a, std::u16string_view b, bool ignoreCase) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  int caseOrder = 0;
  for (size_t i = 0; i < n; ++i) {
    // Characters are compared by their upper-case forms, so a case difference never outranks a
    // different letter.
    const Char x = ToUpper(a[i]), y = ToUpper(b[i]);
    if (x != y) return x < y ? -1 : 1;
    // The same letter in another case: the lower-case form first, unless a later letter decides.
    if (!ignoreCase && caseOrder == 0 && a[i] != b[i]) caseOrder = a[i] == ToLower(a[i]) ? -1 : 1;
  }
  // Length decides before case: "Ab" sorts before "abc", even though the first differing case
  // alone would put "Ab" after.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return caseOrder;
}

}  // namespace

String AnsiUpperCase(std::u16string_view s) {
  String r(s);
  for (auto& c : r) c = ToUpper(c);
  return r;
}

String AnsiLowerCase(std::u16string_view s) {
  String r(s);
  for (auto& c : r) c = ToLower(c);
  return r;
}

int AnsiCompareStr(std::u16string_view a, std::u16string_view b) {
  return Compare(a, b, false);
}
int AnsiCompareText(std::u16string_view a, std::u16string_view b) {
  return Compare(a, b, true);
}
bool AnsiSameStr(std::u16string_view a, std::u16string_view b) {
  return a == b;
}
bool AnsiSameText(std::u16string_view a, std::u16string_view b) {
  return Compare(a, b, true) == 0;
}

}  // namespace rtl
