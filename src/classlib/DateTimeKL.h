// Date and time formats and names. The formats are copied from the locale's format settings when
// the unit starts, so later changes of the locale do not reach them.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/rtl/Text.h"

extern uint16_t DanishLCID;
extern String DateFormat;           // the locale's short date format
extern String DayMonthFormat;       // "dd" + date separator + "mm"
extern String DayMonthYearFormat;   // DayMonthFormat + date separator + "yy"
extern String DateTimeFormat;       // DateFormat + " " + the locale's long time format
extern String TimeFormat;           // the locale's short time format
extern String DateShortTimeFormat;  // DateFormat + " " + TimeFormat

inline constexpr std::u16string_view YYYYMMDDFormat = u"yyyymmdd";
inline constexpr std::u16string_view DDMMYYYYFormat = u"ddmmyyyy";

extern const std::u16string_view DayNames[7];  // Monday first
extern const std::u16string_view ShortDayNames[7];
extern const std::u16string_view MonthNames[12];

namespace DateTimeKL {

struct TUnitController {
  static void Initialization();
  static void Finalization();
};

}  // namespace DateTimeKL
