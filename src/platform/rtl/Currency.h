// Currency: a signed 64-bit count of 1/10000, with exact integer sums.
#pragma once

#include <compare>
#include <cstdint>

namespace rtl {

class Currency {
 public:
  static constexpr int64_t Scale = 10000;

  constexpr Currency() = default;
  static constexpr Currency FromRaw(int64_t raw) { return Currency(raw); }
  static constexpr Currency FromUnits(int64_t units) { return Currency(units * Scale); }
  // Nearest 1/10000, halves away from zero (the run-time's conversion of a float to Currency
  // rounds to nearest even; this is only used for literals in code and tests).
  static Currency FromDouble(double value);

  constexpr int64_t Raw() const { return FRaw; }
  long double ToExtended() const;  // Raw / 10000 in 80-bit extended precision
  double ToDouble() const { return static_cast<double>(ToExtended()); }

  constexpr Currency operator+(Currency o) const { return Currency(FRaw + o.FRaw); }
  constexpr Currency operator-(Currency o) const { return Currency(FRaw - o.FRaw); }
  constexpr Currency operator-() const { return Currency(-FRaw); }
  Currency& operator+=(Currency o) {
    FRaw += o.FRaw;
    return *this;
  }
  constexpr auto operator<=>(const Currency&) const = default;

 private:
  constexpr explicit Currency(int64_t raw) : FRaw(raw) {}
  int64_t FRaw = 0;
};

// Rounds a currency value to whole cents the way the run-time's rounding to a power of ten does
// in 80-bit extended precision: q = value / 10000; p = q * 100 (64-bit significand, to nearest);
// cents = p to the nearest integer, ties to even. The x87 control word is set to 64-bit precision
// and round-to-nearest for the step, whatever the caller's settings, and restored afterwards.
Currency RoundToCentsExtended(Currency value);

}  // namespace rtl
