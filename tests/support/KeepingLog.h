// A logger for tests: keeps every entry it is handed, and installs itself as the process's logger
// for its lifetime when asked to.
#pragma once

#include <memory>
#include <vector>

#include "classlib/FileLog.h"

class TKeepingLog : public TFileLog {
 public:
  TKeepingLog() = default;
  explicit TKeepingLog(bool AInstall) : FInstalled(AInstall) {
    if (FInstalled) FileLogInstance = this;
  }
  ~TKeepingLog() override {
    if (FInstalled && FileLogInstance == this) FileLogInstance = nullptr;
  }
  String ClassName() const override { return u"TKeepingLog"; }
  struct Posted {
    TLogEntryType type;
    int id;
    std::unique_ptr<TLogMessage> entry;
  };
  std::vector<Posted> posted;

  TParameterList& Parameters(size_t i) { return dynamic_cast<TParameterList&>(*posted.at(i).entry); }

 protected:
  void Post(TLogEntryType AEntryType, int AMessageId, std::unique_ptr<TLogMessage> AEntry) override {
    posted.push_back({AEntryType, AMessageId, std::move(AEntry)});
  }

 private:
  bool FInstalled = false;
};
