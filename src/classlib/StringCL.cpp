#include "classlib/StringCL.h"

#include <cmath>

#include "classlib/CurrencyKL.h"
#include "platform/os/Env.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrFormat.h"

using rtl::Char;
using rtl::Currency;
using rtl::TDateTime;

namespace {

bool IsDigit(Char c) {
  return c >= u'0' && c <= u'9';
}

// The value of len characters at pos when every one is a digit.
bool DigitsAt(const String& s, size_t pos, size_t len, int& value) {
  if (len == 0 || pos + len > s.size()) return false;
  value = 0;
  for (size_t i = pos; i < pos + len; ++i) {
    if (!IsDigit(s[i])) return false;
    value = value * 10 + (s[i] - u'0');
  }
  return true;
}

}  // namespace

// ---- Names, dates, times and numbers ----

namespace {

// The first blank splits a date from its time; both parts trimmed.
void SplitDateTime(const String& text, String& date, String& time) {
  const size_t blank = text.find(u' ');
  if (blank == String::npos) {
    date = text;
    time.clear();
  } else {
    date = rtl::Trim(text.substr(0, blank));
    time = rtl::Trim(text.substr(blank));
  }
}

TDateTime Today() {
  return std::floor(os::CurrentEnv().Now());
}

// A date written as day, month and year at fixed places of the text.
bool DateAt(const String& s, size_t dayPos, size_t monthPos, size_t yearPos, size_t yearLen,
            TDateTime& value) {
  int d, m, y;
  return DigitsAt(s, dayPos, 2, d) && DigitsAt(s, monthPos, 2, m) && DigitsAt(s, yearPos, yearLen, y) &&
         rtl::TryEncodeDate(y, m, d, value);
}

}  // namespace

String TString::FormatFullName(const String& AFormat, const String& AFirstName, const String& ALastName,
                               const String& AMiddleName) {
  const String format = rtl::UpperCase(AFormat);
  Char letters[3];
  size_t count = 0;
  for (Char c : format) {
    if (c != u'F' && c != u'L' && c != u'M') continue;
    letters[count++] = c;
    if (count == 3) break;
  }
  auto nameOf = [&](Char letter) -> const String& {
    return letter == u'F' ? AFirstName : letter == u'L' ? ALastName : AMiddleName;
  };
  String result;
  if (count > 0) {
    // A letter stands at the place of its first occurrence.
    auto place = [&](Char letter) { return format.find(letter); };
    result = format.substr(0, place(letters[0]));
    for (size_t i = 0; i < count; ++i) {
      const String& name = nameOf(letters[i]);
      if (name.empty()) continue;
      if (i > 0) {
        const size_t from = place(letters[i - 1]) + 1, to = place(letters[i]);
        if (to > from) result += format.substr(from, to - from);
      }
      result += name;
    }
    result += format.substr(place(letters[count - 1]) + 1);
  } else {
    result = AFirstName;
    if (!AFirstName.empty() && !AMiddleName.empty() && !ALastName.empty())
      result += u" " + AMiddleName + u" " + ALastName;
    else if (!AFirstName.empty())
      result += u" " + ALastName;
    else
      result += ALastName;
  }
  return rtl::Trim(result);
}

String TString::QualifyDate(TDateTime ASystemDate, const String& ADate, const String& ResultFormat) {
  const rtl::TFormatSettings& fs = rtl::FormatSettings();
  const String s = rtl::Trim(ADate);
  const rtl::DateParts system = rtl::DecodeDate(ASystemDate);
  const String separator(1, fs.DateSeparator);
  TDateTime date = 0;
  if (!rtl::TryStrToDate(s, date, fs)) {
    date = 0;
    switch (s.size()) {
      case 1:
      case 2: {
        int day;
        if (!DigitsAt(s, 0, s.size(), day) || day < 1 || day > 31 ||
            !rtl::TryEncodeDate(system.Year, system.Month, day, date))
          date = 0;
        break;
      }
      case 4:
        if (!rtl::TryStrToDate(
                s.substr(0, 2) + separator + s.substr(2) + separator + rtl::IntToStr(system.Year), date, fs))
          date = 0;
        break;
      case 6: {
        int d, m, yy;
        if (!DigitsAt(s, 0, 2, d) || !DigitsAt(s, 2, 2, m) || !DigitsAt(s, 4, 2, yy) ||
            !rtl::TryEncodeDate(2000 + yy, m, d, date))
          date = 0;
        break;
      }
      case 8: {
        int y, m, d;
        if (DigitsAt(s, 0, 4, y) && DigitsAt(s, 4, 2, m) && DigitsAt(s, 6, 2, d) &&
            rtl::TryEncodeDate(y, m, d, date))
          break;
        if (DateAt(s, 0, 2, 4, 4, date)) break;
        rtl::TFormatSettings shortYear = fs;
        shortYear.ShortDateFormat = u"dd" + separator + u"mm" + separator + u"yy";
        if (!rtl::TryStrToDate(s, date, shortYear)) date = 0;
        break;
      }
      case 10: {
        int y, m, d;
        if (DateAt(s, 0, 3, 6, 4, date)) break;
        if (!DigitsAt(s, 0, 4, y) || !DigitsAt(s, 5, 2, m) || !DigitsAt(s, 8, 2, d) ||
            !rtl::TryEncodeDate(y, m, d, date))
          date = 0;
        break;
      }
      default:
        break;
    }
  }
  if (date == 0) return String();
  return rtl::FormatDateTime(ResultFormat.empty() ? fs.ShortDateFormat : ResultFormat, date, fs);
}

String TString::QualifyTime(const String& ATime) {
  const rtl::TFormatSettings& fs = rtl::FormatSettings();
  const Char sep = fs.TimeSeparator;
  const String sepText(1, sep);
  String t = rtl::Trim(ATime);
  for (Char& c : t)
    if (c == u',' || c == u'.' || c == u':') c = sep;
  // The patterns of this call: hours and minutes, or with seconds.
  rtl::TFormatSettings patterns = fs;
  patterns.ShortTimeFormat = u"hh" + sepText + u"nn";
  patterns.LongTimeFormat = u"hh" + sepText + u"nn" + sepText + u"ss";
  TDateTime time = 0;
  bool found = false;
  switch (t.size()) {
    case 1:
    case 2: {
      const int hour = rtl::StrToIntDef(t, 0);
      found = hour >= 0 && hour <= 23 && rtl::TryEncodeTime(hour, 0, 0, 0, time);
      break;
    }
    case 3:
      found = rtl::TryStrToTime(t.substr(0, 1) + sepText + t.substr(1), time, fs);
      break;
    case 4: {
      // Four digits are hours and minutes: read whole, "0005" would be five o'clock.
      int digits;
      const bool allDigits = DigitsAt(t, 0, 4, digits);
      found = (!allDigits && rtl::TryStrToTime(t, time, fs)) ||
              rtl::TryStrToTime(t.substr(0, 2) + sepText + t.substr(2), time, fs);
      break;
    }
    case 5:
      found = rtl::TryStrToTime(t, time, patterns);
      break;
    case 6:
      found = rtl::TryStrToTime(t.substr(0, 2) + sepText + t.substr(2, 2) + sepText + t.substr(4), time, patterns);
      break;
    case 8:
      found = rtl::TryStrToTime(t, time, patterns);
      break;
    default:
      break;
  }
  if (!found) return String();
  return rtl::FormatDateTime(patterns.ShortTimeFormat, time, fs);
}

String TString::QualifyYear(const String& AYear) {
  int32_t year;
  if (!rtl::TryStrToInt(AYear, year)) return String();
  if (year >= 1000 && year <= 9999) return rtl::IntToStr(year);
  if (year >= 51 && year <= 99) return rtl::IntToStr(1900 + year);
  if (year >= 1 && year <= 50) return rtl::IntToStr(2000 + year);
  return String();
}

String TString::QualifyDateTime(const String& ADateTime) {
  String date, time;
  SplitDateTime(ADateTime, date, time);
  return rtl::Trim(QualifyDate(Today(), date, String()) + u" " + QualifyTime(time));
}

TDateTime TString::ToDateTime(const String& ADate) {
  if (ADate.empty()) return 0;
  String date, time;
  SplitDateTime(ADate, date, time);
  const String qualifiedDate = QualifyDate(Today(), date, String());
  const String qualifiedTime = QualifyTime(time);
  // A part that does not complete would otherwise be dropped ("7 March 2014" is not the 7th of
  // this month): such text goes to the lenient reading whole.
  const bool partLost =
      (!rtl::Trim(date).empty() && qualifiedDate.empty()) || (!time.empty() && qualifiedTime.empty());
  const String qualified = rtl::Trim(qualifiedDate + u" " + qualifiedTime);
  TDateTime value;
  if (!partLost && !qualified.empty() && rtl::TryStrToDateTime(qualified, value)) return value;
  return rtl::TryLenientStrToDateTime(ADate, value) ? value : 0;
}

TDateTime TString::ToTime(const String& ADate) {
  const String qualified = QualifyTime(ADate);
  TDateTime value;
  if (qualified.empty() || !rtl::TryStrToTime(qualified, value)) return -1.0;
  return value;
}

Currency TString::ToCurrDef(const String& AString, Currency ADefault) {
  const rtl::TFormatSettings& fs = rtl::FormatSettings();
  const String s = rtl::Trim(AString);
  if (s.empty()) return ADefault;
  auto isSeparator = [&](Char c) { return c == u'.' || c == u',' || c == fs.DecimalSeparator; };
  String kept;
  for (Char c : s)
    if (c == u'-' || IsDigit(c) || isSeparator(c)) kept += c;
  // The decimal separator: of "." and "," both present, the last one written (so "1.234,50" and
  // "1,234.50" are the same amount in any locale); the locale's own; or the other one when it
  // stands once and not before a group of three digits ("12,50" in a "." locale).
  Char decimal = 0;
  const size_t last = kept.find_last_of(String(u".,") + fs.DecimalSeparator);
  if (last != String::npos) {
    const Char c = kept[last];
    bool otherKind = false;
    for (Char k : kept)
      if (isSeparator(k) && k != c) otherKind = true;
    const size_t first = kept.find(c);
    const size_t digitsAfter = kept.size() - last - 1;
    if (otherKind || c == fs.DecimalSeparator || (first == last && digitsAfter != 3)) decimal = c;
  }
  String number;
  for (Char c : kept) {
    if (c == decimal)
      number += fs.DecimalSeparator;
    else if (!isSeparator(c))
      number += c;
  }
  Currency value;
  return rtl::TryStrToCurr(number, value, fs) ? value : ADefault;
}

Currency TString::ToCurr(const String& AString) {
  return ToCurrDef(AString, Currency());
}

void TString::ExtractCurrencyNumberAndCurrencyCode(const String& AStr, Currency& ACurrencyValue,
                                                   String& ACurrencyCode) {
  const String s = rtl::Trim(AStr);
  if (s.empty()) return;
  ACurrencyValue = Currency();
  ACurrencyCode.clear();
  size_t i = 0;
  String number;
  for (; i < s.size(); ++i) {
    const Char c = s[i];
    if (c == 0xA0) continue;  // a no-break space inside the number
    if (c != u',' && c != u'-' && c != u'.' && !IsDigit(c)) break;
    number += c;
  }
  for (Char c : rtl::Trim(s.substr(i)))
    if (c != u' ') ACurrencyCode += c;
  if (!number.empty()) ACurrencyValue = ToCurr(number);
}

String TString::FormatNumber(int32_t ANumber, int32_t ADigits) {
  String s = rtl::IntToStr(ANumber);
  if (static_cast<int64_t>(s.size()) < ADigits) s.insert(0, static_cast<size_t>(ADigits) - s.size(), u'0');
  return s;
}

String TString::FormatReferenceNumber(int32_t ANumber) {
  return FormatNumber(ANumber, 6);
}

String TString::FormatGuestNumber(int32_t ANumber) {
  return FormatNumber(ANumber, 3);
}

String TString::FormatCompleteNumber(int32_t AReferenceNumber, int32_t AGuestNumber, bool AFullLength,
                                     Char AChar) {
  String s = FormatReferenceNumber(AReferenceNumber);
  if (AGuestNumber > 0)
    s += AChar + FormatGuestNumber(AGuestNumber);
  else if (AFullLength)
    s += u"    ";
  return s;
}

String TString::FormatPrice(uint8_t NumberOfDecimalsInPrices, Currency Value) {
  String pattern(PriceFormat);
  if (NumberOfDecimalsInPrices > 0) {
    pattern += u'.';
    pattern.append(NumberOfDecimalsInPrices, u'0');
  }
  return rtl::FormatCurr(pattern, Value);
}

String TString::LeadingZeros(int32_t NumDigit, int32_t Value) {
  return rtl::Format(u"%.*d", {NumDigit, Value});
}

String TString::LeftPadStr(const String& AStr, Char AChar, int32_t ALength) {
  if (ALength <= 0) return String();
  const size_t length = static_cast<size_t>(ALength);
  if (AStr.size() >= length) return AStr.substr(0, length);
  return String(length - AStr.size(), AChar) + AStr;
}

String TString::QXIntToStrNoZero(int32_t I) {
  return I == 0 ? String() : rtl::IntToStr(I);
}

String TString::UpcaseFirstChar(const String& AString) {
  String s = rtl::AnsiLowerCase(AString);
  for (size_t i = 0; i < s.size(); ++i)
    if ((i == 0 || s[i - 1] == u' ') && s[i] >= u'a' && s[i] <= u'z') s[i] = static_cast<Char>(s[i] - 32);
  return s;
}

String TString::RemoveCountryCodeFromPhoneMask(const String& APhoneMask) {
  const size_t p = APhoneMask.find(u'_');
  return p == String::npos ? APhoneMask : APhoneMask.substr(p + 1);
}

String TString::ExtractNumbers(const String& AStr) {
  String digits;
  for (Char c : AStr)
    if (IsDigit(c)) digits += c;
  return digits;
}

bool TString::IsNumeric(const String& AStr) {
  for (Char c : AStr)
    if (!IsDigit(c)) return false;
  return true;
}

void TString::NumKeyCommaOnly(Char& Key) {
  if (Key != 8 && Key != u',' && !IsDigit(Key)) Key = 0;
}
