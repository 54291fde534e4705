// Name tables of the shared enumerations, among them the counter names of the number series.
#pragma once

#include <span>
#include <string_view>

#include "classlib/SystemTL.h"
#include "platform/ui/Color.h"

// The value's name without "idt", in upper case, + "IDENTITY", with a few older names.
extern const std::u16string_view IdentityCounterNames[kIdentityTypeCount];
extern const std::u16string_view ProgramPartNames[kProgramPartCount];
extern const std::u16string_view RecordKindNames[5];
extern const std::u16string_view RecordKindShortNames[5];
extern const std::u16string_view PostingKindNames[4];
extern const std::u16string_view PostingKindShortNames[4];
extern const std::u16string_view AutomationActionNames[24];
// Each completes a sentence about a reservation.
extern const std::u16string_view ReservationActionTexts[11];
extern const std::u16string_view AttachmentAreaNames[7];
inline constexpr std::u16string_view MailSystemName = u"Domino";
extern const std::u16string_view NoYesTexts[2];
extern const std::u16string_view AskAlwaysNeverTexts[3];
extern const std::u16string_view LinkKindNames[3];
extern const std::u16string_view DocumentOutputNames[9];
extern const std::u16string_view InstallFileExtensions[kInstallPackageFileAttrCount];
// The files of the hotel system's installation packages; nothing in this library reads them.
inline constexpr std::span<const TInstallPackageFileRecord> InstallPackageFiles{};
// A constant shared with the hotel system's other programs, kept encoded; read by nothing here.
inline constexpr std::u16string_view EncodedSystemText = u"";

// Set when the unit starts: the system colour of light 3D edges on a screen of 8 bits per pixel
// or fewer, else a light blue.
extern ui::TColor PlanHighlightColor;
inline constexpr ui::TColor DefaultPlanHighlightColor = ui::RGBToColor(189, 195, 247);

namespace SystemKL {

struct TUnitController {
  static void Initialization();
  static void Finalization();
};

}  // namespace SystemKL
