// The run-time's conversions between text and dates, times, numbers, currency amounts and Booleans.
#pragma once

#include <string_view>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

namespace rtl {

// A date in the order of the short date format (day, month and year as its first letters of d, m
// and y say) with the date separator between the numbers; two numbers are day and month of the
// current year. A year of one or two digits falls within TwoDigitYearCenturyWindow. Blanks may
// stand around the numbers; nothing else may follow.
bool TryStrToDate(std::u16string_view s, TDateTime& value, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDate(std::u16string_view s, const TFormatSettings& fs = FormatSettings());  // EConvertError

// hour[:min[:sec[<decimal separator>msec]]] with the time separator, and an optional AM/PM before or
// after (the locale's texts or AM/PM).
bool TryStrToTime(std::u16string_view s, TDateTime& value, const TFormatSettings& fs = FormatSettings());
TDateTime StrToTime(std::u16string_view s, const TFormatSettings& fs = FormatSettings());

// A date, optionally followed by a time; or a time alone.
bool TryStrToDateTime(std::u16string_view s, TDateTime& value, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateTime(std::u16string_view s, const TFormatSettings& fs = FormatSettings());

// The lenient date-time reading of loosely written text (as the platform's variant conversion
// does): any of "-", "/", ".", ",", blanks and the date separator between the parts, month names
// (the locale's and English, long or short), day names, a year first when it has more than two
// digits or exceeds 31, day and month swapped when the month would exceed 12, a time with ":" or
// the time separator and AM/PM.
bool TryLenientStrToDateTime(std::u16string_view s, TDateTime& value,
                             const TFormatSettings& fs = FormatSettings());

// An optional sign, digits with at most one decimal separator, an optional exponent; blanks around.
// No thousands separators. Rounded to 1/10000, halves to even; false beyond the Currency range.
bool TryStrToCurr(std::u16string_view s, Currency& value, const TFormatSettings& fs = FormatSettings());
Currency StrToCurr(std::u16string_view s, const TFormatSettings& fs = FormatSettings());

// General format with 15 significant digits (FormatFloat with an empty pattern): "2.5", "1E20",
// "1.5E-7". NaN and infinities give "NAN", "INF" and "-INF".
String FloatToStr(double value, const TFormatSettings& fs = FormatSettings());
// The exact value with up to four decimals, trailing zeros dropped: "12.5", "-0.0001", "3".
String CurrToStr(Currency value, const TFormatSettings& fs = FormatSettings());
// The number syntax of TryStrToCurr into a double (the nearest one). The Str form raises
// EConvertError "'x' is not a valid floating point value".
bool TryStrToFloat(std::u16string_view s, double& value, const TFormatSettings& fs = FormatSettings());
double StrToFloat(std::u16string_view s, const TFormatSettings& fs = FormatSettings());
// A double as Currency the way the FPU stores it: value * 10000 to the nearest integer, ties to
// even; false for NaN and values outside Currency's range.
bool TryFloatToCurr(double value, Currency& result);

// DateTimeToStr: the short date, then the long time unless the time part is zero; DateToStr and
// TimeToStr the short date and the long time alone.
String DateTimeToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
String DateToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
String TimeToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());

// "True"/"False" with useBoolStrs, "-1"/"0" without.
String BoolToStr(bool value, bool useBoolStrs = false);
// "True" or "False" without regard to case, or a number (not 0 is True).
bool TryStrToBool(std::u16string_view s, bool& value);

namespace detail {
// The order of day, month and year in a short date format.
enum class DateOrder { DMY, MDY, YMD };
DateOrder DateOrderOf(const String& shortDateFormat);
// A year given with at most two digits, within the century window around the current year.
int ExpandTwoDigitYear(int year, const TFormatSettings& fs);
}  // namespace detail

}  // namespace rtl
