/*
 * Turns the night's CSV files into host record bytes. ReadCsv splits a file into a header row and
 * data rows. SetRecordField looks a header name up in the table for the record kind and runs that
 * entry's converter, which parses the cell and writes the typed value into the raw record. Each
 * entry's name is the field identifier spelled out, so a CSV header must match it exactly.
 */
#include "NightFiles.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "export/HostRecords.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Text.h"

// Reads the whole file and walks it once as a small state machine. Commas end a cell, and CR, LF
// or CRLF end a row. Inside quotes, a doubled quote gives one quote and commas and line breaks
// stay in the cell. A row is kept only if it held a quote, a comma or a character, so blank lines
// vanish while a line holding only "," gives two empty cells. The first kept row becomes the
// header, and an empty file gives an empty table.
CsvTable ReadCsv(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  std::vector<std::vector<std::string>> lines;
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false, any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      // The test on i + 1 keeps a quote at the very end of the file from reading past it.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == '"') {
      // A quote inside unquoted text also opens quoting, and the text before it stays, so a"b,c"d
      // reads as the single cell ab,cd.
      quoted = true;
      any = true;
    } else if (c == ',') {
      row.push_back(cell);
      cell.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      // Skips the LF of a CRLF pair so that it does not end a second, empty row.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any || !cell.empty()) {
        row.push_back(cell);
        lines.push_back(row);
      }
      row.clear();
      cell.clear();
      any = false;
    } else {
      cell += c;
      any = true;
    }
  }
  if (any || !cell.empty()) {
    row.push_back(cell);
    lines.push_back(row);
  }
  CsvTable t;
  if (lines.empty()) return t;
  t.Header = lines.front();
  t.Rows.assign(lines.begin() + 1, lines.end());
  return t;
}

namespace {

using namespace hostrec;

// Returns the amount scaled by 10000. For "-12.3449", units is 12 and frac is 3449, giving
// -123449. For "5.5", frac is padded from 5 to 5000, giving 55000. A sign is only allowed first,
// and a second point, any other character, or no digit at all (as in "" or "-") throws.
int64_t ParseCurrency(const std::string& v) {
  // A decimal amount with up to four decimals, "." as the point: "-12.3449".
  size_t i = 0;
  bool neg = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) neg = v[i++] == '-';
  int64_t units = 0, frac = 0;
  int fracDigits = 0;
  bool point = false, digits = false;
  for (; i < v.size(); ++i) {
    char c = v[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        if (++fracDigits > 4) throw std::runtime_error("more than four decimals: " + v);
        frac = frac * 10 + (c - '0');
      } else {
        units = units * 10 + (c - '0');
      }
    } else {
      throw std::runtime_error("not an amount: " + v);
    }
  }
  if (!digits) throw std::runtime_error("not an amount: " + v);
  while (fracDigits++ < 4) frac *= 10;
  int64_t raw = units * 10000 + frac;
  return neg ? -raw : raw;
}

// Year, month and day are required. The time after a space is optional and its parts stay 0, so a
// bare date encodes midnight.
double ParseDate(const std::string& v) {
  int y, m, d, hh = 0, nn = 0, ss = 0;
  if (std::sscanf(v.c_str(), "%d-%d-%d %d:%d:%d", &y, &m, &d, &hh, &nn, &ss) < 3)
    throw std::runtime_error("not a date (YYYY-MM-DD): " + v);
  return rtl::EncodeDateTime(y, m, d, hh, nn, ss, 0);
}

// An empty cell counts as false, so a blank Boolean column clears the flag.
bool ParseBool(const std::string& v) {
  if (v == "1" || v == "true" || v == "True" || v == "TRUE") return true;
  if (v.empty() || v == "0" || v == "false" || v == "False" || v == "FALSE") return false;
  throw std::runtime_error("not a Boolean: " + v);
}

int32_t ParseInt(const std::string& v) {
  int32_t r;
  if (!rtl::TryStrToInt(rtl::FromUtf8(v), r)) throw std::runtime_error("not an integer: " + v);
  return r;
}

// A table entry: the header name, and a converter that writes into the raw record. Only the
// wide-text entry uses the list.
struct FieldSetter {
  const char* Name;
  void (*Set)(unsigned char*, const std::string&, std::list<std::u16string>&);
};

// #f supplies the header name. The lambdas capture nothing, so they convert to the plain function
// pointer that the entry stores.
#define SHORT(ns, f) \
  {#f, [](unsigned char* r, const std::string& v, std::list<std::u16string>&) { SetText(r, ns::f, rtl::FromUtf8(v)); }}
#define CURR(ns, f) \
  {#f, [](unsigned char* r, const std::string& v, std::list<std::u16string>&) { Set(r, ns::f, ParseCurrency(v)); }}
#define DATE(ns, f) \
  {#f, [](unsigned char* r, const std::string& v, std::list<std::u16string>&) { Set(r, ns::f, ParseDate(v)); }}
#define BOOL(ns, f) \
  {#f, [](unsigned char* r, const std::string& v, std::list<std::u16string>&) { Set(r, ns::f, ParseBool(v)); }}
#define INT(ns, f) \
  {#f, [](unsigned char* r, const std::string& v, std::list<std::u16string>&) { Set(r, ns::f, ParseInt(v)); }}
// The integer is narrowed to 8 bits, so values outside 0 to 255 wrap: 300 becomes 44.
#define BYTE(ns, f)                                                                   \
  {#f, [](unsigned char* r, const std::string& v, std::list<std::u16string>&) {     \
     Set(r, ns::f, static_cast<uint8_t>(ParseInt(v)));                                \
   }}
// An empty cell, two characters, or a character that needs a surrogate pair all throw.
#define CHAR(ns, f)                                                                   \
  {#f, [](unsigned char* r, const std::string& v, std::list<std::u16string>&) {     \
     std::u16string s = rtl::FromUtf8(v);                                             \
     if (s.size() != 1) throw std::runtime_error("not one character: " + v);          \
     Set(r, ns::f, s[0]);                                                             \
   }}

const FieldSetter kBookKeeping[] = {
    CHAR(bk, DecimalChar),      SHORT(bk, Separator),         BYTE(bk, DiffDepartmentMode),
    SHORT(bk, ExportPath),      BOOL(bk, AddVatToAmount),     DATE(bk, ExportDate),
    BOOL(bk, IncludeExtraText), BOOL(bk, IncludeExtraNumber1), BOOL(bk, IncludeExtraNumber2),
    SHORT(bk, ExportAccount),   SHORT(bk, PostText),          SHORT(bk, ExportDepartment),
    CURR(bk, Amount),           CURR(bk, VatAmount),          DATE(bk, PostingDate),
    INT(bk, ExtraNumber1),      SHORT(bk, ExtraText),         INT(bk, ExtraNumber2),
};

const FieldSetter kInvoice[] = {
    CHAR(inv, DecimalChar),    SHORT(inv, Separator),     SHORT(inv, ExportPath),    DATE(inv, ExportDate),
    BOOL(inv, UseColumn13Alt), INT(inv, Column3Number),   CURR(inv, InvoiceAmount),  INT(inv, TermsMonths),
    INT(inv, TermsDays),       DATE(inv, InvoiceDate),    SHORT(inv, FirstName),     SHORT(inv, LastName),
    SHORT(inv, Column8Text),   SHORT(inv, Column9Text),   SHORT(inv, Column10Text),  SHORT(inv, Column11Text),
    SHORT(inv, Column13Text),  SHORT(inv, Column14Text),  SHORT(inv, Column2Text),   SHORT(inv, Column15Text),
    SHORT(inv, Column12Text),  SHORT(inv, Column13AltText),
    {"Column2WideText",
     [](unsigned char* r, const std::string& v, std::list<std::u16string>& store) {
       // An empty cell stores a null pointer instead of an empty text.
       if (v.empty()) {
         SetWide(r, inv::Column2WideText, nullptr);
         return;
       }
       // The host's string: a 32-bit length in characters, then the characters and a terminator.
       std::u16string text = rtl::FromUtf8(v);
       // Two char16_t units give four bytes for the length. For "abc" the block holds 3, then a,
       // b, c, and the string's own terminator.
       std::u16string block(2, u'\0');
       uint32_t len = static_cast<uint32_t>(text.size());
       std::memcpy(block.data(), &len, 4);
       block += text;
       // List elements do not move when more are added, so the stored pointer to the first
       // character stays valid, with the length in the four bytes before it, for as long as the
       // list lives.
       store.push_back(block);
       SetWide(r, inv::Column2WideText, store.back().c_str() + 2);
     }},
};

}  // namespace

void SetRecordField(RecordKind kind, unsigned char* record, const std::string& field, const std::string& value,
                    std::list<std::u16string>& wideStore) {
  const FieldSetter* begin = kind == RecordKind::BookKeeping ? std::begin(kBookKeeping) : std::begin(kInvoice);
  const FieldSetter* end = kind == RecordKind::BookKeeping ? std::end(kBookKeeping) : std::end(kInvoice);
  for (const FieldSetter* f = begin; f != end; ++f) {
    if (field == f->Name) {
      f->Set(record, value, wideStore);
      return;
    }
  }
  // FillShared depends on this message starting with "unknown field".
  throw std::runtime_error("unknown field " + field);
}
