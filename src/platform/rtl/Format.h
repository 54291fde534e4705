// The run-time's number and date formatting.
#pragma once

#include <cstdint>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

namespace rtl {

// FormatFloat / FormatCurr for digit patterns: "0", "#", one ".", "," for thousands in the
// integer part, and quoted literals. Decimals round half away from zero on the decimal digits;
// a value that rounds to zero has no sign. The Currency overload works on the exact value; the
// extended one on its 18 significant decimal digits, as the run-time converts an extended.
String FormatFloat(const String& pattern, long double value, const TFormatSettings& fs = FormatSettings());
String FormatCurr(const String& pattern, Currency value, const TFormatSettings& fs = FormatSettings());

// FormatDateTime with the run-time's specifiers (case-insensitive): c, d..dddddd, m..mmmm,
// yy, yyyy, h, hh, n, nn, s, ss, z, zzz, t, tt, am/pm, a/p, ampm, "/", ":", quoted text.
// The value is rounded to the millisecond first.
String FormatDateTime(const String& format, TDateTime value, const TFormatSettings& fs = FormatSettings());

}  // namespace rtl
