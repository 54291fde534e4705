#include "platform/rtl/FormatSettings.h"

namespace rtl {

TFormatSettings& FormatSettings() {
  static TFormatSettings settings = LocaleFormatSettings();
  return settings;
}

}  // namespace rtl
