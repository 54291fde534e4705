// Runs one night through the plug-in in the host's calling order and reports every call.
#pragma once

#include <string>
#include <vector>

#include "PluginLoader.h"

struct CallResult {
  std::string Call;
  bool Ok;
};

struct NightReport {
  std::vector<CallResult> Calls;
  // Bytes of a record that a call changed outside the fields it may write.
  std::vector<std::string> StrayWrites;
  std::string BookKeepingFile, InvoiceFile;
  bool AllOk() const;
};

// nightFolder holds night.csv (shared fields), bookkeeping.csv and invoices.csv; exportFolder is
// written into the records' ExportPath (as the system's Windows path).
NightReport RunNight(const PluginLoader& plugin, const std::string& nightFolder, const std::u16string& exportFolder);
