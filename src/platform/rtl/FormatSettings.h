// The process's format settings: separators, date and time formats, currency decimals.
#pragma once

#include "platform/rtl/Text.h"

namespace rtl {

struct TFormatSettings {
  Char DecimalSeparator = u'.';
  Char ThousandSeparator = u',';
  Char DateSeparator = u'-';
  Char TimeSeparator = u':';
  Char ListSeparator = u';';
  String ShortDateFormat = u"dd-mm-yyyy";
  String LongDateFormat = u"dddd d mmmm yyyy";
  String ShortTimeFormat = u"hh:nn";
  String LongTimeFormat = u"hh:nn:ss";
  String TimeAMString = u"AM";
  String TimePMString = u"PM";
  String CurrencyString = u"kr";
  int CurrencyDecimals = 2;
  int CurrencyFormat = 2;
  int NegCurrFormat = 12;
  // A two-digit year is read within this many years before the current one and the rest after.
  int TwoDigitYearCenturyWindow = 50;
  String ShortMonthNames[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  String LongMonthNames[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                               u"July",    u"August",   u"September", u"October", u"November", u"December"};
  String ShortDayNames[7] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  String LongDayNames[7] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
};

// The process-wide settings; read from the user's locale on Windows at first use, fixed defaults
// elsewhere. Tests set their own through the reference or FormatSettingsScope.
TFormatSettings& FormatSettings();

// Releases the process-wide settings (at the library's shutdown).
void FreeFormatSettings();

// The locale's settings as this backend reads them.
TFormatSettings LocaleFormatSettings();

class FormatSettingsScope {
 public:
  explicit FormatSettingsScope(const TFormatSettings& settings) : FSaved(FormatSettings()) {
    FormatSettings() = settings;
  }
  ~FormatSettingsScope() { FormatSettings() = FSaved; }
  FormatSettingsScope(const FormatSettingsScope&) = delete;
  FormatSettingsScope& operator=(const FormatSettingsScope&) = delete;

 private:
  TFormatSettings FSaved;
};

}  // namespace rtl
