/*
 * Keeps one recursive mutex for the unit: Initialization creates it, Finalization frees it, and
 * CriticalSection lends its raw pointer, which must not be used after Finalization.
 */
#include "classlib/UnitController.h"

#include <memory>

namespace UnitController {
namespace {
constinit std::unique_ptr<std::recursive_mutex> gCriticalSection;
}  // namespace

void TUnitController::Initialization() {
  gCriticalSection = std::make_unique<std::recursive_mutex>();
}

void TUnitController::Finalization() {
  gCriticalSection.reset();
}

std::recursive_mutex* CriticalSection() {
  return gCriticalSection.get();
}

}  // namespace UnitController
