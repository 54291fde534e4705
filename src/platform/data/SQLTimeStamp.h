// TSQLTimeStamp: a date and time as its parts (the database's time stamp), and its conversion
// from and to TDateTime. Fractions are milliseconds.
#pragma once

#include <cstdint>

#include "platform/rtl/DateTime.h"

namespace data {

struct TSQLTimeStamp {
  int16_t Year = 0;
  uint16_t Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
  uint32_t Fractions = 0;
  bool operator==(const TSQLTimeStamp&) const = default;
};

TSQLTimeStamp DateTimeToSQLTimeStamp(rtl::TDateTime value);
// Raises EConvertError for parts that make no date (a zero time stamp gives 0).
rtl::TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& value);

}  // namespace data
