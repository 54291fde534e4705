#include "library/Units.h"

#include <exception>

#include "classlib/DateTimeKL.h"
#include "classlib/FileLog.h"
#include "classlib/Poolable.h"
#include "classlib/QuorvelBroadcaster.h"
#include "classlib/SystemKL.h"
#include "classlib/UnitController.h"
#include "dbaccess/DbAdaptDBX.h"
#include "export/Ostrel.h"
#include "platform/dbx/OdbcDriver.h"
#include "platform/rtl/FormatSettings.h"

namespace {

// The start-up order: the class library first, the export last.
void PlatformFinalization() {
  rtl::FreeFormatSettings();
}

const TUnitEntry kUnits[] = {
    {"Platform", nullptr, PlatformFinalization},
    {"OdbcDriver", nullptr, dbx::OdbcFinalization},
    {"UnitController", UnitController::TUnitController::Initialization,
     UnitController::TUnitController::Finalization},
    // The date formats are copied from the locale's settings as they are at load.
    {"DateTimeKL", DateTimeKL::TUnitController::Initialization, DateTimeKL::TUnitController::Finalization},
    {"FileLog", FileLog::TUnitController::Initialization, FileLog::TUnitController::Finalization},
    // The pool starts before the broadcaster and so stops after it: the pool torn down at unload
    // finds the broadcaster stopped and sends nothing.
    {"Poolable", Poolable::TUnitController::Initialization, Poolable::TUnitController::Finalization},
    {"QuorvelBroadcaster", QuorvelBroadcaster::TUnitController::Initialization,
     QuorvelBroadcaster::TUnitController::Finalization},
    {"SystemKL", SystemKL::TUnitController::Initialization, SystemKL::TUnitController::Finalization},
    {"DbAdaptDBX", DbAdaptDBX::TUnitController::Initialization, DbAdaptDBX::TUnitController::Finalization},
    {"Ostrel", Ostrel::TUnitController::Initialization, Ostrel::TUnitController::Finalization},
};

}  // namespace

std::span<const TUnitEntry> LinkOrderUnits() {
  return std::span<const TUnitEntry>(kUnits);
}

void StartUnits(std::span<const TUnitEntry> units) {
  size_t started = 0;
  try {
    for (; started < units.size(); ++started)
      if (units[started].Initialization) units[started].Initialization();
  } catch (...) {
    StopUnits(units.first(started));
    throw;
  }
}

void StopUnits(std::span<const TUnitEntry> units) {
  for (size_t i = units.size(); i > 0; --i) {
    try {
      if (units[i - 1].Finalization) units[i - 1].Finalization();
    } catch (...) {
      // Shutdown goes on; a unit that cannot free its state has nobody left to report to.
    }
  }
}

void StartLibrary() { StartUnits(LinkOrderUnits()); }
void StopLibrary() { StopUnits(LinkOrderUnits()); }
