/*
 * Parses dates, times, numbers and currency from text with a small Scanner that skips spaces and
 * reads numbers, separators and words, and formats values back by delegating to FormatDateTime,
 * FormatFloat and GeneralDecimalText. Each Try function returns false without touching its output
 * on bad input. Its Str twin passes through Converted, which raises EConvertError naming the text.
 * Dates take their field order from the short date format; numbers are first reduced to sign,
 * significant digits and a power of ten.
 */
#include "platform/rtl/Convert.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/rtl/Decimal.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/X87.h"

namespace rtl {
namespace detail {

DateOrder DateOrderOf(const String& f) {
  for (size_t i = 0; i < f.size(); ++i) {
    Char c = f[i];
    // Quoted literals are skipped whole. An unclosed quote ends the search and yields the MDY
    // default.
    if (c == u'"' || c == u'\'') {
      size_t j = f.find(c, i + 1);
      if (j == String::npos) break;
      i = j;
      continue;
    }
    // The first of d, m or y decides the order: "yyyy/mm/dd" gives YMD and "dd.mm.yy" gives DMY.
    if (c == u'd' || c == u'D') return DateOrder::DMY;
    if (c == u'm' || c == u'M') return DateOrder::MDY;
    if (c == u'y' || c == u'Y') return DateOrder::YMD;
  }
  return DateOrder::MDY;
}

int ExpandTwoDigitYear(int year, const TFormatSettings& fs) {
  const int current = DecodeDate(SystemNow()).Year;
  const int base = current - fs.TwoDigitYearCenturyWindow;
  // The year gets the century of base (current year minus the window). With a positive window, a
  // result still below base moves one century on, so the year lands in the hundred years starting
  // at base.
  year += base / 100 * 100;
  if (fs.TwoDigitYearCenturyWindow > 0 && year < base) year += 100;
  return year;
}

}  // namespace detail

namespace {

using detail::DateOrder;

// A scanner over the text, with the run-time's rules: blanks are spaces only.
struct Scanner {
  std::u16string_view S;
  size_t Pos = 0;

  void Blanks() {
    while (Pos < S.size() && S[Pos] == u' ') ++Pos;
  }
  bool AtEnd() {
    Blanks();
    return Pos >= S.size();
  }
  bool Number(int& value, int& digits) {
    Blanks();
    size_t i = Pos;
    int n = 0;
    while (i < S.size() && S[i] >= u'0' && S[i] <= u'9' && n < 1000) n = n * 10 + (S[i++] - u'0');
    if (i == Pos) return false;
    // The count includes leading zeros: "05" has 2 digits and "0005" has 4, which keeps it from
    // being read as a two-digit year.
    digits = static_cast<int>(i - Pos);
    value = n;
    Pos = i;
    return true;
  }
  bool Sep(Char c) {
    Blanks();
    if (Pos < S.size() && S[Pos] == c) {
      ++Pos;
      return true;
    }
    return false;
  }
  // A text compared without regard to ASCII case.
  bool Text(std::u16string_view t) {
    // An empty text never matches. Otherwise an empty TimeAMString would match everywhere and mark
    // every time as AM.
    if (t.empty() || Pos + t.size() > S.size()) return false;
    if (!SameText(S.substr(Pos, t.size()), t)) return false;
    Pos += t.size();
    return true;
  }
};

bool ScanDate(Scanner& sc, TDateTime& value, const TFormatSettings& fs) {
  int n1, n2, n3, l1, l2, l3 = 0;
  if (!sc.Number(n1, l1) || !sc.Sep(fs.DateSeparator) || !sc.Number(n2, l2)) return false;
  int y, m, d;
  const DateOrder order = detail::DateOrderOf(fs.ShortDateFormat);
  if (sc.Sep(fs.DateSeparator)) {
    if (!sc.Number(n3, l3)) return false;
    int yearDigits;
    switch (order) {
      case DateOrder::MDY:
        // In a three-part date, the year's digit count comes from whichever field holds the year.
        y = n3, yearDigits = l3, m = n1, d = n2;
        break;
      case DateOrder::DMY:
        y = n3, yearDigits = l3, m = n2, d = n1;
        break;
      default:
        y = n1, yearDigits = l1, m = n2, d = n3;
        break;
    }
    // Only one- or two-digit years are expanded: "5/6/07" uses the window, while "5/6/0007" stays
    // year 7.
    if (y <= 99 && yearDigits <= 2) y = detail::ExpandTwoDigitYear(y, fs);
  } else {
    y = DecodeDate(SystemNow()).Year;
    if (order == DateOrder::DMY)
      d = n1, m = n2;
    else
      m = n1, d = n2;
  }
  // TryEncodeDate rejects a month or day out of range, so "2/30" fails here.
  return TryEncodeDate(y, m, d, value);
}

bool ScanTime(Scanner& sc, TDateTime& value, const TFormatSettings& fs) {
  int baseHour = -1;
  auto amPm = [&] {
    // The locale's strings are tried first, then the English ones.
    if (sc.Text(fs.TimeAMString) || sc.Text(u"AM"))
      baseHour = 0;
    else if (sc.Text(fs.TimePMString) || sc.Text(u"PM"))
      baseHour = 12;
  };
  sc.Blanks();
  amPm();
  int hour, min = 0, sec = 0, msec = 0, digits;
  if (!sc.Number(hour, digits)) return false;
  if (sc.Sep(fs.TimeSeparator)) {
    if (!sc.Number(min, digits)) return false;
    if (sc.Sep(fs.TimeSeparator)) {
      if (!sc.Number(sec, digits)) return false;
      if (sc.Sep(fs.DecimalSeparator) && !sc.Number(msec, digits)) return false;
    }
  }
  // AM/PM is looked for after the time only when it did not come before it.
  if (baseHour < 0) {
    sc.Blanks();
    amPm();
  }
  if (baseHour >= 0) {
    // In 12-hour form, "12 AM" gives 0, "12 PM" gives 12 and "3 PM" gives 15. Hour 0 and hours
    // above 12 are rejected.
    if (hour == 0 || hour > 12) return false;
    if (hour == 12) hour = 0;
    hour += baseHour;
  }
  return TryEncodeTime(hour, min, sec, msec, value);
}

// The whole text scanned, blanks around allowed.
bool ScanWhole(std::u16string_view s, bool (*scan)(Scanner&, TDateTime&, const TFormatSettings&),
               TDateTime& value, const TFormatSettings& fs) {
  Scanner sc{s};
  TDateTime v;
  // The result is written only when the scan succeeds and nothing but blanks follows.
  if (!scan(sc, v, fs) || !sc.AtEnd()) return false;
  value = v;
  return true;
}

// A number as written: an optional sign, digits with at most one decimal separator, an optional
// exponent, blanks around. The digits without leading zeros, and the power of ten of the last one.
struct ScannedNumber {
  bool Negative = false;
  std::string Digits;
  int Exp = 0;
};

bool ScanNumber(std::u16string_view s, Char decimalSeparator, ScannedNumber& out) {
  size_t i = 0, n = s.size();
  while (i < n && s[i] == u' ') ++i;
  while (n > i && s[n - 1] == u' ') --n;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) out.Negative = s[i++] == u'-';
  bool anyDigit = false, point = false;
  for (; i < n; ++i) {
    Char c = s[i];
    if (c >= u'0' && c <= u'9') {
      anyDigit = true;
      // Leading zeros are dropped. For "0.050", Digits is "50" and Exp is -3, that is 50 x 10^-3.
      if (!out.Digits.empty() || c != u'0') out.Digits += static_cast<char>(c);
      if (point) --out.Exp;
    } else if (c == decimalSeparator && !point) {
      point = true;
    } else {
      break;
    }
  }
  // A sign or separator alone, such as "-" or ".", is not a number.
  if (!anyDigit) return false;
  if (i < n && (s[i] == u'E' || s[i] == u'e')) {
    ++i;
    bool expNegative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) expNegative = s[i++] == u'-';
    // An "E" with nothing after it fails. "1Ex" reads no exponent digits and then fails the end
    // check.
    if (i >= n) return false;
    int e = 0;
    for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i)
      if (e < 10000) e = e * 10 + (s[i] - u'0');
    out.Exp += expNegative ? -e : e;
  }
  return i == n;
}

// The converted value, or EConvertError "'<text>' is not a valid <what>".
template <typename T>
T Converted(bool (*tryConvert)(std::u16string_view, T&, const TFormatSettings&), std::u16string_view s,
            const TFormatSettings& fs, const char16_t* what) {
  T v;
  if (!tryConvert(s, v, fs)) throw EConvertError(u"'" + String(s) + u"' is not a valid " + what);
  return v;
}

}  // namespace

bool TryStrToDate(std::u16string_view s, TDateTime& value, const TFormatSettings& fs) {
  return ScanWhole(s, ScanDate, value, fs);
}

TDateTime StrToDate(std::u16string_view s, const TFormatSettings& fs) {
  return Converted<TDateTime>(TryStrToDate, s, fs, u"date");
}

bool TryStrToTime(std::u16string_view s, TDateTime& value, const TFormatSettings& fs) {
  return ScanWhole(s, ScanTime, value, fs);
}

TDateTime StrToTime(std::u16string_view s, const TFormatSettings& fs) {
  return Converted<TDateTime>(TryStrToTime, s, fs, u"time");
}

bool TryStrToDateTime(std::u16string_view s, TDateTime& value, const TFormatSettings& fs) {
  Scanner sc{s};
  TDateTime date, time = 0;
  // Without a leading date, the whole text is scanned again from the start as a time alone.
  if (!ScanDate(sc, date, fs)) return TryStrToTime(s, value, fs);
  if (!sc.AtEnd() && (!ScanTime(sc, time, fs) || !sc.AtEnd())) return false;
  // For a date below zero the time is subtracted: -1 and 0.25 give -1.25, so the fraction's size
  // is still the time of day.
  value = date >= 0 ? date + time : date - time;
  return true;
}

TDateTime StrToDateTime(std::u16string_view s, const TFormatSettings& fs) {
  return Converted<TDateTime>(TryStrToDateTime, s, fs, u"date and time");
}

bool TryStrToCurr(std::u16string_view s, Currency& value, const TFormatSettings& fs) {
  ScannedNumber number;
  if (!ScanNumber(s, fs.DecimalSeparator, number)) return false;
  const bool negative = number.Negative;
  const std::string& digits = number.Digits;
  const int exp = number.Exp;
  // No significant digits means zero, so "-0.00" gives 0 with no sign.
  if (digits.empty()) {
    value = Currency();
    return true;
  }
  // Scale to 1/10000: digits x 10^(exp + 4); the first `keep` digits are the whole count, the
  // dropped ones round it, halves to even.
  const int64_t keep = static_cast<int64_t>(digits.size()) + exp + 4;
  // keep counts the digits of the scaled whole value. For "12.345678": 8 + (-6) + 4 = 6, so mag is
  // 123456, and the dropped '7' rounds it up to 123457, which is 12.3457. More than 19 digits
  // would not fit in uint64_t.
  if (keep > 19) return false;
  uint64_t mag = 0;
  for (int64_t k = 0; k < keep; ++k)
    mag = mag * 10 + (k < static_cast<int64_t>(digits.size())
                          ? static_cast<uint64_t>(digits[static_cast<size_t>(k)] - '0')
                          : 0);
  // A negative keep (for example "1e-10") leaves mag at 0 and skips rounding. For "0.00005", keep
  // is 0 and the lone '5' with an even mag stays 0. For "0.00015", keep is 1 and the odd mag 1
  // becomes 2.
  if (keep >= 0 && keep < static_cast<int64_t>(digits.size())) {
    const char first = digits[static_cast<size_t>(keep)];
    const bool rest = digits.find_first_not_of('0', static_cast<size_t>(keep) + 1) != std::string::npos;
    if (first > '5' || (first == '5' && (rest || (mag & 1)))) ++mag;
  }
  // Negative values may reach 2^63, because the raw Currency range ends one further below zero
  // than above it.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (mag > limit) return false;
  value = Currency::FromRaw(negative ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag));
  return true;
}

Currency StrToCurr(std::u16string_view s, const TFormatSettings& fs) {
  return Converted<Currency>(TryStrToCurr, s, fs, u"floating point value");
}

String FloatToStr(double value, const TFormatSettings& fs) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
  return FormatFloat(String(), value, fs);
}

String CurrToStr(Currency value, const TFormatSettings& fs) {
  // 19 digits hold every Currency value whole, so this is the exact value.
  return GeneralDecimalText(DecimalFromCurrency(value), 19, fs.DecimalSeparator);
}

bool TryStrToFloat(std::u16string_view s, double& value, const TFormatSettings& fs) {
  ScannedNumber n;
  if (!ScanNumber(s, fs.DecimalSeparator, n)) return false;
  if (n.Digits.empty()) {
    value = n.Negative ? -0.0 : 0.0;
    return true;
  }
  // The value is rebuilt as ASCII "digits e exponent" so from_chars can give the nearest double.
  const std::string text = n.Digits + "e" + std::to_string(n.Exp);
  double v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  // Any from_chars error, or an infinite result, fails the conversion.
  if (res.ec != std::errc() || std::isinf(v)) return false;
  // The sign is applied afterwards, so "-0.0" keeps its negative zero.
  value = n.Negative ? -v : v;
  return true;
}

double StrToFloat(std::u16string_view s, const TFormatSettings& fs) {
  return Converted<double>(TryStrToFloat, s, fs, u"floating point value");
}

bool TryFloatToCurr(double value, Currency& result) {
  if (std::isnan(value)) return false;
  X87ExtendedScope scope;
  // The product is formed in long double and, being volatile, is stored before X87RoundToInteger
  // reads it.
  volatile long double scaled = static_cast<long double>(value) * 10000.0L;
  long double r = X87RoundToInteger(scaled);
  // The valid range is [-2^63, 2^63) after scaling, which matches the raw int64_t of Currency.
  if (r >= 9223372036854775808.0L || r < -9223372036854775808.0L) return false;
  result = Currency::FromRaw(static_cast<int64_t>(r));
  return true;
}

String DateTimeToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime(u"c", value, fs);
}
String DateToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime(u"ddddd", value, fs);
}
String TimeToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime(u"tt", value, fs);
}

String BoolToStr(bool value, bool useBoolStrs) {
  if (useBoolStrs) return value ? u"True" : u"False";
  return value ? u"-1" : u"0";
}

bool TryStrToBool(std::u16string_view s, bool& value) {
  if (SameText(s, u"True") || SameText(s, u"False")) {
    value = SameText(s, u"True");
    return true;
  }
  double d;
  // The number form is read with the default settings from FormatSettings(): "0.0" gives false and
  // "-1" gives true.
  if (!TryStrToFloat(s, d)) return false;
  value = d != 0;
  return true;
}

}  // namespace rtl
