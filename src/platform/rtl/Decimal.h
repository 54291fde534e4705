// A decimal value as the run-time's number formatting works on it: the exact digits of a Currency,
// or the 18 significant digits of an extended.
#pragma once

#include <string>

#include "platform/rtl/Currency.h"
#include "platform/rtl/Text.h"

namespace rtl {

// 0.d1d2d3... x 10^Exp, sign apart.
struct Decimal {
  bool Negative = false;
  std::string Digits;  // no leading zeros; empty is zero
  int Exp = 0;
};

Decimal DecimalFromCurrency(Currency c);
Decimal DecimalFromExtended(long double v);
// Keeps `decimals` digits after the point, rounding half away from zero; trailing zeros go.
void RoundDecimals(Decimal& d, int decimals);
// Keeps `digits` significant digits, rounding half away from zero.
void RoundSignificant(Decimal& d, int digits);

}  // namespace rtl

namespace rtl {

// The run-time's general number format: `precision` significant digits, no trailing zeros, fixed
// notation unless the exponent is above the precision or the value below 0.00001 ("1.5E20").
String GeneralDecimalText(Decimal d, int precision, Char decimalSeparator);

}  // namespace rtl
