/*
 * Writes the Ostrel bookkeeping and invoice export files for a host that passes the address of its
 * own record layout to each call. The host drives each file through a fixed order: a Set...Vars
 * export resets the unit's state and the separator, Open creates the dated file, each Write...Line
 * appends one quoted line, the footer may add a balancing line, and Close ends the file. Each
 * bookkeeping line adds its rounded amount to a running total. When that total is not zero, the
 * bookkeeping footer turns it into a posting to the account of type 7. The exports that do work
 * log their failures and answer false, so no failure reaches the host.
 */
#include "export/Ostrel.h"

#include <exception>
#include <memory>

#include "classlib/StringCL.h"
#include "dbaccess/BaseX.h"
#include "dbaccess/DataComponents.h"
#include "export/HostRecords.h"
#include "hoteldata/CustomerKL.h"
#include "export/MemDos.h"
#include "export/OstrelExports.h"
#include "platform/os/Path.h"
#include "platform/os/TextFile.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Immortal.h"

namespace Ostrel {
namespace {

// The unit's state is set up by its controller, never by static construction.
constinit rtl::Currency gBookKeepingTotal;

// SetInvoiceVars fills this with one '0' per currency decimal, and WriteInvoiceRecord uses it as
// the fraction part of the amount pattern; until SetInvoiceVars runs it is empty.
constinit rtl::Immortal<String> gInvoiceZeros;  // outlives static destruction; the controller frees it
String& InvoiceZeros() { return gInvoiceZeros.Get(); }

constexpr const char* kQuote = "\"";
// The separator is quote, comma, quote. Each line opens with kQuote and ends with kQuote before
// CRLF, so every column comes out quoted, as in "a","b","c". The separator the writers use is read
// back from the record, so the host can change it after the Set...Vars call.
constexpr const char* kDefaultSeparator = "\",\"";

// Works by rethrowing the exception in flight, so it must only be called from inside a catch
// block; with no active exception the bare throw calls std::terminate.
String FailureMessage() {
  try {
    throw;
  } catch (const std::exception& e) {
    return rtl::ExceptionMessage(e);
  } catch (...) {
    return u"Unknown exception";
  }
}

// Runs an export's body under its one handler: a failure is logged after the fixed text and
// answered False; nothing reaches the host.
template <typename Body>
bool Guarded(const char16_t* logText, Body&& body) {
  // The body's own result is passed through, so a body that returns false is also answered false
  // but is not logged.
  try {
    return body();
  } catch (...) {
    // The fixed text comes first, then the exception's message, or "Unknown exception" for
    // anything that is not a std::exception.
    MemDos::WriteLog(logText + FailureMessage());
    return false;
  }
}

// Each column is built completely, then written.
void Put(void* area, const std::string& bytes) { os::TextFileWrite(area, bytes); }
std::string Ansi(const String& text) { return rtl::ToAnsi(text); }

// Overflowing sums are refused rather than wrapped into a wrong amount.
rtl::Currency CheckedSum(rtl::Currency a, rtl::Currency b) {
  int64_t r;
  // The raw 64-bit values are added with a checked add; on overflow a Currency overflow exception
  // is thrown instead of returning a wrapped sum.
  if (__builtin_add_overflow(a.Raw(), b.Raw(), &r)) throw rtl::Exception(u"Currency overflow");
  return rtl::Currency::FromRaw(r);
}

// With path C:\Exp and prefix BR, the name is C:\Exp\BR followed by the two-digit year, month and
// day and then .DAT. The same path, prefix and date therefore always give the same file name.
String ExportFileName(const String& path, const char16_t* prefix, rtl::TDateTime date) {
  return path + u"\\" + prefix + rtl::FormatDateTime(u"YYMMDD", date) + u".DAT";
}

// The folder is created when the path is not blank; a failure shows in the file's creation.
void OpenExportFile(void* record, hostrec::ShortString pathField, hostrec::Scalar<double> dateField,
                    hostrec::FileArea areaField, const char16_t* prefix) {
  const String path = hostrec::GetText(record, pathField);
  // A blank path is not passed to ForceDir. It still reaches the file name, which then starts with
  // a backslash.
  if (!rtl::Trim(path).empty()) {
    try {
      MemDos::ForceDir(path);
    } catch (...) {
    }
  }
  // Errors raised while opening the file are not caught here; they reach the calling export, which
  // logs them.
  os::TextFileRewrite(hostrec::Area(record, areaField),
                      ExportFileName(path, prefix, hostrec::Get(record, dateField)));
}

}  // namespace

rtl::Currency BookKeepingTotal() { return gBookKeepingTotal; }
void SetBookKeepingTotal(rtl::Currency total) { gBookKeepingTotal = total; }
const String& InvoiceDecimalZeros() { return InvoiceZeros(); }

// Works on a copy and replaces every occurrence, not just the first.
String ReplaceChar(const String& text, char16_t oldChar, char16_t newChar) {
  String r = text;
  for (auto& c : r)
    if (c == oldChar) c = newChar;
  return r;
}

// The account is the raw ExportAccount bytes from the record, before LeftPadZeros, so "210" does
// not match "00210". Any account missing from the table gives an empty column.
std::string TaxCode(const std::string& exportAccount) {
  static const struct {
    const char* Account;
    const char* Code;
  } kCodes[] = {{"20210", "5"}, {"20215", "6"}, {"20222", "7"}, {"20248", "5"}, {"20258", "4"}};
  for (const auto& c : kCodes)
    if (exportAccount == c.Account) return c.Code;
  return std::string();
}

rtl::Currency RoundedAmount(rtl::Currency amount, rtl::Currency vat, bool addVat) {
  // The VAT is added with an overflow check before rounding, so an overflowing sum throws rather
  // than producing a rounded wrong amount.
  return rtl::RoundToCentsExtended(addVat ? CheckedSum(amount, vat) : amount);
}

String FormatAmount(const String& pattern, rtl::Currency value, char16_t decimalChar) {
  const rtl::TFormatSettings& fs = rtl::FormatSettings();
  // FormatFloat writes the locale's separator, and every occurrence of it is then swapped for
  // decimalChar. For example, 12.5 with pattern "0.00" in a locale using ',' gives "12,50", which
  // becomes "12.50" when decimalChar is '.'.
  return ReplaceChar(rtl::FormatFloat(pattern, value.ToExtended(), fs), fs.DecimalSeparator, decimalChar);
}

// Writes the columns date, account, text, amount, VAT, a fixed "0", department, tax code, up to
// three optional columns and a fixed last column. From the account onward, each column carries its
// separator in front of it.
void WriteBookKeepingRecord(void* record) {
  namespace bk = hostrec::bk;
  void* area = hostrec::Area(record, bk::ExportFile);
  const std::string sep = hostrec::GetBytes(record, bk::Separator);
  const std::string account = hostrec::GetBytes(record, bk::ExportAccount);
  const char16_t decimalChar = hostrec::Get(record, bk::DecimalChar);

  // The opening quote goes in front of the date column, and the closing quote comes only with the
  // last column.
  std::string date = kQuote;
  date += Ansi(rtl::FormatDateTime(u"dd.mm.yyyy", hostrec::Get(record, bk::PostingDate)));
  Put(area, date);
  // LeftPadZeros pads the account to five digits: "123" becomes "00123", while "1234567" is
  // written unchanged.
  Put(area, sep + LeftPadZeros(account, std::string("00000")));
  Put(area, sep + hostrec::GetBytes(record, bk::PostText));

  const rtl::Currency amount = RoundedAmount(hostrec::GetCurrency(record, bk::Amount),
                                             hostrec::GetCurrency(record, bk::VatAmount),
                                             hostrec::Get(record, bk::AddVatToAmount));
  // The total grows before the amount column is written. A failure later in the line therefore
  // still leaves this amount counted in the total the footer balances.
  gBookKeepingTotal = CheckedSum(gBookKeepingTotal, amount);

  Put(area, sep + Ansi(FormatAmount(u"0.00", amount, decimalChar)));
  // The VAT is written as stored, only formatted to two decimals, and it is never added to the
  // total.
  Put(area, sep + Ansi(FormatAmount(u"0.00", hostrec::GetCurrency(record, bk::VatAmount), decimalChar)));
  Put(area, sep + "0");
  Put(area, sep + hostrec::GetBytes(record, bk::ExportDepartment));
  Put(area, sep + TaxCode(account));
  // The three optional columns are included only when their flags are set, so the column count of
  // a line depends on the record.
  if (hostrec::Get(record, bk::IncludeExtraNumber1))
    Put(area, sep + Ansi(rtl::IntToStr(hostrec::Get(record, bk::ExtraNumber1))));
  if (hostrec::Get(record, bk::IncludeExtraNumber2)) {
    const int32_t n = hostrec::Get(record, bk::ExtraNumber2);
    // A second extra number below 1 still writes its separator, which keeps the column present but
    // empty.
    Put(area, n >= 1 ? sep + Ansi(rtl::IntToStr(n)) : sep);
  }
  if (hostrec::Get(record, bk::IncludeExtraText)) Put(area, sep + hostrec::GetBytes(record, bk::ExtraText));
  // Every line ends with the fixed "99999" column, the closing quote and CRLF.
  Put(area, sep + "99999" + kQuote + "\r\n");
}

String NormalizeIntegerText(const String& text) {
  int32_t value;
  // A text that does not convert gives the empty text, so the column stays present but empty.
  return rtl::TryStrToInt(text, value) ? rtl::IntToStr(value) : String();
}

String PaymentTerms(int32_t months, int32_t days) {
  // The plural is chosen only by the count being 1. For example, (0, 1) gives "Netto 1 dag", (0,
  // 8) gives "Netto 8 dage", and (2, 0) gives "2 løbende måneder + 0 dage".
  const String dayWord = days == 1 ? String(u"dag") : String(u"dag") + u"e";
  if (months == 0) return u"Netto " + rtl::IntToStr(days) + u" " + dayWord;
  const String monthWord = months == 1 ? String(u"måned") : String(u"måned") + u"er";
  return rtl::IntToStr(months) + u" løbende " + monthWord + u" + " + rtl::IntToStr(days) + u" " + dayWord;
}

// Writes eighteen columns. Unlike the bookkeeping line, each column carries its separator after
// it, and the last column carries the closing quote and CRLF instead.
void WriteInvoiceRecord(void* record) {
  namespace inv = hostrec::inv;
  void* area = hostrec::Area(record, inv::ExportFile);
  const std::string sep = hostrec::GetBytes(record, inv::Separator);
  const char16_t decimalChar = hostrec::Get(record, inv::DecimalChar);
  auto text = [&](hostrec::ShortString f) { return hostrec::GetBytes(record, f) + sep; };

  std::string date = kQuote;
  date += Ansi(rtl::FormatDateTime(u"dd.mm.yyyy", hostrec::Get(record, inv::InvoiceDate)));
  Put(area, date + sep);
  const String wide = hostrec::GetWide(record, inv::Column2WideText);
  // The wide text is preferred whenever it is not empty and is converted with Ansi; otherwise the
  // record's short byte text is written.
  Put(area, wide.empty() ? text(inv::Column2Text) : Ansi(wide) + sep);
  Put(area, Ansi(rtl::IntToStr(hostrec::Get(record, inv::Column3Number))) + sep);
  const rtl::Currency amount = hostrec::GetCurrency(record, inv::InvoiceAmount);
  // The fraction length comes from SetInvoiceVars: with two currency decimals the pattern is
  // "0.00".
  Put(area, Ansi(FormatAmount(u"0." + InvoiceZeros(), amount, decimalChar)) + sep);
  // Zero and positive amounts give "1" and negative amounts give "2"; the amount column itself
  // keeps its sign.
  Put(area, (amount >= rtl::Currency() ? "1" : "2") + sep);
  Put(area, "D" + sep);
  // The name is written last name, comma, first name, following CustomerNameFormat.
  Put(area, Ansi(TString::FormatFullName(String(CustomerNameFormat), hostrec::GetText(record, inv::FirstName),
                                         hostrec::GetText(record, inv::LastName), String())) +
                sep);
  Put(area, text(inv::Column8Text));
  Put(area, text(inv::Column9Text));
  Put(area, text(inv::Column10Text));
  Put(area, text(inv::Column11Text));
  Put(area, text(inv::Column12Text));
  Put(area, text(hostrec::Get(record, inv::UseColumn13Alt) ? inv::Column13AltText : inv::Column13Text));
  Put(area, text(inv::Column14Text));
  Put(area, text(inv::Column15Text));
  Put(area, Ansi(PaymentTerms(hostrec::Get(record, inv::TermsMonths), hostrec::Get(record, inv::TermsDays))) + sep);
  Put(area, "106" + sep);
  // The last column reads Column15Text again, so that text appears twice: once as stored and once
  // rewritten as an integer.
  Put(area, Ansi(NormalizeIntegerText(hostrec::GetText(record, inv::Column15Text))) + kQuote + "\r\n");
}

namespace {

// The balancing posting's fields, written into the record in this order from the account row.
void WriteAccountFields(void* record, TExtQuery& query, rtl::Currency total) {
  namespace bk = hostrec::bk;
  auto text = [&](const char16_t* column) {
    // Null columns become the empty text, so every text field of the posting is set even when the
    // account row lacks a value.
    return rtl::VarToStr(MemDos::NullToEmpty(query.FieldByName(column).Value()));
  };
  hostrec::SetCurrency(record, bk::VatAmount, rtl::Currency());
  int64_t negated;
  // Negating the total makes this line cancel it: when the footer writes the line, the total
  // returns to zero. The total is a sum of cent-rounded amounts, so rounding leaves it unchanged.
  // The most negative raw value cannot be negated and throws instead.
  if (__builtin_sub_overflow(int64_t{0}, total.Raw(), &negated)) throw rtl::Exception(u"Currency overflow");
  hostrec::SetCurrency(record, bk::Amount, rtl::Currency::FromRaw(negated));
  hostrec::SetText(record, bk::PostAccount, text(u"AccountNumber"));
  hostrec::SetText(record, bk::PostText, text(u"AccountText"));
  hostrec::SetText(record, bk::AccountCode, text(u"Code"));
  const data::TField& exportAccount = query.FieldByName(u"ExportAccountNumber");
  // The fallback to AccountNumber applies only when ExportAccountNumber is Null; an empty but
  // non-Null value is written as empty.
  hostrec::SetText(record, bk::ExportAccount, exportAccount.IsNull() ? text(u"AccountNumber") : text(u"ExportAccountNumber"));
  int32_t project = 0;
  // Any failure to read the project column, including the column being absent, gives project 0.
  try {
    project = MemDos::NullToZeroInt(query.FieldByName(u"ExportProjectCodeNumber").AsInteger());
  } catch (...) {
    project = 0;
  }
  hostrec::Set(record, bk::ProjectCodeNumber, project);
  const String department = text(u"ExportDepartmentNumber");
  hostrec::SetText(record, bk::DepartmentCode,
                   !department.empty() ? department : hostrec::GetText(record, bk::AccountCode));
  String exportDepartment = department;
  if (exportDepartment.empty()) {
    // The mode is consulted only when the row has no export department. Mode 2 gives "110", mode 3
    // gives the account's Code, and any other mode gives "1".
    switch (hostrec::Get(record, bk::DiffDepartmentMode)) {
      case 2:
        exportDepartment = u"110";
        break;
      case 3:
        exportDepartment = text(u"Code");
        break;
      default:
        exportDepartment = u"1";
        break;
    }
  }
  hostrec::SetText(record, bk::ExportDepartment, exportDepartment);
}

}  // namespace

bool PostDecimalDifference(void* record, rtl::Currency total) {
  constexpr int32_t atDiff = 7;
  // The connection taken here must be handed back with Drop on every path. That is why the query
  // is created under its own handler and freed before the Drop below.
  TDbState* state = TXState::Get(u"NightAuditConnection", nullptr, true, true);
  std::unique_ptr<TExtQuery> query;
  try {
    query = std::make_unique<TExtQuery>(nullptr, state);
  } catch (...) {
    TXState::Drop(state, false, false);
    // Only this failure leaves the function by exception; in the footer it is caught and logged by
    // Guarded.
    throw;
  }
  bool result = false;
  try {
    query->SQL().Clear();
    query->SQL().Add(u"SELECT * FROM Accounts ( NOLOCK ) WHERE AccountType = :atDiff");
    query->SQL().Add(MemDos::DoubleToSingleQuotes(u" AND MarkAsDeleted = \"0\""));
    query->ParamByName(u"atDiff").SetAsInteger(atDiff);
    query->Open();
    // Without a matching account the failure is only logged, the record is left untouched and the
    // result is false, so the footer writes no balancing line.
    if (query->IsEmpty()) {
      MemDos::WriteLog(u"Error : Cannot post decimal differences due to lack of an account of type \"" +
                       rtl::IntToStr(atDiff) + u"\".");
    } else {
      try {
        // The fields come from the row the query stands on after Open, which is the first row
        // returned.
        WriteAccountFields(record, *query, total);
        result = true;
      } catch (...) {
        // A failure while filling the record is logged and also shown in a modal box. The record
        // may then be partly overwritten, and the result stays false.
        MemDos::WriteLogAndShow(u"Error : Cannot Initiate Account Info from end module. - " + FailureMessage());
      }
    }
  } catch (...) {
    MemDos::WriteLog(u"Error : Cannot initiate DiffAccountInfo. Reason - " + FailureMessage());
  }
  // The query is freed before its connection is dropped.
  query.reset();
  TXState::Drop(state, false, false);
  return result;
}

void TUnitController::Initialization() {
  gBookKeepingTotal = rtl::Currency();
  InvoiceZeros().clear();
  if (LogModuleLifecycle) MemDos::WriteLog(u"Info : Ostrel Economy Export module Initalization code executed.");
}

void TUnitController::Finalization() {
  if (LogModuleLifecycle) MemDos::WriteLog(u"Info : Ostrel Economy Export module Finalization code executed.");
  // Waits 125 ms while processing the thread's window messages before the invoice zeros are freed.
  MemDos::Delay(125);
  gInvoiceZeros.Reset();
}

}  // namespace Ostrel

// ---- the exports ----

using namespace Ostrel;

OSTREL_EXPORT bool OSTREL_CALL SetBookKeepingVars(RecordHolder holder, UnusedSlot) {
  return Guarded(u"Error : Cannot set BookKeepingVars for Ostrel. - ", [&] {
    // Resetting the total here limits the footer's balancing to the lines written since this call.
    hostrec::SetBytes(*holder, hostrec::bk::Separator, kDefaultSeparator);
    SetBookKeepingTotal(rtl::Currency());
    return true;
  });
}

OSTREL_EXPORT bool OSTREL_CALL OpenBookKeepingFile(void* record) {
  // This export has its own handler instead of Guarded, so the log can also name the file it tried
  // to create.
  try {
    OpenExportFile(record, hostrec::bk::ExportPath, hostrec::bk::ExportDate, hostrec::bk::ExportFile, u"BR");
    return true;
  } catch (...) {
    String text = u"Error : Cannot create Bookkeeping Export File for Ostrel. - " + FailureMessage();
    // Building the name again may fail too; that failure is ignored so the first message is still
    // logged.
    try {
      text += u" The path and file name are - " +
              ExportFileName(hostrec::GetText(record, hostrec::bk::ExportPath), u"BR",
                             hostrec::Get(record, hostrec::bk::ExportDate));
    } catch (...) {
    }
    MemDos::WriteLog(text);
    return false;
  }
}

// The bookkeeping file has no header; the call only answers true.
OSTREL_EXPORT bool OSTREL_CALL WriteBookKeepingHeader(UnusedSlot) { return true; }

OSTREL_EXPORT bool OSTREL_CALL WriteBookKeepingLine(void* record) {
  return Guarded(u"Error : Cannot write Ostrel Line. - ", [&] {
    WriteBookKeepingRecord(record);
    return true;
  });
}

OSTREL_EXPORT bool OSTREL_CALL WriteBookKeepingFooter(RecordHolder holder) {
  return Guarded(u"Error : Cannot write Ostrel Footer. - ", [&] {
    // A zero total needs no balancing posting.
    if (BookKeepingTotal() == rtl::Currency()) return true;
    // The host's record is overwritten with the balancing posting and then written as an ordinary
    // line. If writing that line fails, its own handler logs the failure, and the footer still
    // answers true.
    if (PostDecimalDifference(*holder, BookKeepingTotal())) WriteBookKeepingLine(*holder);
    return true;
  });
}

OSTREL_EXPORT bool OSTREL_CALL CloseBookKeepingFile(void* record) {
  return Guarded(u"Error : Cannot close Ostrel Bookkeeping Export File. - ", [&] {
    os::TextFileClose(hostrec::Area(record, hostrec::bk::ExportFile));
    return true;
  });
}

OSTREL_EXPORT char16_t OSTREL_CALL GetDecSep(uintptr_t character) {
  // Only the low 16 bits are read. A ',' gives '.', and every other character gives ','.
  return static_cast<char16_t>(character & 0xFFFF) == u',' ? u'.' : u',';
}

OSTREL_EXPORT bool OSTREL_CALL SetInvoiceVars(RecordHolder holder, UnusedSlot) {
  return Guarded(u"Error : Cannot set InvoiceVars for Ostrel. - ", [&] {
    hostrec::SetBytes(*holder, hostrec::inv::Separator, kDefaultSeparator);
    // The record's VarsByte is cleared as part of resetting the invoice settings.
    hostrec::Set(*holder, hostrec::inv::VarsByte, uint8_t{0});
    InvoiceZeros().clear();
    // One '0' is added per currency decimal of the locale at this call; with 2 decimals the zeros
    // are "00".
    for (int i = 0; i < rtl::FormatSettings().CurrencyDecimals; ++i) InvoiceZeros() += u'0';
    return true;
  });
}

OSTREL_EXPORT bool OSTREL_CALL OpenInvoiceFile(void* record) {
  return Guarded(u"Error : Cannot create Invoice Export File for Ostrel. - ", [&] {
    OpenExportFile(record, hostrec::inv::ExportPath, hostrec::inv::ExportDate, hostrec::inv::ExportFile, u"DB");
    return true;
  });
}

OSTREL_EXPORT bool OSTREL_CALL WriteInvoiceHeader(UnusedSlot) { return true; }

OSTREL_EXPORT bool OSTREL_CALL WriteInvoiceLine(void* record) {
  return Guarded(u"Error : Cannot write Ostrel Invoice Line. - ", [&] {
    WriteInvoiceRecord(record);
    return true;
  });
}

OSTREL_EXPORT bool OSTREL_CALL WriteInvoiceFooter(UnusedSlot) { return true; }

OSTREL_EXPORT bool OSTREL_CALL CloseInvoiceFile(void* record) {
  return Guarded(u"Error : Cannot close Ostrel Invoice Export File. - ", [&] {
    // Flushes, then closes; the file is released even when flushing fails.
    os::TextFileClose(hostrec::Area(record, hostrec::inv::ExportFile));
    return true;
  });
}

// No customer file is written; these five exports only answer true.
OSTREL_EXPORT bool OSTREL_CALL OpenCustomerFile(UnusedSlot) { return true; }
OSTREL_EXPORT bool OSTREL_CALL WriteCustomerHeader(UnusedSlot) { return true; }
OSTREL_EXPORT bool OSTREL_CALL WriteCustomerLine(UnusedSlot) { return true; }
OSTREL_EXPORT bool OSTREL_CALL WriteCustomerFooter(UnusedSlot) { return true; }
OSTREL_EXPORT bool OSTREL_CALL CloseCustomerFile(UnusedSlot) { return true; }
