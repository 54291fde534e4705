/*
 * Converts between TDateTime and the part-wise TSQLTimeStamp by decoding into date and time parts,
 * or encoding them back.
 */
#include "platform/data/SQLTimeStamp.h"

namespace data {

TSQLTimeStamp DateTimeToSQLTimeStamp(rtl::TDateTime value) {
  rtl::DateParts d;
  rtl::TimeParts t;
  rtl::DecodeDateTime(value, d, t);
  return TSQLTimeStamp{static_cast<int16_t>(d.Year),    static_cast<uint16_t>(d.Month),
                       static_cast<uint16_t>(d.Day),    static_cast<uint16_t>(t.Hour),
                       static_cast<uint16_t>(t.Minute), static_cast<uint16_t>(t.Second),
                       static_cast<uint32_t>(t.MSec)};
}

rtl::TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& v) {
  // An all-zero stamp has no valid date, so it maps to 0 instead of raising.
  if (v == TSQLTimeStamp{}) return 0;
  rtl::TDateTime d = rtl::EncodeDate(v.Year, v.Month, v.Day);
  rtl::TDateTime t = rtl::EncodeTime(v.Hour, v.Minute, v.Second, static_cast<int>(v.Fractions));
  // Before the epoch the time is subtracted: day -1 at 06:00 gives -1 - 0.25 = -1.25.
  return d < 0 ? d - t : d + t;
}

}  // namespace data
