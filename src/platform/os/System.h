// Process, module, environment and thread services of the operating system.
#pragma once

#include "platform/rtl/Text.h"

namespace os {

String ExecutablePath();  // the process's executable (the host)
String ModulePath();      // this library's own file (the module that holds this code)
String GetEnvironmentVariable(const String& name);
void Sleep(int milliseconds);
// Dispatches the calling thread's pending window messages (posix: nothing to do).
void ProcessMessages();
// Milliseconds since local midnight.
int TimeOfDayMilliseconds();

}  // namespace os
