// Process, module, environment and thread services of the operating system.
#pragma once

#include <cstdint>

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

// The logged-on user's name; empty when the call fails.
String UserName();
// The system's temporary folder with a trailing delimiter; empty when the call fails.
String TempPath();
// Sets (or, with an empty value, removes) a variable of this process's environment.
bool SetEnvironmentVariable(const String& name, const String& value);
// Stores a variable in the persistent environment: the current user's (user) or the machine's;
// false when it could not be stored (posix: there is no such store).
bool SetPersistentEnvironmentVariable(const String& name, const String& value, bool user);
// The text with its %NAME% references expanded; a name that is not set stays as written. False
// when the system call fails.
bool ExpandEnvironmentStrings(const String& text, String& expanded);
// Whether a debugger is attached to the process.
bool IsDebuggerPresent();

// The calling thread's last operating-system error, and the system's text for an error.
uint32_t GetLastOSError();
String SysErrorMessage(uint32_t code);

struct TGuid {
  uint32_t D1 = 0;
  uint16_t D2 = 0, D3 = 0;
  uint8_t D4[8] = {};
};
bool CreateGuid(TGuid& guid);

}  // namespace os
