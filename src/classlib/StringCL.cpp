/*
 * Static TString helpers that turn loosely typed user text into normalized dates, times, years and
 * currency amounts. They also format names, numbers and prices, and clean, search, tokenize and
 * join text. The date and time readers work through the run-time's format settings: QualifyDate
 * and QualifyTime try the locale's own reading and then read short digit forms by their length,
 * and ToDateTime combines both before falling back to a lenient parse. The search helpers return
 * 1-based positions, with 0 for not found.
 */
#include "classlib/StringCL.h"

#include <algorithm>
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
  // Fails on an empty or out-of-range span. Example: DigitsAt("0715", 2, 2, v) gives v = 15, while
  // a non-digit anywhere in the span fails.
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
  // Only the first blank splits, so "1.2.2014 10 30" gives the date "1.2.2014" and the time "10
  // 30". With no blank the whole text, untrimmed, is the date.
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
  // TDateTime counts days in its integer part, so flooring drops the time of day.
  return std::floor(os::CurrentEnv().Now());
}

// A date written as day, month and year at fixed places of the text.
bool DateAt(const String& s, size_t dayPos, size_t monthPos, size_t yearPos, size_t yearLen,
            TDateTime& value) {
  int d, m, y;
  // TryEncodeDate also rejects impossible dates such as day 31 of month 2.
  return DigitsAt(s, dayPos, 2, d) && DigitsAt(s, monthPos, 2, m) && DigitsAt(s, yearPos, yearLen, y) &&
         rtl::TryEncodeDate(y, m, d, value);
}

}  // namespace

String TString::FormatFullName(const String& AFormat, const String& AFirstName, const String& ALastName,
                               const String& AMiddleName) {
  // The format is upper-cased, so lower-case letters work too, and its literal text comes out
  // upper-cased.
  const String format = rtl::UpperCase(AFormat);
  Char letters[3];
  size_t count = 0;
  for (Char c : format) {
    // Up to three of F, L and M are taken in order of appearance. A repeated letter later uses the
    // place of its first occurrence.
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
    // Text before the first letter, between letters and after the last is copied. Example: "L, F
    // M" with Smith, John and no middle name gives "Smith, John". The separator before an empty
    // name is skipped along with it.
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
    // With no letters in the format the result is "First Middle Last" when all three are set;
    // otherwise the middle name is left out, e.g. only a last name gives "Smith".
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
  // Other lengths give an empty result.
  if (!rtl::TryStrToDate(s, date, fs)) {
    date = 0;
    switch (s.size()) {
      // One or two digits are a day of ASystemDate's month and year: "7" is the 7th.
      case 1:
      case 2: {
        int day;
        if (!DigitsAt(s, 0, s.size(), day) || day < 1 || day > 31 ||
            !rtl::TryEncodeDate(system.Year, system.Month, day, date))
          date = 0;
        break;
      }
      // Four characters are two and two joined with the locale separator and the system year, then
      // read in the locale's own order: "0703" becomes "07.03.<year>" where the separator is '.'.
      case 4:
        if (!rtl::TryStrToDate(
                s.substr(0, 2) + separator + s.substr(2) + separator + rtl::IntToStr(system.Year), date, fs))
          date = 0;
        break;
      // Six digits are day, month and a two-digit year of this century: "070314" is 7 March 2014.
      case 6: {
        int d, m, yy;
        if (!DigitsAt(s, 0, 2, d) || !DigitsAt(s, 2, 2, m) || !DigitsAt(s, 4, 2, yy) ||
            !rtl::TryEncodeDate(2000 + yy, m, d, date))
          date = 0;
        break;
      }
      // Eight characters are tried as yyyymmdd ("20140307"), then ddmmyyyy ("07032014"), then with
      // ShortDateFormat set to dd, mm, yy.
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
      // Ten characters are day, month and year at fixed places with any separators ("07/03/2014"),
      // else year first ("2014-03-07").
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
  // An empty ResultFormat means the locale's short date format.
  return rtl::FormatDateTime(ResultFormat.empty() ? fs.ShortDateFormat : ResultFormat, date, fs);
}

String TString::QualifyTime(const String& ATime) {
  const rtl::TFormatSettings& fs = rtl::FormatSettings();
  const Char sep = fs.TimeSeparator;
  const String sepText(1, sep);
  String t = rtl::Trim(ATime);
  // Commas, periods and colons all become the locale's time separator, so "7.30", "7,30" and
  // "7:30" read alike.
  for (Char& c : t)
    if (c == u',' || c == u'.' || c == u':') c = sep;
  // The patterns of this call: hours and minutes, or with seconds.
  rtl::TFormatSettings patterns = fs;
  patterns.ShortTimeFormat = u"hh" + sepText + u"nn";
  patterns.LongTimeFormat = u"hh" + sepText + u"nn" + sepText + u"ss";
  TDateTime time = 0;
  bool found = false;
  switch (t.size()) {
    // One or two characters are a whole hour: "7" is 07:00.
    case 1:
    case 2: {
      const int hour = rtl::StrToIntDef(t, 0);
      found = hour >= 0 && hour <= 23 && rtl::TryEncodeTime(hour, 0, 0, 0, time);
      break;
    }
    // Three characters: the first digit is the hour, e.g. "730" is 7:30.
    case 3:
      found = rtl::TryStrToTime(t.substr(0, 1) + sepText + t.substr(1), time, fs);
      break;
    case 4: {
      // Four digits are hours and minutes: read whole, "0005" would be five o'clock.
      int digits;
      // Text that is not all digits, such as "7:30", is read as it stands. Four digits are split
      // two and two: "0730" is 7:30.
      const bool allDigits = DigitsAt(t, 0, 4, digits);
      found = (!allDigits && rtl::TryStrToTime(t, time, fs)) ||
              rtl::TryStrToTime(t.substr(0, 2) + sepText + t.substr(2), time, fs);
      break;
    }
    case 5:
      // Five characters are read as hh:nn ("07:30"), six are split hhnnss ("073015"), and eight
      // are read as hh:nn:ss.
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
  // The result uses the hh<sep>nn pattern, so seconds are dropped.
  return rtl::FormatDateTime(patterns.ShortTimeFormat, time, fs);
}

String TString::QualifyYear(const String& AYear) {
  int32_t year;
  if (!rtl::TryStrToInt(AYear, year)) return String();
  // Four-digit years pass unchanged; 51 to 99 become 19xx ("75" gives 1975) and 1 to 50 become
  // 20xx ("14" gives 2014). Anything else, including 0 and 100 to 999, gives an empty result.
  if (year >= 1000 && year <= 9999) return rtl::IntToStr(year);
  if (year >= 51 && year <= 99) return rtl::IntToStr(1900 + year);
  if (year >= 1 && year <= 50) return rtl::IntToStr(2000 + year);
  return String();
}

String TString::QualifyDateTime(const String& ADateTime) {
  String date, time;
  SplitDateTime(ADateTime, date, time);
  // Day-only or day-and-month input is completed with today's date; Trim removes the blank when
  // either part is empty.
  return rtl::Trim(QualifyDate(Today(), date, String()) + u" " + QualifyTime(time));
}

TDateTime TString::ToDateTime(const String& ADate) {
  // Empty text, and text that no reading accepts, both give 0.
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
  // The qualified text is in locale format, so the run-time's strict reading can read it back.
  if (!partLost && !qualified.empty() && rtl::TryStrToDateTime(qualified, value)) return value;
  return rtl::TryLenientStrToDateTime(ADate, value) ? value : 0;
}

TDateTime TString::ToTime(const String& ADate) {
  const String qualified = QualifyTime(ADate);
  TDateTime value;
  // Failure is -1 rather than 0, because 0 is midnight, a valid time.
  if (qualified.empty() || !rtl::TryStrToTime(qualified, value)) return -1.0;
  return value;
}

Currency TString::ToCurrDef(const String& AString, Currency ADefault) {
  const rtl::TFormatSettings& fs = rtl::FormatSettings();
  const String s = rtl::Trim(AString);
  if (s.empty()) return ADefault;
  auto isSeparator = [&](Char c) { return c == u'.' || c == u',' || c == fs.DecimalSeparator; };
  String kept;
  // Everything but digits, '-' and separators is dropped, so currency signs and blanks do not stop
  // the reading.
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
    // Example in a '.' locale: "1.234,50" keeps ',' as the decimal because both kinds appear,
    // giving "1234.50". "1,234" has one ',' before three digits, so no decimal is chosen and it
    // reads 1234.
    if (otherKind || c == fs.DecimalSeparator || (first == last && digitsAfter != 3)) decimal = c;
  }
  String number;
  // Every other separator is dropped as a group mark, and the chosen decimal becomes the locale's
  // one.
  for (Char c : kept) {
    if (c == decimal)
      number += fs.DecimalSeparator;
    else if (!isSeparator(c))
      number += c;
  }
  Currency value;
  // Text that still fails to parse gives ADefault.
  return rtl::TryStrToCurr(number, value, fs) ? value : ADefault;
}

Currency TString::ToCurr(const String& AString) {
  return ToCurrDef(AString, Currency());
}

void TString::ExtractCurrencyNumberAndCurrencyCode(const String& AStr, Currency& ACurrencyValue,
                                                   String& ACurrencyCode) {
  const String s = rtl::Trim(AStr);
  // Blank input leaves both outputs as they were; any other input resets both first.
  if (s.empty()) return;
  ACurrencyValue = Currency();
  ACurrencyCode.clear();
  size_t i = 0;
  String number;
  for (; i < s.size(); ++i) {
    const Char c = s[i];
    if (c == 0xA0) continue;  // a no-break space inside the number
    // The number is the leading run of digits, ',', '-' and '.'. The rest, with its blanks
    // removed, is the code, so "1,234.50 EUR" gives 1234.50 and "EUR".
    if (c != u',' && c != u'-' && c != u'.' && !IsDigit(c)) break;
    number += c;
  }
  for (Char c : rtl::Trim(s.substr(i)))
    if (c != u' ') ACurrencyCode += c;
  if (!number.empty()) ACurrencyValue = ToCurr(number);
}

String TString::FormatNumber(int32_t ANumber, int32_t ADigits) {
  String s = rtl::IntToStr(ANumber);
  // Pads with zeros up to ADigits, so 42 with 6 gives "000042"; longer numbers stay whole. The
  // int64 cast keeps a negative ADigits from being compared as a huge unsigned count, so it never
  // pads.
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
  // Reference 123, guest 4 and '/' give "000123/004". With no guest and AFullLength, four blanks
  // take the separator's and the three digits' place, so the length stays the same.
  if (AGuestNumber > 0)
    s += AChar + FormatGuestNumber(AGuestNumber);
  else if (AFullLength)
    s += u"    ";
  return s;
}

String TString::FormatPrice(uint8_t NumberOfDecimalsInPrices, Currency Value) {
  // PriceFormat gets '.' and one '0' per decimal, e.g. ".00" for two.
  String pattern(PriceFormat);
  if (NumberOfDecimalsInPrices > 0) {
    pattern += u'.';
    pattern.append(NumberOfDecimalsInPrices, u'0');
  }
  return rtl::FormatCurr(pattern, Value);
}

String TString::LeadingZeros(int32_t NumDigit, int32_t Value) {
  // The printf precision on %d is a minimum digit count: 3 digits for 5 give "005".
  return rtl::Format(u"%.*d", {NumDigit, Value});
}

String TString::LeftPadStr(const String& AStr, Char AChar, int32_t ALength) {
  if (ALength <= 0) return String();
  const size_t length = static_cast<size_t>(ALength);
  // Longer text is cut to its first ALength characters: ("12345", '0', 3) gives "123", while ("7",
  // '0', 3) gives "007".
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
  // Keeps what follows the first '_'; a mask without '_' is returned whole.
  return p == String::npos ? APhoneMask : APhoneMask.substr(p + 1);
}

String TString::ExtractNumbers(const String& AStr) {
  String digits;
  for (Char c : AStr)
    if (IsDigit(c)) digits += c;
  return digits;
}

bool TString::IsNumeric(const String& AStr) {
  // An empty text counts as numeric.
  for (Char c : AStr)
    if (!IsDigit(c)) return false;
  return true;
}

void TString::NumKeyCommaOnly(Char& Key) {
  // Key 8 (backspace) passes along with digits and ','; any other key is cleared to 0.
  if (Key != 8 && Key != u',' && !IsDigit(Key)) Key = 0;
}

// ---- Text cleaning, search, tokens and CSV ------------------------------------------------------

namespace {

// The blank is among the invalid characters; the component-name set adds '-' and '.'.
constexpr char16_t kInvalidFileChars[] = u" \"*/:<>?\\|";
constexpr char16_t kInvalidComponentNameChars[] = u" \"*/:<>?\\|-.";
constexpr char16_t kCRLF[] = u"\r\n";
// A localizable text.
constexpr char16_t kEmptyText[] = u"(Empty)";

bool Contains(std::u16string_view chars, rtl::Char c) {
  return chars.find(c) != std::u16string_view::npos;
}

// Each character in chars replaced by replacement (which may be empty or longer than one).
String ReplaceChars(const String& s, std::u16string_view chars, const String& replacement) {
  String r;
  for (rtl::Char c : s)
    if (Contains(chars, c))
      r += replacement;
    else
      r += c;
  return r;
}

// Every occurrence of from replaced by to, left to right, without overlap.
String ReplaceAll(const String& s, std::u16string_view from, std::u16string_view to) {
  String r;
  size_t b = 0;
  // Example: ReplaceAll("aaa", "aa", "b") gives "ba".
  for (size_t p; (p = s.find(from, b)) != String::npos; b = p + from.size()) r.append(s, b, p - b).append(to);
  return r.append(s, b);
}

// The run-time's Pos: from 1, 0 when absent; an empty text is never found.
int Pos(std::u16string_view sub, std::u16string_view s) {
  if (sub.empty()) return 0;
  size_t p = s.find(sub);
  return p == std::u16string_view::npos ? 0 : static_cast<int>(p) + 1;
}

String Join(std::span<const String> parts, std::u16string_view separator) {
  String r;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) r += separator;
    r += parts[i];
  }
  return r;
}

}  // namespace

String TString::StripBrackets(const String& AString) {
  return ReplaceChars(AString, u"[]", String());
}

String TString::StripInvalidFileChars(const String& Value, const String& AReplaceChar) {
  return ReplaceChars(Value, kInvalidFileChars, AReplaceChar);
}

String TString::StripInvalidComponentNameChars(const String& Value, const String& AReplaceChar) {
  return ReplaceChars(Value, kInvalidComponentNameChars, AReplaceChar);
}

String TString::StripInvalidChars(const String& AString, const String& AValidChars,
                                  const String& AReplaceChar) {
  // Each invalid character becomes the first character of AReplaceChar, or vanishes when it is
  // empty.
  String r;
  for (rtl::Char c : AString)
    if (Contains(AValidChars, c))
      r += c;
    else if (!AReplaceChar.empty())
      r += AReplaceChar[0];
  return r;
}

String TString::StripInvalidChars(const String& AString, const String& AValidChars, bool AOnlyLeading,
                                  rtl::Char ALeadingChar, const String& AReplaceChar) {
  if (!AOnlyLeading) return StripInvalidChars(AString, AValidChars, AReplaceChar);
  // The leading run of ALeadingChar is removed, and the first other character is kept unchecked.
  // Later invalid characters get the whole AReplaceChar. Example: ("00a1b", digits, true, '0', "")
  // gives "a1".
  size_t i = 0;
  while (i < AString.size() && AString[i] == ALeadingChar) ++i;
  if (i == AString.size()) return String();
  String r(1, AString[i]);
  for (++i; i < AString.size(); ++i)
    if (Contains(AValidChars, AString[i]))
      r += AString[i];
    else
      r += AReplaceChar;
  return r;
}

String TString::StripInvalidSQLChars(const String& Value) {
  // Removes double and single quotes.
  return ReplaceChars(Value, u"\"'", String());
}

String TString::StripHTMLTags(const String& AHTML) {
  String r;
  bool inTag = false;
  for (size_t i = 0; i < AHTML.size(); ++i) {
    rtl::Char c = AHTML[i];
    // Line breaks are dropped everywhere, inside tags too.
    if (c == u'\r' || c == u'\n') continue;
    if (c == u'<') {
      inTag = true;
      continue;
    }
    if (c == u'>') {
      inTag = false;
      continue;
    }
    if (inTag) continue;
    // A run of white space shrinks to its last character; white space before a tag goes.
    if ((c == u'\t' || c == u' ') && i + 1 < AHTML.size() && Contains(u"\t\n\r <", AHTML[i + 1])) continue;
    r += c;
  }
  r = ReplaceAll(r, u"&quot;", u"\"");
  r = ReplaceAll(r, u"&apos;", u"'");
  r = ReplaceAll(r, u"&gt;", u">");
  r = ReplaceAll(r, u"&lt;", u"<");
  // "&amp;" is decoded last, so "&amp;lt;" yields "&lt;" and not "<".
  return ReplaceAll(r, u"&amp;", u"&");
}

String TString::StripRTFTags(const String& ARTF) {
  String r;
  size_t i = 0;
  while (i < ARTF.size()) {
    rtl::Char c = ARTF[i];
    if (c != u'\\') {
      r += c;
      ++i;
    } else if (i + 1 < ARTF.size() && Contains(u"\\{}", ARTF[i + 1])) {
      r += ARTF[i + 1];
      i += 2;
    } else {
      // A control sequence, up to and including its ";".
      size_t end = ARTF.find(u';', i);
      // The sequence is removed up to and including the next ';', or to the end when no ';'
      // follows.
      i = end == String::npos ? ARTF.size() : end + 1;
    }
  }
  return r;
}

String TString::TrimTrailingLineFeed(const String& AString) {
  // Only one trailing CRLF pair is removed; a lone LF stays.
  if (AString.ends_with(kCRLF)) return AString.substr(0, AString.size() - 2);
  return AString;
}

String TString::RightTrimChars(const String& S, const String& Chars) {
  size_t e = S.size();
  while (e > 0 && Contains(Chars, S[e - 1])) --e;
  return S.substr(0, e);
}

String TString::FastKeepChars(const String& AText, const TSysCharSet& AChars) {
  String r;
  for (rtl::Char c : AText)
    if (c < 256 && AChars.test(c)) r += c;
  return r;
}

String TString::Empty(const String& AStr) {
  String s = rtl::Trim(AStr);
  // Returns the trimmed text, or the localizable placeholder when nothing remains.
  return s.empty() ? String(kEmptyText) : s;
}

int TString::CharacterCount(rtl::Char ACharValue, const String& AString) {
  return static_cast<int>(std::count(AString.begin(), AString.end(), ACharValue));
}

int TString::CountPos(const String& SubStr, const String& S) {
  if (SubStr.empty() || S.empty()) return 0;
  // Counts non-overlapping occurrences by the length they take up: "abab" holds "ab" (4 - 0) / 2 =
  // 2 times.
  return static_cast<int>((S.size() - ReplaceAll(S, SubStr, u"").size()) / SubStr.size());
}

int TString::LastPos(const String& SubStr, const String& S) {
  if (SubStr.empty()) return 0;
  size_t p = S.rfind(SubStr);
  // 1-based start of the last occurrence, 0 when absent.
  return p == String::npos ? 0 : static_cast<int>(p) + 1;
}

int TString::StringArrayElementMaxLength(std::span<const String> AStringArray) {
  size_t n = 0;
  for (const String& s : AStringArray) n = std::max(n, s.size());
  return static_cast<int>(n);
}

bool TString::TextInString(std::span<const String> Texts, const String& AString) {
  String text = rtl::UpperCase(AString);
  for (const String& t : Texts)
    if (Pos(rtl::UpperCase(t), text) == 0) return false;
  return true;
}

bool TString::IndexOf(const String& Value, std::span<const String> Array) {
  // Answers only whether Value is present, compared case-insensitively.
  return std::any_of(Array.begin(), Array.end(), [&](const String& s) { return rtl::SameText(s, Value); });
}

int TString::CompareStr(String& Str, const String& AStr, TCompareOptionSet CompareOptionSet) {
  String other = AStr;
  if (CompareOptionSet.Contains(coCaseInsensitive)) {
    // Str is changed in place: upper-cased here, and cut to its characters found in AStr when
    // coRemoveInvalidChars is set.
    Str = rtl::AnsiUpperCase(Str);
    other = rtl::AnsiUpperCase(AStr);
  }
  int result = rtl::AnsiCompareStr(Str, other);
  // With coByChar and different texts, the result is the count of Str's characters absent from
  // AStr, not an ordering. "abcx" against "abc" gives 1, and "ab" against "ba" gives 0.
  if (result == 0 || !CompareOptionSet.Contains(coByChar) || Str.empty() || other.empty()) return result;
  String kept;
  int missing = 0;
  for (rtl::Char c : Str)
    if (Contains(other, c))
      kept += c;
    else
      ++missing;
  if (CompareOptionSet.Contains(coRemoveInvalidChars)) Str = kept;
  return missing;
}

int TString::PosCSV(const String& SubStr, const String& Str, int EmptyValue, const String& Sep) {
  if (Str.empty()) return EmptyValue;
  // Separators are added on both sides, so Str must carry them at its ends too: PosCSV("B",
  // ",A,B,", 0, ",") gives 3, while "A,B" gives 0.
  return Pos(rtl::AnsiUpperCase(Sep + SubStr + Sep), rtl::AnsiUpperCase(Str));
}

int TString::PosToken(const String& SubStr, const String& Str, std::span<const String> StartValues,
                      std::span<const String> EndValues, bool BreakAfterFirstMatch) {
  static const String kNone[1];
  // An empty list acts as one empty string, so SubStr is still tried without a prefix or suffix.
  if (StartValues.empty()) StartValues = kNone;
  if (EndValues.empty()) EndValues = kNone;
  int best = 0;
  for (const String& prefix : StartValues)
    for (const String& suffix : EndValues) {
      int p = Pos(prefix + SubStr + suffix, Str);
      if (p == 0) continue;
      if (BreakAfterFirstMatch) return p;
      // Keeps the leftmost match over all prefix and suffix pairs; BreakAfterFirstMatch takes the
      // first pair in list order instead.
      if (best == 0 || p < best) best = p;
    }
  return best;
}

String TString::ResolveNextToken(String& S, rtl::Char Token) {
  size_t p = S.find(Token);
  String token = S.substr(0, p);
  // Removes the token and its Token from S: "a;b;c" gives "a" and leaves "b;c". Without Token, all
  // of S is returned and S is emptied.
  S.erase(0, p == String::npos ? String::npos : p + 1);
  return token;
}

std::vector<String> TString::Explode(const String& AStr, rtl::Char ASeparator) {
  std::vector<String> parts;
  // Empty text gives no parts, while "a," gives "a" and "", and "," gives two empty parts.
  if (AStr.empty()) return parts;
  size_t b = 0;
  for (size_t p; (p = AStr.find(ASeparator, b)) != String::npos; b = p + 1)
    parts.push_back(AStr.substr(b, p - b));
  parts.push_back(AStr.substr(b));
  return parts;
}

String TString::Implode(std::span<const String> AList, rtl::Char ASeparator) {
  return Join(AList, std::u16string_view(&ASeparator, 1));
}

String TString::ArrayToCSV(const String& ASeparatorStr, const String& ABeginStr, const String& AEndStr,
                           std::span<const String> AArray) {
  std::vector<String> wrapped;
  // Example: (", ", "'", "'", {a, b}) gives "'a', 'b'".
  for (const String& s : AArray) wrapped.push_back(ABeginStr + s + AEndStr);
  return Join(wrapped, ASeparatorStr);
}

String TString::ConcatWithWildcard(const String& Target, const String& Source, const String& Wildcard) {
  // The first call, with an empty Target, yields Source alone, with no leading wildcard.
  return Target.empty() ? Source : Target + Wildcard + Source;
}

String TString::TagAdd(const String& ATag, const String& AString) {
  String tag = rtl::Trim(ATag);
  // Tag and value are both trimmed: (" x ", " 1 ") gives "<x>1</x>".
  return u"<" + tag + u">" + rtl::Trim(AString) + u"</" + tag + u">";
}

bool TString::TaggedToString(const String& ATag, const String& ATaggedValue, String& AString) {
  String tag = rtl::Trim(ATag);
  String open = u"<" + tag + u">";
  AString.clear();
  size_t p = ATaggedValue.find(open);
  if (p == String::npos) return false;
  size_t start = p + open.size();
  size_t close = ATaggedValue.find(u"</" + tag + u">");
  // The opening tag alone makes the result true; without a closing tag after it AString stays
  // empty.
  if (close != String::npos && close >= start) AString = ATaggedValue.substr(start, close - start);
  return true;
}

String TString::EscapeString(const String& AStr) {
  String r;
  // Single quotes are doubled, and %, -, [, ] and _ are bracketed, so that LIKE patterns match
  // them literally.
  for (rtl::Char c : AStr)
    if (c == u'\'')
      r += u"''";
    else if (Contains(u"%-[]_", c))
      r += String(u"[") + c + u"]";
    else
      r += c;
  return r;
}

String TString::ReservationStatusToCSV(TReservationStatusSet AStatusSet) {
  return SetToCSV(AStatusSet);
}

String TString::ReservationTypeToCSV(TReservationTypeSet ATypeSet) {
  return SetToCSV(ATypeSet);
}

String TString::SmokerToStr(TSmokerStatus ASmoker) {
  switch (ASmoker) {
    case ssNotSmoker:
      return u"No";
    case ssSmoker:
      return u"Yes";
    // Any value other than the two listed gives "Unknown".
    default:
      return u"Unknown";
  }
}

TSmokerStatus TString::StrToSmoker(const String& AString) {
  // Case-insensitive; any other text, empty included, is ssUnknown.
  if (rtl::SameText(AString, u"No")) return ssNotSmoker;
  if (rtl::SameText(AString, u"Yes")) return ssSmoker;
  return ssUnknown;
}

String TString::VarToStrDef(const rtl::Variant& AVariant, const String& ADefaultValue) {
  // Only Null takes the default; an empty string variant stays empty.
  return AVariant.IsNull() ? ADefaultValue : rtl::VarToStr(AVariant);
}
