/*
 * Exercises the exported entry points around the bookkeeping lines: GetDecSep, the calls that
 * succeed without writing anything, the invoice vars and file calls, and the effect of the
 * bookkeeping calls on the host record. ExpectOnlyChanged compares the fixture's patterned record
 * with a snapshot, byte by byte. Any write outside the listed offset and size ranges fails the
 * test at the first stray byte.
 */
#include <gtest/gtest.h>

#include "export/ExportFixture.h"

namespace {

namespace bk = hostrec::bk;
namespace inv = hostrec::inv;

class Exports : public ExportTest {
 protected:
  // Every byte of the record outside [offset, offset + size) of the given fields is unchanged.
  void ExpectOnlyChanged(const std::vector<unsigned char>& before, std::initializer_list<std::pair<size_t, size_t>> fields) {
    for (size_t i = 0; i < Record.size(); ++i) {
      bool listed = false;
      // A byte counts as listed if it falls in any of the given ranges.
      for (auto [off, size] : fields) listed = listed || (i >= off && i < off + size);
      if (!listed) {
        ASSERT_EQ(Record[i], before[i]) << "byte " << i;
      }
    }
  }
};

TEST_F(Exports, GetDecSep) {
  // Only ',' maps to '.'; every other character shown, zero included, maps to ','.
  EXPECT_EQ(GetDecSep(u','), u'.');
  EXPECT_EQ(GetDecSep(u'.'), u',');
  EXPECT_EQ(GetDecSep(u';'), u',');
  EXPECT_EQ(GetDecSep(0), u',');
  EXPECT_EQ(GetDecSep(0xABCD0000u | u','), u'.') << "only the low 16 bits are the character";
}

TEST_F(Exports, CustomerAndHeaderCallsSucceedAndWriteNothing) {
  EXPECT_TRUE(OpenCustomerFile(0));
  EXPECT_TRUE(WriteCustomerHeader(0));
  EXPECT_TRUE(WriteCustomerLine(0));
  EXPECT_TRUE(WriteCustomerFooter(0));
  EXPECT_TRUE(CloseCustomerFile(0));
  EXPECT_TRUE(WriteBookKeepingHeader(0));
  EXPECT_TRUE(WriteInvoiceHeader(0));
  EXPECT_TRUE(WriteInvoiceFooter(0));
  // None of these calls creates a file or folder in FDir.
  EXPECT_TRUE(std::filesystem::is_empty(FDir.Native()));
}

TEST_F(Exports, InvoiceVarsFollowTheLocaleCurrencyDecimals) {
  // The zeros string follows CurrencyDecimals as read at each vars call: 2 gives "00", 0 gives ""
  // and 3 gives "000".
  for (int decimals : {2, 0, 3}) {
    rtl::FormatSettings().CurrencyDecimals = decimals;
    ASSERT_TRUE(SetInvoiceVars(HolderPtr(), 0));
    EXPECT_EQ(Ostrel::InvoiceDecimalZeros(), String(static_cast<size_t>(decimals), u'0'));
  }
  EXPECT_EQ(hostrec::GetBytes(Rec(), inv::Separator), "\",\"");
  EXPECT_EQ(hostrec::Get(Rec(), inv::VarsByte), 0);
}

TEST_F(Exports, InvoiceFileOpensAndCloses) {
  hostrec::SetText(Rec(), inv::ExportPath, FDir.Join(u"inv"));
  hostrec::Set(Rec(), inv::ExportDate, rtl::EncodeDate(2026, 1, 2));
  const auto before = Record;
  ASSERT_TRUE(OpenInvoiceFile(Rec()));
  ASSERT_TRUE(CloseInvoiceFile(Rec()));
  // Invoice files are named DB plus the date as yymmdd, so 2026-01-02 gives DB260102.DAT.
  EXPECT_TRUE(std::filesystem::exists(FDir.Native() / "inv" / "DB260102.DAT"));
  // Opening and closing change the record only inside the file area.
  ExpectOnlyChanged(before, {{inv::ExportFile.Offset, hostrec::TextFileAreaBytes}});
  // Closing a second time fails and is logged with error 103.
  EXPECT_FALSE(CloseInvoiceFile(Rec()));
  EXPECT_NE(Log().find("Error \t: Cannot close Ostrel Invoice Export File. - I/O error 103"), std::string::npos);
}

TEST_F(Exports, BookkeepingCallsTouchOnlyTheirFields) {
  hostrec::SetText(Rec(), bk::ExportPath, FDir.Join(u"out"));
  hostrec::Set(Rec(), bk::ExportDate, rtl::EncodeDate(2026, 12, 14));
  Posting("1", "x", 10000);
  ASSERT_TRUE(SetBookKeepingVars(HolderPtr(), 0));
  ASSERT_TRUE(OpenBookKeepingFile(Rec()));
  ASSERT_TRUE(WriteBookKeepingLine(Rec()));
  Posting("1", "x", -10000);
  // The snapshot is taken after the second posting, so only the line, footer and close calls are
  // checked. The zero total lets the footer succeed without a connection.
  const auto beforeSecond = Record;
  ASSERT_TRUE(WriteBookKeepingLine(Rec()));
  ASSERT_TRUE(WriteBookKeepingFooter(HolderPtr()));
  ASSERT_TRUE(CloseBookKeepingFile(Rec()));
  ExpectOnlyChanged(beforeSecond, {{bk::ExportFile.Offset, hostrec::TextFileAreaBytes}});
}

TEST_F(Exports, ExtraTextLongerThanItsCapacityIsCut) {
  OpenBookkeeping();
  Posting("1", "x", 0);
  hostrec::Set(Rec(), bk::IncludeExtraText, true);
  // Output is cut to the field's seven characters instead of following the length byte.
  Record[bk::ExtraText.Offset] = 200;  // a length byte beyond the 7 characters the field holds
  std::memcpy(&Record[bk::ExtraText.Offset + 1], "ABCDEFG", 7);
  ASSERT_TRUE(WriteBookKeepingLine(Rec()));
  EXPECT_NE(CloseAndRead().find(",\"ABCDEFG\",\"99999\""), std::string::npos);
}

TEST_F(Exports, AnUnbalancedFooterWithoutAConnectionStateFails) {
  OpenBookkeeping();
  Posting("1", "x", 1234);
  ASSERT_TRUE(WriteBookKeepingLine(Rec()));
  // The fixture scripts no server, so the 0.12 total cannot be balanced and stays at 1200.
  EXPECT_FALSE(WriteBookKeepingFooter(HolderPtr()));
  EXPECT_NE(Log().find("Error \t: Cannot write Ostrel Footer. - "), std::string::npos) << Log();
  EXPECT_EQ(Ostrel::BookKeepingTotal().Raw(), 1200);
  CloseAndRead();
}

TEST_F(Exports, AGarbageDateFailsTheOpenInsteadOfCrashing) {
  hostrec::SetText(Rec(), bk::ExportPath, FDir.Join(u"out"));
  // An out-of-range date value makes the open fail with a logged conversion message.
  hostrec::Set(Rec(), bk::ExportDate, 1e300);
  EXPECT_FALSE(OpenBookKeepingFile(Rec()));
  EXPECT_NE(Log().find("Cannot create Bookkeeping Export File for Ostrel. - Invalid date-time value"), std::string::npos);
}

}  // namespace
