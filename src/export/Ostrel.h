// The economy export for the Ostrel accounting system: the global state of the exports, the
// bookkeeping line and the helpers the line writers share. The exports themselves are declared in
// OstrelExports.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/Currency.h"
#include "platform/rtl/Text.h"

namespace Ostrel {

// When True, the unit's start-up and shut-down write a line to the export log.
constexpr bool LogModuleLifecycle = false;

// The sum of the rounded amounts of every bookkeeping line since the last SetBookKeepingVars.
rtl::Currency BookKeepingTotal();
void SetBookKeepingTotal(rtl::Currency total);
// "0" once per currency decimal of the locale when SetInvoiceVars last ran.
const String& InvoiceDecimalZeros();

// The text unchanged when it is at least as long as the template; otherwise the last
// (template length) characters of template + text.
template <typename S>
S LeftPadZeros(const S& text, const S& tmpl) {
  if (text.size() >= tmpl.size()) return text;
  S joined = tmpl + text;
  return joined.substr(joined.size() - tmpl.size());
}

String ReplaceChar(const String& text, char16_t oldChar, char16_t newChar);

// The Ostrel tax code of an account, compared exactly as stored; empty for any other account.
std::string TaxCode(const std::string& exportAccount);

// The amount column's value: Amount (+ VatAmount) rounded to whole cents.
rtl::Currency RoundedAmount(rtl::Currency amount, rtl::Currency vat, bool addVat);

// A currency value as "0.00" etc. in 80-bit extended precision, the locale's decimal separator
// replaced by decimalChar.
String FormatAmount(const String& pattern, rtl::Currency value, char16_t decimalChar);

// A text as a 32-bit integer written back in decimal; empty when it does not convert.
String NormalizeIntegerText(const String& text);

// The Danish payment terms: "Netto 8 dage", "1 løbende måned + 30 dage".
String PaymentTerms(int32_t months, int32_t days);

// Writes one invoice line from the record; raises on failure, leaving the columns written.
void WriteInvoiceRecord(void* record);

// Writes one bookkeeping line from the record; raises on failure, leaving the columns written.
void WriteBookKeepingRecord(void* record);

// Turns the record into the balancing posting of the day's total; true when it did.
bool PostDecimalDifference(void* record, rtl::Currency total);

struct TUnitController {
  static void Initialization();
  static void Finalization();
};

}  // namespace Ostrel
