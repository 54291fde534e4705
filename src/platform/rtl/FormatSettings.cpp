#include "platform/rtl/FormatSettings.h"

#include "platform/rtl/Immortal.h"

namespace rtl {

namespace {
// Freed by the platform unit's shutdown, after every other unit has stopped.
constinit Immortal<TFormatSettings> gSettings;
}  // namespace

TFormatSettings& FormatSettings() { return gSettings.Get(LocaleFormatSettings()); }

void FreeFormatSettings() { gSettings.Reset(); }

}  // namespace rtl
