// Load and unload of the DLL.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "library/Units.h"

// A failed start-up returns FALSE, so the library does not load; StartUnits has already stopped
// the units that did start.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      try {
        StartLibrary();
      } catch (...) {
        return FALSE;
      }
      break;
    case DLL_PROCESS_DETACH:
      StopLibrary();
      break;
    default:
      break;
  }
  return TRUE;
}
