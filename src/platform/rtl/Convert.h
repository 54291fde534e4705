// The run-time's conversions between numbers, dates, Booleans and text (FloatToStr, StrToFloat,
// CurrToStr, DateTimeToStr, StrToDateTime, BoolToStr and their Try forms).
#pragma once

#include <string_view>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Text.h"

namespace rtl {

// General format with 15 significant digits: fixed notation while the value has at most 15
// integer digits and is not below 0.0001, else "1.5E-7" / "1E20". NaN and infinities give
// "NAN", "INF" and "-INF".
String FloatToStr(double value, const TFormatSettings& fs = FormatSettings());
// The exact value with up to four decimals, trailing zeros dropped: "12.5", "-0.0001", "3".
String CurrToStr(Currency value, const TFormatSettings& fs = FormatSettings());

// Leading and trailing blanks, a sign, digits with the decimal separator, an exponent. No
// thousand separators. The Str forms raise EConvertError "'x' is not a valid floating point value".
bool TryStrToFloat(std::u16string_view s, double& value, const TFormatSettings& fs = FormatSettings());
double StrToFloat(std::u16string_view s, const TFormatSettings& fs = FormatSettings());
// The same syntax into Currency, rounded to four decimals (ties to even) without passing through
// a double; false when the value lies outside Currency's range.
bool TryStrToCurr(std::u16string_view s, Currency& value, const TFormatSettings& fs = FormatSettings());
Currency StrToCurr(std::u16string_view s, const TFormatSettings& fs = FormatSettings());

// A double as Currency the way the FPU stores it: value * 10000 to the nearest integer, ties to
// even; false for NaN and values outside Currency's range.
bool TryFloatToCurr(double value, Currency& result);

// DateTimeToStr: the short date, then the long time unless the time part is zero.
String DateTimeToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
String DateToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
String TimeToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());

// A date in the order of the short date format (day, month and year separated by the date
// separator; two numbers are day and month of this year; a two-digit year falls in the 50-year
// window around now), a time "h[:n[:s[.z]]]" with an optional AM/PM, or a date, blanks and a time.
// The Str form raises EConvertError "'x' is not a valid date and time".
bool TryStrToDateTime(std::u16string_view s, TDateTime& value, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateTime(std::u16string_view s, const TFormatSettings& fs = FormatSettings());

// "True"/"False" with useBoolStrs, "-1"/"0" without.
String BoolToStr(bool value, bool useBoolStrs = false);
// "True" or "False" without regard to case, or a number (not 0 is True).
bool TryStrToBool(std::u16string_view s, bool& value);

}  // namespace rtl
