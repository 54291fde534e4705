/*
 * Tests the bookkeeping export through its exported calls, on the fixture's in-memory record. A
 * line is written as quoted columns joined by the record's separator: posting date, account padded
 * to five digits, text, amount, VAT, "0", department, tax code, the optional extra columns, then
 * "99999", ending in CRLF. Each amount is added to a running total after rounding to cents. The
 * footer balances that total, the vars call resets it, and opening another file does not. The file
 * is named BR plus the export date as yymmdd, so 2026-12-14 gives BR261214.DAT.
 */
#include <gtest/gtest.h>

#include "export/ExportFixture.h"

namespace {

namespace bk = hostrec::bk;
using rtl::Currency;

class Bookkeeping : public ExportTest {};

TEST_F(Bookkeeping, LineLayoutWithoutOptionalColumns) {
  OpenBookkeeping();
  // 123449 raw is 12.3449, which is written as 12.34 and added to the total as 123400. The VAT
  // 24690 is written as 2.47, account "1000" becomes "01000", and the quotes inside the text are
  // not escaped.
  Posting("1000", "Room \"101\"", 123449, 24690);
  ASSERT_TRUE(WriteBookKeepingLine(Rec()));
  EXPECT_EQ(CloseAndRead(), "\"14.12.2026\",\"01000\",\"Room \"101\"\",\"12.34\",\"2.47\",\"0\",\"110\",\"\",\"99999\"\r\n");
  EXPECT_EQ(Ostrel::BookKeepingTotal(), Currency::FromRaw(123400));
}

TEST_F(Bookkeeping, OptionalColumnsComeInFixedOrder) {
  struct Case {
    bool n1, n2, text;
    int32_t v1, v2;
    const char* tail;
  } cases[] = {
      {true, true, true, -3, 4, ",\"-3\",\"4\",\"AB\",\"99999\"\r\n"},
      {true, false, false, 0, 9, ",\"0\",\"99999\"\r\n"},
      {false, true, false, 0, 0, ",\"\",\"99999\"\r\n"},
      {false, true, false, 0, -2, ",\"\",\"99999\"\r\n"},
      {false, false, true, 0, 0, ",\"AB\",\"99999\"\r\n"},
  };
  // The extras follow the tax code in the order number 1, number 2, text. A first number of 0 is
  // written as "0", while the second is written empty for 0 and -2 and as "4" for 4.
  for (const auto& c : cases) {
    OpenBookkeeping();
    Posting("20210", "T", 10000);
    hostrec::Set(Rec(), bk::IncludeExtraNumber1, c.n1);
    hostrec::Set(Rec(), bk::IncludeExtraNumber2, c.n2);
    hostrec::Set(Rec(), bk::IncludeExtraText, c.text);
    hostrec::Set(Rec(), bk::ExtraNumber1, c.v1);
    hostrec::Set(Rec(), bk::ExtraNumber2, c.v2);
    hostrec::SetBytes(Rec(), bk::ExtraText, "AB");
    ASSERT_TRUE(WriteBookKeepingLine(Rec()));
    EXPECT_EQ(CloseAndRead(), "\"14.12.2026\",\"20210\",\"T\",\"1.00\",\"0.00\",\"0\",\"110\",\"5\"" + std::string(c.tail));
  }
}

TEST_F(Bookkeeping, AmountRoundingAddVatAndDecimalCharacter) {
  struct Case {
    int64_t amount, vat;
    bool addVat;
    char16_t decimalChar;
    const char* amountText;
    const char* vatText;
    int64_t totalRaw;
  } cases[] = {
      {123449, 0, false, u'.', "12.34", "0.00", 123400},
      {123451, 0, false, u'.', "12.35", "0.00", 123500},
      {-50000, 0, false, u'.', "-5.00", "0.00", -50000},
      {1000000, 250000, true, u'.', "125.00", "25.00", 1250000},
      {12345000, 0, false, u',', "1234,50", "0,00", 12345000},
      {1250, 1250, false, u'.', "0.12", "0.13", 1200},
      {10550, 26750, false, u'.', "1.05", "2.68", 10500},
      {-12050, -1250, false, u'.', "-1.21", "-0.13", -12100},
      {0, -40, false, u'.', "0.00", "0.00", 0},
  };
  // Amount ties round down, so 0.125 gives 0.12, 1.055 gives 1.05 and -1.205 gives -1.21. VAT ties
  // round away from zero, so 0.125 gives 0.13 and -0.125 gives -0.13, and a VAT of -0.004 prints
  // "0.00" with no sign. With AddVatToAmount set, 100.00 plus 25.00 is written and totalled as
  // 125.00.
  for (const auto& c : cases) {
    OpenBookkeeping();
    Posting("1", "x", c.amount, c.vat);
    hostrec::Set(Rec(), bk::AddVatToAmount, c.addVat);
    hostrec::Set(Rec(), bk::DecimalChar, c.decimalChar);
    ASSERT_TRUE(WriteBookKeepingLine(Rec()));
    std::string expected = std::string("\"14.12.2026\",\"00001\",\"x\",\"") + c.amountText + "\",\"" + c.vatText +
                           "\",\"0\",\"110\",\"\",\"99999\"\r\n";
    EXPECT_EQ(CloseAndRead(), expected) << c.amount;
    EXPECT_EQ(Ostrel::BookKeepingTotal().Raw(), c.totalRaw) << c.amount;
  }
}

TEST_F(Bookkeeping, AccountPaddingAndTaxCodes) {
  struct Case {
    const char* account;
    const char* written;
    const char* tax;
  } cases[] = {
      {"", "00000", ""},        {"123", "00123", ""},       {"123456", "123456", ""},
      {"20210", "20210", "5"},  {"020210", "020210", ""},   {"20215", "20215", "6"},
      {"20222", "20222", "7"},  {"20248", "20248", "5"},    {"20258", "20258", "4"},
      {"2021", "02021", ""},    {"20210 ", "20210 ", ""},
  };
  // Padding fills up to the length of "00000" and leaves longer accounts alone. Tax codes come
  // only from exact matches on five accounts, so "020210", "2021" and "20210 " get none.
  for (const auto& c : cases) {
    EXPECT_EQ(Ostrel::LeftPadZeros(std::string(c.account), std::string("00000")), c.written);
    EXPECT_EQ(Ostrel::TaxCode(c.account), c.tax) << c.account;
  }
}

TEST_F(Bookkeeping, SeparatorWrittenByTheHostAfterTheVarsCallIsUsed) {
  hostrec::SetBytes(Rec(), bk::Separator, "junk");
  OpenBookkeeping();
  // The vars call overwrites the separator with "\",\"" even over junk. The line call then uses
  // whatever the host wrote afterwards, so with ";" only the line's outer quotes remain.
  EXPECT_EQ(hostrec::GetBytes(Rec(), bk::Separator), "\",\"");
  hostrec::SetBytes(Rec(), bk::Separator, ";");
  Posting("1", "x", 10000);
  ASSERT_TRUE(WriteBookKeepingLine(Rec()));
  EXPECT_EQ(CloseAndRead(), "\"14.12.2026;00001;x;1.00;0.00;0;110;;99999\"\r\n");
}

TEST_F(Bookkeeping, TotalRunsAcrossExportsUntilTheNextVarsCall) {
  OpenBookkeeping();
  Posting("1", "x", 10000);
  ASSERT_TRUE(WriteBookKeepingLine(Rec()));
  CloseAndRead();
  hostrec::Set(Rec(), bk::ExportDate, rtl::EncodeDate(2026, 12, 15));
  ASSERT_TRUE(OpenBookKeepingFile(Rec()));
  ASSERT_TRUE(WriteBookKeepingLine(Rec()));
  CloseAndRead(u"BR261215.DAT");
  // Two lines of 1.00 in two files give 20000. The total survives the close and the next open, and
  // the vars call clears it.
  EXPECT_EQ(Ostrel::BookKeepingTotal().Raw(), 20000);
  ASSERT_TRUE(SetBookKeepingVars(HolderPtr(), 0));
  EXPECT_EQ(Ostrel::BookKeepingTotal().Raw(), 0);
}

TEST_F(Bookkeeping, WritesOutsideAnOpenFileFailAndAreLogged) {
  Posting("1", "x", 10000);
  EXPECT_FALSE(WriteBookKeepingLine(Rec()));  // before the open call
  EXPECT_EQ(Ostrel::BookKeepingTotal().Raw(), 0) << "the amount is added only after the first columns";
  OpenBookkeeping();
  CloseAndRead();
  EXPECT_FALSE(WriteBookKeepingLine(Rec()));  // after the close call
  EXPECT_FALSE(CloseBookKeepingFile(Rec()));
  const std::string log = Log();
  // The line failure and the close failure are each logged with their I/O error code.
  EXPECT_NE(log.find("Error \t: Cannot write Ostrel Line. - I/O error 103\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Error \t: Cannot close Ostrel Bookkeeping Export File. - I/O error 103\r\n"), std::string::npos);
}

TEST_F(Bookkeeping, AFailingWriteKeepsTheAmountOnlyWhenItWasAdded) {
  // Marks the output file's path as a full disk in the fake environment, so flushing its buffer
  // fails.
  FEnv.FullDisk.insert(FDir.Join(u"out\\BR261214.DAT"));
  OpenBookkeeping();
  Posting("1", std::string(255, 't').c_str(), 10000);
  // Two lines fit the file buffer; the third one's text column overflows it onto the full disk.
  ASSERT_TRUE(WriteBookKeepingLine(Rec()));
  ASSERT_TRUE(WriteBookKeepingLine(Rec()));
  EXPECT_FALSE(WriteBookKeepingLine(Rec()));
  // The third line fails at its text column, before its amount would be added, so the total holds
  // only the first two lines.
  EXPECT_EQ(Ostrel::BookKeepingTotal().Raw(), 20000);
  EXPECT_NE(Log().find("Error \t: Cannot write Ostrel Line. - I/O error 112"), std::string::npos) << Log();
  EXPECT_TRUE(CloseBookKeepingFile(Rec())) << "nothing is left in the buffer";
}

TEST_F(Bookkeeping, OpenCreatesTheFolderAndEmptiesAnOldFile) {
  FDir.WriteFile(u"BR261214.DAT", "");
  std::filesystem::create_directories(FDir.Native() / "out");
  FDir.WriteFile(u"out\\BR261214.DAT", "old line\r\n");
  OpenBookkeeping();
  // Opening truncates the old file in "out", so closing it at once leaves it empty.
  EXPECT_EQ(CloseAndRead(), "");
  // A path ending in "\" gives two of them, which the file system accepts.
  hostrec::SetText(Rec(), bk::ExportPath, FDir.Join(u"deeper\\path\\"));
  ASSERT_TRUE(OpenBookKeepingFile(Rec()));
  ASSERT_TRUE(CloseBookKeepingFile(Rec()));
  EXPECT_TRUE(std::filesystem::exists(FDir.Native() / "deeper" / "path" / "BR261214.DAT"));
}

TEST_F(Bookkeeping, OpenFailuresAreLoggedWithThePath) {
  FDir.WriteFile(u"afile", "x");
  // A folder under a regular file cannot be created; the log names the full path including the
  // file name.
  hostrec::SetText(Rec(), bk::ExportPath, FDir.Join(u"afile\\sub"));
  hostrec::Set(Rec(), bk::ExportDate, rtl::EncodeDate(2026, 12, 14));
  EXPECT_FALSE(OpenBookKeepingFile(Rec()));
  // A 240-character folder name fails with error 206, which is also logged with the path.
  hostrec::SetText(Rec(), bk::ExportPath, FDir.Join(String(240, u'p')));
  EXPECT_FALSE(OpenBookKeepingFile(Rec()));
  const std::string log = Log();
  const std::string head = "Error \t: Cannot create Bookkeeping Export File for Ostrel. - I/O error ";
  EXPECT_NE(log.find(head), std::string::npos) << log;
  EXPECT_NE(log.find(" The path and file name are - " + rtl::ToAnsi(FDir.Join(u"afile\\sub\\BR261214.DAT"))),
            std::string::npos);
  EXPECT_NE(log.find("I/O error 206 The path and file name are - "), std::string::npos);
}

TEST_F(Bookkeeping, FooterWithZeroTotalDoesNothing) {
  OpenBookkeeping();
  Posting("1", "x", 10000);
  ASSERT_TRUE(WriteBookKeepingLine(Rec()));
  Posting("1", "x", -10000);
  ASSERT_TRUE(WriteBookKeepingLine(Rec()));
  // +1.00 and -1.00 leave a zero total, so the footer writes no line, logs nothing and succeeds
  // without any connection file in this fixture.
  EXPECT_TRUE(WriteBookKeepingFooter(HolderPtr()));
  std::string file = CloseAndRead();
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2);
  EXPECT_EQ(Log(), "");
}

}  // namespace
