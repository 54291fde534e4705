#include "platform/rtl/Convert.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/X87.h"

namespace rtl {
namespace {

// A decimal number as written: sign, significant digits (no leading zeros) and the power of ten
// of the last digit.
struct ScannedNumber {
  bool Negative = false;
  std::string Digits;
  int Exp = 0;
};

bool ScanNumber(std::u16string_view s, Char decimalSeparator, ScannedNumber& n) {
  size_t i = 0, e = s.size();
  while (i < e && s[i] == u' ') ++i;
  while (e > i && s[e - 1] == u' ') --e;
  if (i < e && (s[i] == u'+' || s[i] == u'-')) n.Negative = s[i++] == u'-';
  bool anyDigit = false;
  for (; i < e && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    anyDigit = true;
    if (!n.Digits.empty() || s[i] != u'0') n.Digits += static_cast<char>(s[i]);
  }
  if (i < e && s[i] == decimalSeparator) {
    for (++i; i < e && s[i] >= u'0' && s[i] <= u'9'; ++i) {
      anyDigit = true;
      if (!n.Digits.empty() || s[i] != u'0') n.Digits += static_cast<char>(s[i]);
      --n.Exp;
    }
  }
  if (!anyDigit) return false;
  if (i < e && (s[i] == u'e' || s[i] == u'E')) {
    ++i;
    bool negExp = false;
    if (i < e && (s[i] == u'+' || s[i] == u'-')) negExp = s[i++] == u'-';
    if (i >= e) return false;
    int exp = 0;
    for (; i < e && s[i] >= u'0' && s[i] <= u'9'; ++i)
      if (exp < 100000) exp = exp * 10 + (s[i] - u'0');
    n.Exp += negExp ? -exp : exp;
  }
  return i == e;
}

String Ascii(const std::string& s) {
  return String(s.begin(), s.end());
}

}  // namespace

String FloatToStr(double value, const TFormatSettings& fs) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
  if (value == 0) return u"0";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  std::string s(buf);
  size_t ePos = s.find('e');
  std::string digits;
  for (size_t i = 0; i < ePos; ++i)
    if (s[i] != '.') digits += s[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exp10 = std::stoi(s.substr(ePos + 1));  // value = d.ddd x 10^exp10
  const int pointPos = exp10 + 1;                   // digits before the decimal point
  String out = value < 0 ? u"-" : u"";
  if (pointPos > 15 || pointPos < -3) {
    out += static_cast<Char>(digits[0]);
    if (digits.size() > 1) out.append(1, fs.DecimalSeparator).append(Ascii(digits.substr(1)));
    out.append(u"E").append(IntToStr(exp10));
    return out;
  }
  if (pointPos <= 0) {
    out.append(u"0").push_back(fs.DecimalSeparator);
    out.append(static_cast<size_t>(-pointPos), u'0').append(Ascii(digits));
    return out;
  }
  const size_t intLen = static_cast<size_t>(pointPos);
  if (digits.size() <= intLen) {
    out.append(Ascii(digits)).append(intLen - digits.size(), u'0');
    return out;
  }
  out.append(Ascii(digits.substr(0, intLen))).push_back(fs.DecimalSeparator);
  out.append(Ascii(digits.substr(intLen)));
  return out;
}

String CurrToStr(Currency value, const TFormatSettings& fs) {
  int64_t raw = value.Raw();
  uint64_t mag = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  String out = raw < 0 ? u"-" : u"";
  out += Ascii(std::to_string(mag / 10000));
  std::string frac = std::to_string(mag % 10000);
  frac.insert(0, 4 - frac.size(), '0');
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  if (!frac.empty()) out += fs.DecimalSeparator + Ascii(frac);
  return out;
}

bool TryStrToFloat(std::u16string_view s, double& value, const TFormatSettings& fs) {
  ScannedNumber n;
  if (!ScanNumber(s, fs.DecimalSeparator, n)) return false;
  if (n.Digits.empty()) {
    value = n.Negative ? -0.0 : 0.0;
    return true;
  }
  std::string text = n.Digits + "e" + std::to_string(n.Exp);
  double v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  if (res.ec != std::errc() || std::isinf(v)) return false;
  value = n.Negative ? -v : v;
  return true;
}

double StrToFloat(std::u16string_view s, const TFormatSettings& fs) {
  double v;
  if (!TryStrToFloat(s, v, fs))
    throw EConvertError(u"'" + String(s) + u"' is not a valid floating point value");
  return v;
}

bool TryStrToCurr(std::u16string_view s, Currency& value, const TFormatSettings& fs) {
  ScannedNumber n;
  if (!ScanNumber(s, fs.DecimalSeparator, n)) return false;
  std::string digits = n.Digits;
  const int shift = n.Exp + 4;  // the power of ten of the last digit, in 1/10000
  if (shift >= 0) {
    if (!digits.empty()) {
      if (digits.size() + static_cast<size_t>(shift) > 19) return false;
      digits.append(static_cast<size_t>(shift), '0');
    }
  } else {
    const size_t drop = static_cast<size_t>(-shift);
    std::string kept = drop >= digits.size() ? std::string() : digits.substr(0, digits.size() - drop);
    std::string dropped = drop >= digits.size() ? std::string(drop - digits.size(), '0') + digits
                                                : digits.substr(digits.size() - drop);
    bool up = false;
    if (dropped[0] > '5') {
      up = true;
    } else if (dropped[0] == '5') {
      bool rest = dropped.find_first_not_of('0', 1) != std::string::npos;
      up = rest || (!kept.empty() && (kept.back() - '0') % 2 == 1);
    }
    digits = kept;
    if (up) {
      int i = static_cast<int>(digits.size()) - 1;
      while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
      if (i >= 0)
        ++digits[static_cast<size_t>(i)];
      else
        digits.insert(digits.begin(), '1');
    }
    if (digits.size() > 19) return false;
  }
  uint64_t mag = 0;
  for (char c : digits) mag = mag * 10 + static_cast<uint64_t>(c - '0');
  if (mag > static_cast<uint64_t>(INT64_MAX) + (n.Negative ? 1u : 0u)) return false;
  value = Currency::FromRaw(n.Negative ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag));
  return true;
}

Currency StrToCurr(std::u16string_view s, const TFormatSettings& fs) {
  Currency v;
  if (!TryStrToCurr(s, v, fs))
    throw EConvertError(u"'" + String(s) + u"' is not a valid floating point value");
  return v;
}

bool TryFloatToCurr(double value, Currency& result) {
  if (std::isnan(value)) return false;
  X87ExtendedScope scope;
  volatile long double scaled = static_cast<long double>(value) * 10000.0L;
  long double r = X87RoundToInteger(scaled);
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

namespace {

// Reads an unsigned number of at most maxDigits digits at s[i].
bool ScanUInt(std::u16string_view s, size_t& i, int maxDigits, int& value, int* digitsRead = nullptr) {
  int n = 0;
  value = 0;
  while (i < s.size() && s[i] >= u'0' && s[i] <= u'9' && n < maxDigits) {
    value = value * 10 + (s[i++] - u'0');
    ++n;
  }
  if (digitsRead) *digitsRead = n;
  return n > 0;
}

void SkipBlanks(std::u16string_view s, size_t& i) {
  while (i < s.size() && s[i] == u' ') ++i;
}

// The order of day, month and year in the short date format, as "DMY", "MDY" or "YMD".
std::string DateOrder(const String& format) {
  std::string order;
  for (Char c : format) {
    Char u = c >= u'a' && c <= u'z' ? static_cast<Char>(c - 32) : c;
    char k = u == u'D' ? 'D' : u == u'M' ? 'M' : u == u'Y' ? 'Y' : 0;
    if (k && order.find(k) == std::string::npos) order += k;
  }
  return order.size() == 3 ? order : "DMY";
}

bool ScanDate(std::u16string_view s, size_t& i, const TFormatSettings& fs, TDateTime& date) {
  int parts[3] = {0, 0, 0}, lengths[3] = {0, 0, 0};
  int count = 0;
  size_t j = i;
  while (count < 3) {
    if (!ScanUInt(s, j, 4, parts[count], &lengths[count])) return false;
    ++count;
    if (count < 3 && j < s.size() && s[j] == fs.DateSeparator)
      ++j;
    else
      break;
  }
  if (count < 2) return false;
  const std::string order = DateOrder(fs.ShortDateFormat);
  int day = 0, month = 0, year = 0, yearLength = 4;
  const int currentYear = DecodeDate(SystemNow()).Year;
  if (count == 2) {
    year = currentYear;
    std::string dm = order;
    dm.erase(dm.find('Y'), 1);
    day = dm[0] == 'D' ? parts[0] : parts[1];
    month = dm[0] == 'D' ? parts[1] : parts[0];
  } else {
    for (int k = 0; k < 3; ++k) {
      if (order[static_cast<size_t>(k)] == 'D') day = parts[k];
      if (order[static_cast<size_t>(k)] == 'M') month = parts[k];
      if (order[static_cast<size_t>(k)] == 'Y') year = parts[k], yearLength = lengths[k];
    }
    if (yearLength <= 2) {
      const int centuryBase = currentYear - 50;
      year += centuryBase / 100 * 100;
      if (year < centuryBase) year += 100;
    }
  }
  if (!TryEncodeDate(year, month, day, date)) return false;
  i = j;
  return true;
}

bool ScanTime(std::u16string_view s, size_t& i, const TFormatSettings& fs, TDateTime& time) {
  size_t j = i;
  int h = 0, n = 0, sec = 0, ms = 0;
  if (!ScanUInt(s, j, 2, h)) return false;
  if (j < s.size() && s[j] == fs.TimeSeparator) {
    ++j;
    if (!ScanUInt(s, j, 2, n)) return false;
    if (j < s.size() && s[j] == fs.TimeSeparator) {
      ++j;
      if (!ScanUInt(s, j, 2, sec)) return false;
      if (j < s.size() && s[j] == fs.DecimalSeparator) {
        ++j;
        if (!ScanUInt(s, j, 3, ms)) return false;
      }
    }
  } else {
    return false;  // a lone number is no time
  }
  size_t k = j;
  SkipBlanks(s, k);
  auto matches = [&](const String& word) {
    return !word.empty() && k + word.size() <= s.size() && SameText(s.substr(k, word.size()), word);
  };
  if (matches(fs.TimeAMString) || matches(u"AM")) {
    if (h > 12) return false;
    if (h == 12) h = 0;
    j = k + (matches(fs.TimeAMString) ? fs.TimeAMString.size() : 2);
  } else if (matches(fs.TimePMString) || matches(u"PM")) {
    if (h > 12) return false;
    if (h < 12) h += 12;
    j = k + (matches(fs.TimePMString) ? fs.TimePMString.size() : 2);
  }
  if (!TryEncodeTime(h, n, sec, ms, time)) return false;
  i = j;
  return true;
}

}  // namespace

bool TryStrToDateTime(std::u16string_view s, TDateTime& value, const TFormatSettings& fs) {
  size_t i = 0;
  SkipBlanks(s, i);
  TDateTime date = 0, time = 0;
  size_t afterTime = i;
  if (ScanTime(s, afterTime, fs, time)) {
    SkipBlanks(s, afterTime);
    if (afterTime == s.size()) {
      value = time;
      return true;
    }
    time = 0;
  }
  if (!ScanDate(s, i, fs, date)) return false;
  SkipBlanks(s, i);
  if (i < s.size()) {
    if (!ScanTime(s, i, fs, time)) return false;
    SkipBlanks(s, i);
    if (i < s.size()) return false;
  }
  value = date < 0 ? date - time : date + time;
  return true;
}

TDateTime StrToDateTime(std::u16string_view s, const TFormatSettings& fs) {
  TDateTime v;
  if (!TryStrToDateTime(s, v, fs)) throw EConvertError(u"'" + String(s) + u"' is not a valid date and time");
  return v;
}

String BoolToStr(bool value, bool useBoolStrs) {
  if (useBoolStrs) return value ? u"True" : u"False";
  return value ? u"-1" : u"0";
}

bool TryStrToBool(std::u16string_view s, bool& value) {
  if (SameText(s, u"True")) {
    value = true;
    return true;
  }
  if (SameText(s, u"False")) {
    value = false;
    return true;
  }
  double d;
  if (TryStrToFloat(s, d)) {
    value = d != 0;
    return true;
  }
  return false;
}

}  // namespace rtl
