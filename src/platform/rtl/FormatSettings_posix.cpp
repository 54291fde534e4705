/*
 * Returns the TFormatSettings defaults, without reading any locale.
 */
#include "platform/rtl/FormatSettings.h"

namespace rtl {

TFormatSettings LocaleFormatSettings() { return TFormatSettings{}; }

}  // namespace rtl
