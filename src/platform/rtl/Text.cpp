/*
 * Converts between UTF-16 String and UTF-8, trims blanks, maps and compares ASCII case, and
 * formats and parses integers. Both UTF-8 directions put U+FFFD where a unit cannot be carried: a
 * lone surrogate going out, a bad lead or continuation byte coming in. The case functions here
 * fold only a–z and A–Z, so CompareText agrees with UpperCase. Every integer reader goes through
 * one parser with a width flag, and the throwing and defaulting forms wrap the Try forms.
 */
#include "platform/rtl/Text.h"

#include <algorithm>
#include <cstdint>

#include "platform/rtl/Exception.h"

namespace rtl {

std::string ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t c = s[i];
    // A high surrogate followed by a low one combines into one code point and both units are
    // consumed, e.g. D800 DC00 gives 0x10000 + (0 << 10) + 0 = 0x10000, written as four bytes
    // below.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

String FromUtf8(std::string_view s) {
  String out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    // Each lead byte gives its payload bits and the number of continuation bytes; six bits are
    // shifted in per continuation, e.g. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    unsigned char b = static_cast<unsigned char>(s[i]);
    uint32_t c;
    size_t extra;
    if (b < 0x80) {
      c = b;
      extra = 0;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      extra = 3;
    } else {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    bool ok = true;
    for (size_t k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    // On a short or broken sequence only the lead byte is replaced and skipped, so the following
    // bytes are read again as new starts.
    if (!ok) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    i += extra + 1;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

namespace {
// Blank covers every code unit up to U+0020, so tab, CR, LF and NUL are trimmed too.
bool IsBlank(char16_t c) { return c <= u' '; }
}  // namespace

String Trim(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return String(s.substr(b, e - b));
}

String TrimLeft(std::u16string_view s) {
  size_t b = 0;
  while (b < s.size() && IsBlank(s[b])) ++b;
  return String(s.substr(b));
}

String TrimRight(std::u16string_view s) {
  size_t e = s.size();
  while (e > 0 && IsBlank(s[e - 1])) --e;
  return String(s.substr(0, e));
}

String UpperCase(std::u16string_view s) {
  String r(s);
  for (auto& c : r)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return r;
}

String LowerCase(std::u16string_view s) {
  String r(s);
  for (auto& c : r)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return r;
}

int CompareText(std::u16string_view a, std::u16string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
    // Only a–z are folded before comparing code units; if one text is a prefix of the other the
    // shorter sorts first, so "ab" against "ABC" gives -1.
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameText(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

String IntToStr(int64_t value) { return FromUtf8(std::to_string(value)); }

namespace {

// The run-time's Val for integers. Decimal text must lie in [lo, hi]; hexadecimal text may use
// the whole unsigned width of the type (so "$FFFFFFFF" is -1 for a 32-bit integer).
bool ParseInteger(std::u16string_view s, bool wide, int64_t& value) {
  size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
    neg = s[i] == u'-';
    ++i;
  }
  bool hex = false;
  // A '$', 'x' or 'X', or a "0x" prefix, switches to base 16; a sign or prefix with no digits
  // after it fails at the check below.
  if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  if (i >= s.size()) return false;
  const unsigned base = hex ? 16 : 10;
  uint64_t mag = 0;
  for (; i < s.size(); ++i) {
    char16_t c = s[i];
    unsigned d;
    if (c >= u'0' && c <= u'9')
      d = c - u'0';
    else if (hex && c >= u'a' && c <= u'f')
      d = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F')
      d = c - u'A' + 10;
    else
      return false;
    // Rejects a digit that would carry mag past 64 unsigned bits before the multiply can wrap.
    if (mag > (UINT64_MAX - d) / base) return false;
    mag = mag * base + d;
  }
  // Hex text is read as the bit pattern of the target width: for 32 bits "$FFFFFFFF" has mag
  // 0xFFFFFFFF and yields -1, and a leading '-' negates that pattern.
  if (hex) {
    if (!wide && mag > 0xFFFFFFFFull) return false;
    int64_t v = wide ? static_cast<int64_t>(mag) : static_cast<int32_t>(static_cast<uint32_t>(mag));
    value = neg ? static_cast<int64_t>(0 - static_cast<uint64_t>(v)) : v;
    if (!wide) value = static_cast<int32_t>(value);
    return true;
  }
  const uint64_t maxPos = wide ? static_cast<uint64_t>(INT64_MAX) : static_cast<uint64_t>(INT32_MAX);
  // A negative decimal may be one larger in magnitude, so "-2147483648" is accepted for 32 bits
  // while "2147483648" fails.
  if (mag > maxPos + (neg ? 1 : 0)) return false;
  value = neg ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag);
  return true;
}

}  // namespace

bool TryStrToInt(std::u16string_view s, int32_t& value) {
  int64_t v;
  if (!ParseInteger(s, false, v)) return false;
  // The narrowing loses nothing: with wide false ParseInteger only yields 32-bit values.
  value = static_cast<int32_t>(v);
  return true;
}

int32_t StrToInt(std::u16string_view s) {
  int32_t v;
  if (!TryStrToInt(s, v)) throw EConvertError(u"'" + String(s) + u"' is not a valid integer value");
  return v;
}

int32_t StrToIntDef(std::u16string_view s, int32_t def) {
  int32_t v;
  return TryStrToInt(s, v) ? v : def;
}

bool TryStrToInt64(std::u16string_view s, int64_t& value) {
  return ParseInteger(s, true, value);
}

int64_t StrToInt64(std::u16string_view s) {
  int64_t v;
  if (!TryStrToInt64(s, v)) throw EConvertError(u"'" + String(s) + u"' is not a valid integer value");
  return v;
}

}  // namespace rtl
