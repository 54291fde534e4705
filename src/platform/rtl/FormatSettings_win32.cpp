// The user's locale, read as the run-time reads it at start-up.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/rtl/FormatSettings.h"

namespace rtl {
namespace {

String LocaleString(LCTYPE type, const String& def) {
  wchar_t buf[256];
  int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buf, 256);
  if (n <= 1) return def;
  return String(reinterpret_cast<const char16_t*>(buf), static_cast<size_t>(n - 1));
}

Char LocaleChar(LCTYPE type, Char def) {
  String s = LocaleString(type, String(1, def));
  return s.empty() ? def : s[0];
}

int LocaleInt(LCTYPE type, int def) {
  String s = LocaleString(type, u"");
  int32_t v;
  return TryStrToInt(s, v) ? v : def;
}

// Windows' picture strings use "M" for months and "m" for minutes; the run-time's formats use
// "m" for both and tell them apart by position, and "n" for minutes in time formats.
String FromWindowsDatePicture(const String& s) {
  String r;
  for (size_t i = 0; i < s.size(); ++i) {
    Char c = s[i];
    if (c == u'\'') {
      size_t j = s.find(u'\'', i + 1);
      if (j == String::npos) j = s.size() - 1;
      r += u'"' + s.substr(i + 1, j - i - 1) + u'"';
      i = j;
      continue;
    }
    if (c == u'M') c = u'm';
    if (c == u'g') continue;
    r += c;
  }
  return r;
}

String FromWindowsTimePicture(const String& s) {
  String r;
  for (size_t i = 0; i < s.size(); ++i) {
    Char c = s[i];
    if (c == u'\'') {
      size_t j = s.find(u'\'', i + 1);
      if (j == String::npos) j = s.size() - 1;
      r += u'"' + s.substr(i + 1, j - i - 1) + u'"';
      i = j;
      continue;
    }
    if (c == u'm') c = u'n';
    if (c == u'H') c = u'h';
    if (c == u't') {
      while (i + 1 < s.size() && s[i + 1] == u't') ++i;
      r += u"AMPM";
      continue;
    }
    r += c;
  }
  return r;
}

}  // namespace

TFormatSettings LocaleFormatSettings() {
  TFormatSettings f;
  f.DecimalSeparator = LocaleChar(LOCALE_SDECIMAL, u'.');
  f.ThousandSeparator = LocaleChar(LOCALE_STHOUSAND, u',');
  f.DateSeparator = LocaleChar(LOCALE_SDATE, u'/');
  f.TimeSeparator = LocaleChar(LOCALE_STIME, u':');
  f.ListSeparator = LocaleChar(LOCALE_SLIST, u',');
  f.ShortDateFormat = FromWindowsDatePicture(LocaleString(LOCALE_SSHORTDATE, u"M/d/yyyy"));
  f.LongDateFormat = FromWindowsDatePicture(LocaleString(LOCALE_SLONGDATE, u"dddd, MMMM d, yyyy"));
  f.LongTimeFormat = FromWindowsTimePicture(LocaleString(LOCALE_STIMEFORMAT, u"h:mm:ss tt"));
  // The run-time builds the short time format from the hour style of the locale.
  String hour = LocaleInt(LOCALE_ITLZERO, 0) != 0 ? u"hh" : u"h";
  f.ShortTimeFormat = hour + String(1, f.TimeSeparator) + u"nn" + (LocaleInt(LOCALE_ITIME, 1) == 0 ? u" AMPM" : u"");
  f.TimeAMString = LocaleString(LOCALE_S1159, u"AM");
  f.TimePMString = LocaleString(LOCALE_S2359, u"PM");
  f.CurrencyString = LocaleString(LOCALE_SCURRENCY, u"");
  f.CurrencyDecimals = LocaleInt(LOCALE_ICURRDIGITS, 2);
  f.CurrencyFormat = LocaleInt(LOCALE_ICURRENCY, 0);
  f.NegCurrFormat = LocaleInt(LOCALE_INEGCURR, 0);
  for (int i = 0; i < 12; ++i) {
    f.ShortMonthNames[i] = LocaleString(LOCALE_SABBREVMONTHNAME1 + i, f.ShortMonthNames[i]);
    f.LongMonthNames[i] = LocaleString(LOCALE_SMONTHNAME1 + i, f.LongMonthNames[i]);
  }
  // Windows counts days from Monday (SDAYNAME1); the run-time's tables start on Sunday.
  for (int i = 0; i < 7; ++i) {
    int w = (i + 6) % 7;
    f.ShortDayNames[i] = LocaleString(LOCALE_SABBREVDAYNAME1 + w, f.ShortDayNames[i]);
    f.LongDayNames[i] = LocaleString(LOCALE_SDAYNAME1 + w, f.LongDayNames[i]);
  }
  return f;
}

}  // namespace rtl
