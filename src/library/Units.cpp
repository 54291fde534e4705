#include "library/Units.h"

#include <exception>

#include "classlib/DateTimeKL.h"
#include "classlib/SystemKL.h"
#include "classlib/UnitController.h"

namespace {

// The start-up order: the class library first, the export last.
const TUnitEntry kUnits[] = {
    {"", nullptr, nullptr},
    {"UnitController", UnitController::TUnitController::Initialization, UnitController::TUnitController::Finalization},
    {"DateTimeKL", DateTimeKL::TUnitController::Initialization, DateTimeKL::TUnitController::Finalization},
    {"SystemKL", SystemKL::TUnitController::Initialization, SystemKL::TUnitController::Finalization},
};

}  // namespace

std::span<const TUnitEntry> LinkOrderUnits() {
  std::span<const TUnitEntry> all(kUnits);
  // The first entry is a placeholder that keeps the table non-empty.
  return all.subspan(1);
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
