/*
 * Converts Currency counts of 1/10000 to and from floating point and rounds them to whole cents.
 * Each extended step runs inside an X87ExtendedScope and goes through a volatile long double, so
 * every intermediate is stored at 80 bits.
 */
#include "platform/rtl/Currency.h"

#include <cfloat>
#include <cmath>

#include "platform/rtl/X87.h"

namespace rtl {

static_assert(LDBL_MANT_DIG == 64, "the cent rounding needs the x87 80-bit extended type");

Currency Currency::FromDouble(double value) { return Currency(static_cast<int64_t>(std::llround(value * Scale))); }

long double Currency::ToExtended() const {
  X87ExtendedScope scope;
  volatile long double raw = static_cast<long double>(FRaw);
  volatile long double q = raw / 10000.0L;
  return q;
}

Currency RoundToCentsExtended(Currency value) {
  X87ExtendedScope scope;
  volatile long double raw = static_cast<long double>(value.Raw());
  volatile long double q = raw / 10000.0L;
  volatile long double p = q * 100.0L;
  volatile long double cents = X87RoundToInteger(p);
  // Scales cents back to raw units. Example: raw 12345 is q 1.2345, p 123.45, cents 123, raw
  // 12300.
  return Currency::FromRaw(static_cast<int64_t>(cents) * 100);
}

}  // namespace rtl
