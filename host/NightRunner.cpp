/*
 * Drives one night through the plug-in. Each record kind gets a zeroed byte record filled with
 * night.csv's shared fields and the export folder. The kind's exports are then called in a fixed
 * order: vars, open, header, one line per CSV row, footer, close. One wrapper records each result
 * and compares the record byte by byte against the fields that call may change. The five customer
 * exports follow with no record.
 */
#include "NightRunner.h"

#include <cstring>
#include <filesystem>
#include <list>
#include <stdexcept>

#include "NightFiles.h"
#include "export/HostRecords.h"
#include "export/OstrelExports.h"
#include "platform/rtl/Format.h"

// A report with no calls counts as passing.
bool NightReport::AllOk() const {
  if (!StrayWrites.empty()) return false;
  for (const auto& c : Calls)
    if (!c.Ok) return false;
  return true;
}

namespace {

// A section resolves all its exports before its first call. If the invoice section throws here,
// the bookkeeping results already gathered are lost with the report.
template <typename F>
F Resolve(const PluginLoader& plugin, const char* name) {
  void* p = plugin.Find(name);
  if (!p) throw std::runtime_error(std::string("the plug-in has no export ") + name);
  return reinterpret_cast<F>(p);
}

struct Span {
  size_t Offset, Size;
};

// Compares a record before and after a call; bytes outside the allowed fields must not change.
void CheckStrayWrites(NightReport& report, const std::string& call, const std::vector<unsigned char>& before,
                      const std::vector<unsigned char>& after, std::initializer_list<Span> allowed) {
  // Reports only the first disallowed byte of a call, then stops. Both copies have the same size
  // because the plug-in writes through a raw pointer and cannot resize the vector.
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    bool ok = false;
    for (const Span& s : allowed) ok = ok || (i >= s.Offset && i < s.Offset + s.Size);
    if (!ok) {
      report.StrayWrites.push_back(call + " changed byte " + std::to_string(i));
      return;
    }
  }
}

Span Of(hostrec::ShortString f) { return {f.Offset, f.Capacity + 1}; }
template <typename T>
Span Of(hostrec::Scalar<T> f) {
  return {f.Offset, sizeof(T)};
}
Span Of(hostrec::FileArea f) { return {f.Offset, hostrec::TextFileAreaBytes}; }

void Fill(RecordKind kind, std::vector<unsigned char>& rec, const CsvTable& table, size_t row,
          std::list<std::u16string>& store) {
  // Stops at the shorter of header and row, ignoring extra cells. The record is reused from row to
  // row, so a field missing from a row keeps the value from the previous row or from night.csv.
  for (size_t c = 0; c < table.Header.size() && c < table.Rows[row].size(); ++c)
    SetRecordField(kind, rec.data(), table.Header[c], table.Rows[row][c], store);
}

// night.csv's fields that this record has.
void FillShared(RecordKind kind, std::vector<unsigned char>& rec, const CsvTable& night,
                std::list<std::u16string>& store) {
  if (night.Rows.empty()) return;
  for (size_t c = 0; c < night.Header.size() && c < night.Rows[0].size(); ++c) {
    try {
      SetRecordField(kind, rec.data(), night.Header[c], night.Rows[0][c], store);
    } catch (const std::runtime_error& e) {
      // Position 0 makes rfind a starts-with test. Fields this record lacks are skipped, but any
      // other conversion error still ends the run.
      if (std::string(e.what()).rfind("unknown field", 0) != 0) throw;
    }
  }
}

std::string Join(const std::string& folder, const char* name) { return (std::filesystem::path(folder) / name).string(); }

}  // namespace

NightReport RunNight(const PluginLoader& plugin, const std::string& nightFolder, const std::u16string& exportFolder) {
  using namespace ostrel_abi;
  namespace bk = hostrec::bk;
  namespace inv = hostrec::inv;
  NightReport report;
  const CsvTable night = ReadCsv(Join(nightFolder, "night.csv"));
  const CsvTable postings = ReadCsv(Join(nightFolder, "bookkeeping.csv"));
  const CsvTable invoices = ReadCsv(Join(nightFolder, "invoices.csv"));
  // Holds the Column2WideText blocks of both records until RunNight returns, so they outlive every
  // call that reads them.
  std::list<std::u16string> store;

  // The copy is taken before fn runs so that changes made by the call show up. For the empty
  // customer record the check loops zero times.
  auto call = [&](const std::string& name, std::vector<unsigned char>& rec, std::initializer_list<Span> allowed,
                  auto&& fn) {
    const std::vector<unsigned char> before = rec;
    bool ok = fn();
    report.Calls.push_back({name, ok});
    CheckStrayWrites(report, name, before, rec, allowed);
  };

  // Bookkeeping.
  {
    std::vector<unsigned char> rec(bk::MinSize, 0);
    // vars and the bookkeeping footer receive the address of this pointer, not the record itself.
    void* holder = rec.data();
    // Shared fields go in first, so the export path written next overrides any ExportPath given in
    // night.csv.
    FillShared(RecordKind::BookKeeping, rec, night, store);
    hostrec::SetText(rec.data(), bk::ExportPath, exportFolder);
    auto vars = Resolve<HolderCall>(plugin, "SetBookKeepingVars");
    auto open = Resolve<RecordCall>(plugin, "OpenBookKeepingFile");
    auto header = Resolve<SlotCall>(plugin, "WriteBookKeepingHeader");
    auto line = Resolve<RecordCall>(plugin, "WriteBookKeepingLine");
    auto footer = Resolve<HolderOnlyCall>(plugin, "WriteBookKeepingFooter");
    auto close = Resolve<RecordCall>(plugin, "CloseBookKeepingFile");
    call("SetBookKeepingVars", rec, {Of(bk::Separator)}, [&] { return vars(&holder, 0); });
    call("OpenBookKeepingFile", rec, {Of(bk::ExportFile)}, [&] { return open(rec.data()); });
    call("WriteBookKeepingHeader", rec, {}, [&] { return header(0); });
    for (size_t r = 0; r < postings.Rows.size(); ++r) {
      Fill(RecordKind::BookKeeping, rec, postings, r, store);
      call("WriteBookKeepingLine", rec, {Of(bk::ExportFile)}, [&] { return line(rec.data()); });
    }
    // The footer may rewrite these account, text, department, amount and code fields.
    call("WriteBookKeepingFooter", rec,
         {Of(bk::ExportFile), Of(bk::PostAccount), Of(bk::ExportAccount), Of(bk::PostText), Of(bk::DepartmentCode),
          Of(bk::ExportDepartment), Of(bk::AccountCode), Of(bk::Amount), Of(bk::VatAmount), Of(bk::ProjectCodeNumber)},
         [&] { return footer(&holder); });
    call("CloseBookKeepingFile", rec, {Of(bk::ExportFile)}, [&] { return close(rec.data()); });
    // Uses a backslash, the Windows separator, and the ExportDate held after all calls: BR, the
    // date as YYMMDD, then .DAT.
    report.BookKeepingFile = rtl::ToUtf8(exportFolder + u"\\BR" +
                                         rtl::FormatDateTime(u"YYMMDD", hostrec::Get(rec.data(), bk::ExportDate)) +
                                         u".DAT");
  }

  // Invoices.
  {
    std::vector<unsigned char> rec(inv::MinSize, 0);
    void* holder = rec.data();
    FillShared(RecordKind::Invoice, rec, night, store);
    hostrec::SetText(rec.data(), inv::ExportPath, exportFolder);
    auto vars = Resolve<HolderCall>(plugin, "SetInvoiceVars");
    auto open = Resolve<RecordCall>(plugin, "OpenInvoiceFile");
    auto header = Resolve<SlotCall>(plugin, "WriteInvoiceHeader");
    auto line = Resolve<RecordCall>(plugin, "WriteInvoiceLine");
    auto footer = Resolve<SlotCall>(plugin, "WriteInvoiceFooter");
    auto close = Resolve<RecordCall>(plugin, "CloseInvoiceFile");
    // The invoice vars call may also change VarsByte.
    call("SetInvoiceVars", rec, {Of(inv::Separator), Of(inv::VarsByte)}, [&] { return vars(&holder, 0); });
    call("OpenInvoiceFile", rec, {Of(inv::ExportFile)}, [&] { return open(rec.data()); });
    call("WriteInvoiceHeader", rec, {}, [&] { return header(0); });
    for (size_t r = 0; r < invoices.Rows.size(); ++r) {
      Fill(RecordKind::Invoice, rec, invoices, r, store);
      call("WriteInvoiceLine", rec, {Of(inv::ExportFile)}, [&] { return line(rec.data()); });
    }
    call("WriteInvoiceFooter", rec, {}, [&] { return footer(0); });
    call("CloseInvoiceFile", rec, {Of(inv::ExportFile)}, [&] { return close(rec.data()); });
    report.InvoiceFile = rtl::ToUtf8(exportFolder + u"\\DB" +
                                     rtl::FormatDateTime(u"YYMMDD", hostrec::Get(rec.data(), inv::ExportDate)) +
                                     u".DAT");
  }

  // The customer file: five calls that do nothing.
  std::vector<unsigned char> none;
  // Each export is still resolved, so a missing one throws.
  for (const char* name :
       {"OpenCustomerFile", "WriteCustomerHeader", "WriteCustomerLine", "WriteCustomerFooter", "CloseCustomerFile"}) {
    auto fn = Resolve<SlotCall>(plugin, name);
    call(name, none, {}, [&] { return fn(0); });
  }
  return report;
}
