// Load and unload of the shared library on posix: a constructor and a destructor function.
#include <cstdio>
#include <exception>

#include "library/Units.h"

namespace {

__attribute__((constructor)) void LibraryLoad() {
  try {
    StartLibrary();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Export_Economy_Ostrel: start-up failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Export_Economy_Ostrel: start-up failed\n");
  }
}

__attribute__((destructor)) void LibraryUnload() { StopLibrary(); }

}  // namespace
