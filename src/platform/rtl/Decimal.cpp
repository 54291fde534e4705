/*
 * Builds a Decimal from the exact digits of a Currency or from 18 significant digits of an
 * extended, and rounds it by significant digits or by decimals. Each step keeps the Digits without
 * trailing zeros, with empty meaning zero. GeneralDecimalText lays the digits out in fixed or
 * scientific form.
 */
#include "platform/rtl/Decimal.h"

#include <cstdio>

namespace rtl {

Decimal DecimalFromCurrency(Currency c) {
  Decimal d;
  int64_t raw = c.Raw();
  d.Negative = raw < 0;
  // Negating in unsigned arithmetic also gives the magnitude of the most negative int64_t without
  // overflow.
  uint64_t mag = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  if (mag == 0) return d;
  d.Digits = std::to_string(mag);
  // Four of the digits lie after the point. Example: raw 12345 gives "12345" with Exp 1, that is
  // 1.2345.
  d.Exp = static_cast<int>(d.Digits.size()) - 4;
  while (d.Digits.back() == '0') d.Digits.pop_back();
  return d;
}

Decimal DecimalFromExtended(long double v) {
  Decimal d;
  if (v == 0) return d;
  d.Negative = v < 0;
  char buf[64];
  // "%.17Le" prints one digit, a point and 17 more, which is 18 significant digits. Example: 123
  // gives an exponent of +02 and so Exp 3.
  std::snprintf(buf, sizeof buf, "%.17Le", v < 0 ? -v : v);
  std::string s(buf);
  size_t e = s.find('e');
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.Digits += s[i];
  d.Exp = std::stoi(s.substr(e + 1)) + 1;
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  return d;
}

void RoundSignificant(Decimal& d, int digits) {
  if (digits >= static_cast<int>(d.Digits.size())) return;
  if (digits < 0) {
    d.Digits.clear();
    d.Exp = 0;
    return;
  }
  // The sign is kept apart, so rounding the magnitude up is rounding half away from zero.
  bool up = d.Digits[static_cast<size_t>(digits)] >= '5';
  d.Digits.resize(static_cast<size_t>(digits));
  if (up) {
    int i = digits - 1;
    while (i >= 0 && d.Digits[static_cast<size_t>(i)] == '9') d.Digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0)
      ++d.Digits[static_cast<size_t>(i)];
    else {
      d.Digits.insert(d.Digits.begin(), '1');
      ++d.Exp;
    }
  }
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  if (d.Digits.empty()) d.Exp = 0;
}

void RoundDecimals(Decimal& d, int decimals) {
  // Converts decimals to significant digits. Example: 0.005 (Digits "5", Exp -2) with 2 decimals
  // rounds at 0 digits, carries to "1" with Exp -1, and so becomes 0.01.
  RoundSignificant(d, d.Exp + decimals);
}

}  // namespace rtl

namespace rtl {

String GeneralDecimalText(Decimal d, int precision, Char decimalSeparator) {
  RoundSignificant(d, precision);
  if (d.Digits.empty()) return u"0";
  String r = d.Negative ? u"-" : u"";
  auto digit = [&](int i) {
    return static_cast<Char>(i < static_cast<int>(d.Digits.size()) ? d.Digits[static_cast<size_t>(i)] : '0');
  };
  const int count = static_cast<int>(d.Digits.size());
  // Exp - 1 is the power of ten of the first digit, so Exp below -4 means a value under 0.0001.
  if (d.Exp > precision || d.Exp < -4) {
    r += digit(0);
    if (count > 1) {
      r += decimalSeparator;
      for (int i = 1; i < count; ++i) r += digit(i);
    }
    r += u'E';
    int e = d.Exp - 1;
    if (e < 0) r += u'-';
    r += IntToStr(e < 0 ? -e : e);
  } else if (d.Exp > 0) {
    for (int i = 0; i < d.Exp; ++i) r += digit(i);
    if (d.Exp < count) {
      r += decimalSeparator;
      for (int i = d.Exp; i < count; ++i) r += digit(i);
    }
  } else {
    r += u'0';
    r += decimalSeparator;
    for (int i = d.Exp; i < 0; ++i) r += u'0';
    for (int i = 0; i < count; ++i) r += digit(i);
  }
  return r;
}

}  // namespace rtl
