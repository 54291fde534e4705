// The units of the library with start-up or shutdown work, in link order: started in this order
// when the library is loaded and stopped in reverse when it is unloaded.
#pragma once

#include <span>

struct TUnitEntry {
  const char* Name;
  void (*Initialization)();
  void (*Finalization)();
};

// The library's own list.
std::span<const TUnitEntry> LinkOrderUnits();

// Runs every Initialization in order; when one raises, the units already started are stopped in
// reverse and the failure is raised again.
void StartUnits(std::span<const TUnitEntry> units);
// Runs every Finalization in reverse order; a failing one does not keep the others from running.
void StopUnits(std::span<const TUnitEntry> units);

void StartLibrary();
void StopLibrary();
