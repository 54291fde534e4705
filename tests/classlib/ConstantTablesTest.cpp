/*
 * Checks the fixed name and format tables of several class-library units, and the two unit
 * start-ups whose results depend on their surroundings. The plan highlight colour is read from the
 * screen colour depth, and the date and time formats are copied from the active format settings.
 * Those two tests install a test environment or format settings through a scope object, call the
 * unit's Initialization inside that scope, and call Finalization afterwards. The remaining checks
 * only read constant tables and need no set-up.
 */
#include <gtest/gtest.h>

#include "classlib/CreditCardKL.h"
#include "classlib/CurrencyKL.h"
#include "classlib/DateTimeKL.h"
#include "classlib/StringCL.h"
#include "classlib/SystemKL.h"
#include "hoteldata/CustomerKL.h"
#include "platform/os/Env.h"
#include "platform/rtl/FormatSettings.h"

namespace {

TEST(SystemKL, IdentityCounterNames) {
  EXPECT_EQ(IdentityCounterNames[idtWareGroup], u"WAREGROUPIDENTITY");
  EXPECT_EQ(IdentityCounterNames[idtCreditCard], u"Interface.CreditCard.SeqNo");
  EXPECT_EQ(IdentityCounterNames[idtAllotment], u"ALLOTMENTIDENTITY");
  EXPECT_EQ(IdentityCounterNames[idtCashBoxXReportPrint], u"CASHBOXXREPORTPRINTIDENTITY");
  EXPECT_EQ(IdentityCounterNames[idtHall], u"CONFERENCEROOMSIDENTITY");
  EXPECT_EQ(IdentityCounterNames[idtStaff], u"PERSONELIDENTITY");
  EXPECT_EQ(IdentityCounterNames[idtRoom], u"ROOMSIDENTITY");
  EXPECT_EQ(IdentityCounterNames[idtOTALog], u"OTALOGIDENTITY");
  // The range-for walks the whole table, so every counter name must be non-empty, not only the
  // sampled ones.
  for (auto name : IdentityCounterNames) EXPECT_FALSE(name.empty());
}

TEST(SystemKL, NameTables) {
  EXPECT_EQ(ProgramPartNames[ppHotelSetup], u"Hotel Setup");
  EXPECT_EQ(ProgramPartNames[ppNightAuditStub], u"QuorvelNALoader");
  // Entries 5 and 12 hold the same text, so a lookup by text cannot tell these two actions apart.
  EXPECT_EQ(AutomationActionNames[5], AutomationActionNames[12]);
  EXPECT_EQ(AutomationActionNames[23], u"Open Course report");
  EXPECT_EQ(ReservationActionTexts[10], u"Cancelling it");
  EXPECT_EQ(InstallFileExtensions[ipfaService], u".exe");
  EXPECT_EQ(InstallFileExtensions[ipfaBat], u".bat");
  EXPECT_EQ(DocumentOutputNames[8], u"Mail Body");
  // The package file list starts out empty, so any code that reads it must cope with no entries.
  EXPECT_TRUE(InstallPackageFiles.empty());
}

// An environment that forwards every call except ColorDepth, which always reports the bit count
// given to the constructor.
class ColourDepth : public os::ForwardingEnv {
 public:
  explicit ColourDepth(int bits) : FBits(bits) {}
  int ColorDepth() override { return FBits; }

 private:
  int FBits;
};

TEST(SystemKL, PlanHighlightColourFollowsTheScreenDepth) {
  ColourDepth palette(8), trueColour(32);
  {
    os::EnvScope env(palette);
    // Initialization reads the depth from whichever environment is in scope, so it is called again
    // inside each scope to pick up the new depth.
    SystemKL::TUnitController::Initialization();
    // At 8 bits the highlight falls back to the system button highlight colour instead of a fixed
    // RGB value.
    EXPECT_EQ(PlanHighlightColor, ui::clBtnHighlight);
  }
  {
    os::EnvScope env(trueColour);
    SystemKL::TUnitController::Initialization();
    EXPECT_EQ(PlanHighlightColor, ui::RGBToColor(189, 195, 247));
    // The packed value keeps red in the low byte: 189 = 0xBD, 195 = 0xC3 and 247 = 0xF7 give
    // 0xF7C3BD.
    EXPECT_EQ(PlanHighlightColor, 0xF7C3BD);
  }
  SystemKL::TUnitController::Finalization();
}

TEST(DateTimeKL, FormatsCopiedFromTheLocaleAtStartUp) {
  rtl::TFormatSettings fs;
  fs.DateSeparator = u'-';
  fs.ShortDateFormat = u"dd-mm-yyyy";
  fs.ShortTimeFormat = u"hh:nn";
  fs.LongTimeFormat = u"hh:nn:ss";
  {
    rtl::FormatSettingsScope scope(fs);
    DateTimeKL::TUnitController::Initialization();
    // The formats were copied when Initialization ran, so changing the live settings afterwards
    // must leave every copied format untouched.
    rtl::FormatSettings().DateSeparator = u'/';  // a later change does not reach the copies
    rtl::FormatSettings().ShortDateFormat = u"m/d/yyyy";
  }
  EXPECT_EQ(DanishLCID, 1030);
  // The derived formats keep the short date's order and separator: "dd-mm-yyyy" gives "dd-mm" and
  // "dd-mm-yy". DateTimeFormat joins the short date to the long time with a blank, and
  // DateShortTimeFormat joins it to the short time.
  EXPECT_EQ(DayMonthFormat, u"dd-mm");
  EXPECT_EQ(DayMonthYearFormat, u"dd-mm-yy");
  EXPECT_EQ(DateFormat, u"dd-mm-yyyy");
  EXPECT_EQ(DateTimeFormat, u"dd-mm-yyyy hh:nn:ss");
  EXPECT_EQ(DateShortTimeFormat, u"dd-mm-yyyy hh:nn");
  EXPECT_EQ(TimeFormat, u"hh:nn");
  DateTimeKL::TUnitController::Finalization();
  // Finalization empties the copied formats, while the day and month name tables below are
  // constant and keep their text.
  EXPECT_TRUE(DateFormat.empty());
  EXPECT_EQ(DayNames[0], u"Monday");
  EXPECT_EQ(ShortDayNames[6], u"Sun.");
  EXPECT_EQ(MonthNames[11], u"December");
}

TEST(CreditCardKL, CardTypesAndFieldNames) {
  // The table has exactly 30 entries, indexed 0 to 29. Entry 16 shows that a prefix can be a
  // single digit.
  EXPECT_EQ(std::size(CreditCardTypes), 30u);
  EXPECT_EQ(CreditCardTypes[0].Prefix, u"2014");
  EXPECT_EQ(CreditCardTypes[9].Name, u"Diners Club (DK)");
  EXPECT_EQ(CreditCardTypes[16].Prefix, u"4");
  EXPECT_EQ(CreditCardTypes[16].Name, u"VISA");
  EXPECT_EQ(CreditCardTypes[29].Prefix, u"6709");
  EXPECT_EQ(CreditCardFieldNames[6], u"AccountCreditText");
  EXPECT_EQ(CreditCardColumnNames[1], u"CardNumberHotCopy");
  EXPECT_EQ(CardTerminalNames[0], u"None");
}

TEST(CurrencyKL, PriceFormatDrivesFormatPrice) {
  rtl::TFormatSettings fs;
  fs.DecimalSeparator = u'.';
  fs.ThousandSeparator = u',';
  rtl::FormatSettingsScope scope(fs);
  // PriceFormat groups thousands and shows no decimals; the separators it prints come from the
  // settings in scope.
  EXPECT_EQ(PriceFormat, u"#,##0");
  // FormatPrice with 0 decimals and the "," thousand separator turns 1234567 units into
  // "1,234,567".
  EXPECT_EQ(TString::FormatPrice(0, rtl::Currency::FromUnits(1234567)), u"1,234,567");
  EXPECT_EQ(DataAreaNames[2], u"Product");
}

TEST(CustomerKL, NameFormatIsLastCommaFirst) {
  // CustomerNameFormat puts the last name, a comma and then the first name. An empty first name
  // drops the ", " with it.
  const String format(CustomerNameFormat);
  EXPECT_EQ(TString::FormatFullName(format, u"Anna", u"Berg", u""), u"Berg, Anna");
  EXPECT_EQ(TString::FormatFullName(format, u"", u"Berg", u""), u"Berg");
}

}  // namespace
