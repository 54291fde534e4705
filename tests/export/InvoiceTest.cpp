/*
 * Tests the invoice export by filling a host record field by field, writing one line to a dated
 * file, and comparing the quoted, comma-separated text that comes back. The fixture's helpers must
 * run in order: Open sets the invoice vars, the output folder and the export date, then opens the
 * file; Fill sets every column; Line writes, closes and reads the file back. The record persists
 * across Open/Fill/Line within a test, so looping tests reopen and refill for each case. Other
 * tests cover name joining, terms text, amount rounding, integer-text normalisation, a wide host
 * string, writing before opening, and the OCR format-name table.
 */
#include <gtest/gtest.h>

#include "export/ExportFixture.h"
#include "export/OCR.h"

namespace {

namespace inv = hostrec::inv;

// Fixture that holds the record in the state the host gives it before any call, and wraps the
// three steps each invoice test repeats.
class Invoice : public ExportTest {
 protected:
  Invoice() {
    // The record as the host hands it over: storage the library has not opened.
    std::fill_n(Record.begin() + inv::ExportFile.Offset, hostrec::TextFileAreaBytes, 0);
    // With the wide reference null, column 2 comes from Column2Text ("10017" in LineLayout). A
    // non-null reference replaces it, as WideTextAndNormalisedInteger shows.
    hostrec::SetWide(Rec(), inv::Column2WideText, nullptr);
  }

  // The ASSERTs stop only this helper, not the calling test, so a failed open shows up again as a
  // failed write in Line.
  void Open() {
    ASSERT_TRUE(SetInvoiceVars(HolderPtr(), 0));
    hostrec::SetText(Rec(), inv::ExportPath, FDir.Join(u"out"));
    // The export date, not the invoice date, names the output file: 14 Dec 2026 gives
    // out\DB261214.DAT, which Line reads back.
    hostrec::Set(Rec(), inv::ExportDate, rtl::EncodeDate(2026, 12, 14));
    ASSERT_TRUE(OpenInvoiceFile(Rec()));
  }

  void Fill() {
    hostrec::Set(Rec(), inv::DecimalChar, u',');
    hostrec::Set(Rec(), inv::InvoiceDate, rtl::EncodeDate(2026, 12, 14));
    hostrec::SetBytes(Rec(), inv::Column2Text, "10017");
    hostrec::Set(Rec(), inv::Column3Number, int32_t{5001});
    // Amounts carry four implied decimals, so 15625000 is 1562.5000 and prints as "1562,50" with
    // the comma set just above.
    hostrec::Set(Rec(), inv::InvoiceAmount, int64_t{15625000});
    hostrec::SetText(Rec(), inv::FirstName, u"Anna");
    hostrec::SetText(Rec(), inv::LastName, u"Berg");
    const struct {
      hostrec::ShortString f;
      const char* v;
    } texts[] = {{inv::Column8Text, "c8"},   {inv::Column9Text, "c9"},   {inv::Column10Text, "c10"},
                 {inv::Column11Text, "c11"}, {inv::Column12Text, "c12"}, {inv::Column13Text, "c13"},
                 {inv::Column13AltText, "alt"}, {inv::Column14Text, "c14"}, {inv::Column15Text, "00042"}};
    for (const auto& t : texts) hostrec::SetBytes(Rec(), t.f, t.v);
    hostrec::Set(Rec(), inv::UseColumn13Alt, false);
    hostrec::Set(Rec(), inv::TermsMonths, int32_t{0});
    // Zero months with 8 days selects the net-days form of the terms, "Netto 8 dage" in the
    // expected line.
    hostrec::Set(Rec(), inv::TermsDays, int32_t{8});
  }

  // Closing before reading is required: the line is only checked once the file is complete. After
  // this call the record is closed, so the next write needs Open again.
  std::string Line() {
    EXPECT_TRUE(WriteInvoiceLine(Rec()));
    EXPECT_TRUE(CloseInvoiceFile(Rec()));
    return FDir.ReadFile(u"out\\DB261214.DAT");
  }
};

// Pins the whole line. After the amount comes the sign column ("1" for a positive amount) and the
// fixed "D", then "Last, First". Columns 8–15 follow, then the terms and "106". The last field,
// "42", is column 15's "00042" normalised. Each line ends in CRLF.
TEST_F(Invoice, LineLayout) {
  Open();
  Fill();
  EXPECT_EQ(Line(),
            "\"14.12.2026\",\"10017\",\"5001\",\"1562,50\",\"1\",\"D\",\"Berg, Anna\",\"c8\",\"c9\",\"c10\",\"c11\","
            "\"c12\",\"c13\",\"c14\",\"00042\",\"Netto 8 dage\",\"106\",\"42\"\r\n");
}

// Without a first name the comma goes too, while a missing last name keeps ", Anna". In the last
// case the first name's leading space survives and its trailing one is lost. One month or one day
// takes the singular words, two months the plural. Negative days print as given.
TEST_F(Invoice, NamesTermsAndAlternatives) {
  struct Case {
    const char16_t *first, *last;
    int32_t months, days;
    bool alt;
    const char* name;
    const char* terms;
    const char* col13;
  } cases[] = {
      {u"Anna", u"Berg", 0, 0, false, "Berg, Anna", "Netto 0 dage", "c13"},
      {u"", u"Berg", 1, 1, true, "Berg", "1 l\xF8" "bende m\xE5" "ned + 1 dag", "alt"},
      {u"Anna", u"", 1, 30, false, ", Anna", "1 l\xF8" "bende m\xE5" "ned + 30 dage", "c13"},
      {u"", u"", 2, 0, false, "", "2 l\xF8" "bende m\xE5" "neder + 0 dage", "c13"},
      {u" Åse ", u"Ørsted", 0, -5, false, "\xD8rsted,  \xC5se", "Netto -5 dage", "c13"},
  };
  // Each case opens its own file, because Line leaves the file closed.
  for (const auto& c : cases) {
    Open();
    Fill();
    hostrec::SetText(Rec(), inv::FirstName, c.first);
    hostrec::SetText(Rec(), inv::LastName, c.last);
    hostrec::Set(Rec(), inv::TermsMonths, c.months);
    hostrec::Set(Rec(), inv::TermsDays, c.days);
    hostrec::Set(Rec(), inv::UseColumn13Alt, c.alt);
    const std::string line = Line();
    EXPECT_NE(line.find(std::string(",\"D\",\"") + c.name + "\",\"c8\""), std::string::npos) << line;
    EXPECT_NE(line.find(std::string("\"") + c.terms + "\",\"106\""), std::string::npos) << line;
    EXPECT_NE(line.find(std::string("\"c12\",\"") + c.col13 + "\""), std::string::npos) << line;
  }
}

// A negative amount sets the sign column to "2" even when it rounds to zero: -40 is -0.004 and
// prints "0,00". Halves round away from zero: 123450 (12.345) gives 12,35 and -100 (-0.01) gives
// -0,01. With 0 decimals, 125000 (12.5) gives 13.
TEST_F(Invoice, AmountsFollowTheCurrencyDecimalsOfTheVarsCall) {
  struct Case {
    int decimals;
    int64_t raw;
    const char* amount;
    const char* sign;
  } cases[] = {
      {2, 123450, "12,35", "1"}, {2, -123450, "-12,35", "2"}, {2, 0, "0,00", "1"}, {2, -100, "-0,01", "2"},
      {2, -40, "0,00", "2"},     {0, 125000, "13", "1"},      {0, -5000, "-1", "2"}, {3, 12345, "1,235", "1"},
  };
  for (const auto& c : cases) {
    // The decimals are changed before Open, so SetInvoiceVars already runs under them.
    rtl::FormatSettings().CurrencyDecimals = c.decimals;
    Open();
    Fill();
    hostrec::Set(Rec(), inv::InvoiceAmount, c.raw);
    const std::string line = Line();
    EXPECT_NE(line.find(std::string(",\"5001\",\"") + c.amount + "\",\"" + c.sign + "\",\"D\""), std::string::npos)
        << line;
  }
}

// The cases fix the rule for the last column. Leading zeros and a plus sign are dropped, and a "$"
// prefix reads as hex ("$1F" gives 31). Any space, an empty text or a value too large to hold
// gives an empty field.
TEST_F(Invoice, WideTextAndNormalisedInteger) {
  struct Case {
    const char* col15;
    const char* col18;
  } cases[] = {{"00042", "42"}, {"4 2", ""}, {"", ""}, {"+7", "7"}, {"$1F", "31"}, {"42 ", ""}, {"9999999999", ""}};
  for (const auto& c : cases) EXPECT_EQ(rtl::ToAnsi(Ostrel::NormalizeIntegerText(rtl::FromAnsi(c.col15))), c.col18);

  // The host's string reference: a 32-bit length before the first character.
  std::u16string block(2, u'\0');
  std::u16string text = u"Søren Δ ApS";
  uint32_t len = static_cast<uint32_t>(text.size());
  // The 32-bit length goes into the first two char16_t slots in host byte order, just before the
  // characters the pointer will address.
  std::memcpy(block.data(), &len, 4);
  block += text;
  Open();
  Fill();
  // The pointer passed skips the length, as the host's reference does. Δ has no single-byte form
  // and is written as "?".
  hostrec::SetWide(Rec(), inv::Column2WideText, block.c_str() + 2);
  const std::string line = Line();
  EXPECT_EQ(line.substr(0, 30), "\"14.12.2026\",\"S\xF8ren ? ApS\",\"50");
}

// No Open, so the file is unopened and the write fails. The reason goes to the log with its I/O
// error number, and the ": " split puts a tab before the colon.
TEST_F(Invoice, WriteBeforeOpenFailsAndIsLogged) {
  Fill();
  EXPECT_FALSE(WriteInvoiceLine(Rec()));
  EXPECT_NE(Log().find("Error \t: Cannot write Ostrel Invoice Line. - I/O error 103"), std::string::npos);
}

// The table has a "<None>" entry at index 0 before the numbered formats, so format n sits at index
// n.
TEST(OCRFormats, NoneThenEighteenNumberedFormats) {
  EXPECT_EQ(String(OCRFormatNames[0]), u"<None>");
  EXPECT_EQ(String(OCRFormatNames[18]), u"Format 18");
}

}  // namespace
