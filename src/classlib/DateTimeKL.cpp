/*
 * Builds the date and time format strings from the locale's settings when the unit starts and
 * releases them when it ends. The day and month name tables are fixed.
 */
#include "classlib/DateTimeKL.h"

#include "platform/rtl/FormatSettings.h"

// constinit leaves these zero and empty until Initialization runs.
constinit uint16_t DanishLCID = 0;
constinit String DateFormat;
constinit String DayMonthFormat;
constinit String DayMonthYearFormat;
constinit String DateTimeFormat;
constinit String TimeFormat;
constinit String DateShortTimeFormat;

const std::u16string_view DayNames[7] = {u"Monday", u"Tuesday",  u"Wednesday", u"Thursday",
                                         u"Friday", u"Saturday", u"Sunday"};
const std::u16string_view ShortDayNames[7] = {u"Mon.", u"Tue.", u"Wed.", u"Thu.", u"Fri.", u"Sat.", u"Sun."};
const std::u16string_view MonthNames[12] = {u"January",   u"February", u"March",    u"April",
                                            u"May",       u"June",     u"July",     u"August",
                                            u"September", u"October",  u"November", u"December"};

namespace DateTimeKL {

void TUnitController::Initialization() {
  const rtl::TFormatSettings& fs = rtl::FormatSettings();
  const String separator(1, fs.DateSeparator);
  DanishLCID = 1030;
  DateFormat = fs.ShortDateFormat;
  // With "-" as the date separator this gives "dd-mm", and DayMonthYearFormat becomes "dd-mm-yy".
  DayMonthFormat = u"dd" + separator + u"mm";
  DayMonthYearFormat = DayMonthFormat + separator + u"yy";
  DateTimeFormat = DateFormat + u" " + fs.LongTimeFormat;
  TimeFormat = fs.ShortTimeFormat;
  DateShortTimeFormat = DateFormat + u" " + TimeFormat;
}

// Swapping with an empty string frees each string's storage, which clear would keep.
void TUnitController::Finalization() {
  for (String* s : {&DateFormat, &DayMonthFormat, &DayMonthYearFormat, &DateTimeFormat, &TimeFormat,
                    &DateShortTimeFormat})
    String().swap(*s);
}

}  // namespace DateTimeKL
