// A host record in memory, the plug-in's log in a temporary folder, and the night's clock.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "export/HostRecords.h"
#include "export/MemDos.h"
#include "export/Ostrel.h"
#include "export/OstrelExports.h"
#include "platform/os/System.h"
#include "platform/rtl/FormatSettings.h"
#include "support/TestEnv.h"

class ExportTest : public ::testing::Test {
 protected:
  // FEnv wraps FDir and FScope installs FEnv, so the members must be declared in the order FDir,
  // FEnv, then FScope.
  ExportTest() : FEnv(FDir), FScope(FEnv), FFormat(Settings()) {
    Record.assign(hostrec::inv::MinSize, 0);
    // Each byte gets a pattern value from 0xA0 upward in a cycle of 31, so writing zeros or text
    // into any field shows up as a change.
    for (size_t i = 0; i < Record.size(); ++i) Record[i] = static_cast<unsigned char>(0xA0 + i % 31);
    // The file area as the host hands it over: storage the library has not opened.
    std::fill_n(Record.begin() + hostrec::bk::ExportFile.Offset, hostrec::TextFileAreaBytes, 0);
    // The total belongs to the whole library and outlives each test, so it is cleared here.
    Ostrel::SetBookKeepingTotal(rtl::Currency());
  }

  static rtl::TFormatSettings Settings() {
    rtl::TFormatSettings fs;
    fs.DecimalSeparator = u'.';
    fs.LongTimeFormat = u"hh:nn:ss";
    fs.CurrencyDecimals = 2;
    return fs;
  }

  void* Rec() { return Record.data(); }
  // The holder calls take the address of a cell that holds the record's address. The cell is a
  // member, so the pointer stays valid after this returns.
  RecordHolder HolderPtr() {
    FHolderCell = Record.data();
    return &FHolderCell;
  }

  // A bookkeeping posting with every optional column off.
  void Posting(const char* account, const char* text, int64_t amountRaw, int64_t vatRaw = 0) {
    namespace bk = hostrec::bk;
    hostrec::Set(Rec(), bk::DecimalChar, u'.');
    hostrec::SetBytes(Rec(), bk::ExportAccount, account);
    hostrec::SetBytes(Rec(), bk::PostText, text);
    hostrec::SetBytes(Rec(), bk::ExportDepartment, "110");
    hostrec::Set(Rec(), bk::Amount, amountRaw);
    hostrec::Set(Rec(), bk::VatAmount, vatRaw);
    hostrec::Set(Rec(), bk::PostingDate, rtl::EncodeDate(2026, 12, 14));
    hostrec::Set(Rec(), bk::AddVatToAmount, false);
    hostrec::Set(Rec(), bk::IncludeExtraNumber1, false);
    hostrec::Set(Rec(), bk::IncludeExtraNumber2, false);
    hostrec::Set(Rec(), bk::IncludeExtraText, false);
  }

  // The export date 2026-12-14 names the file out\BR261214.DAT, which CloseAndRead reads by
  // default.
  void OpenBookkeeping() {
    hostrec::SetText(Rec(), hostrec::bk::ExportPath, FDir.Join(u"out"));
    hostrec::Set(Rec(), hostrec::bk::ExportDate, rtl::EncodeDate(2026, 12, 14));
    ASSERT_TRUE(SetBookKeepingVars(HolderPtr(), 0));
    ASSERT_TRUE(OpenBookKeepingFile(Rec()));
  }

  std::string CloseAndRead(const String& name = u"BR261214.DAT") {
    EXPECT_TRUE(CloseBookKeepingFile(Rec()));
    return FDir.ReadFile(u"out\\" + name);
  }

  // The log is read from Logs under FDir, named for the day 20261215 and the executable's base
  // name.
  String LogFileName() const {
    return u"Logs\\20261215." + MemDos::ExeBaseName(os::ExecutablePath()) + u".Txt";
  }
  std::string Log() const { return FDir.ReadFile(LogFileName()); }

  TempDir FDir;
  TestEnv FEnv;
  std::vector<unsigned char> Record;

 private:
  os::EnvScope FScope;
  rtl::FormatSettingsScope FFormat;
  void* FHolderCell = nullptr;
};
