// Operating-system class functions: the workstation's names, the module, file versions, the
// environment and folder write access.
#pragma once

#include <cstdint>

#include "classlib/BaseCL.h"
#include "classlib/SystemTL.h"

class TWin32CL : public TBaseCL {
 public:
  // The name under which the workstation is known: LoginTerminal when given; otherwise the
  // remote-desktop client's name (trimmed, upper case) in a remote session unless it is empty or
  // "LOCALHOST"; otherwise the computer name in upper case; "DEFAULT" when that cannot be read.
  // The client's name is what the remote side reports: for display and look-up, never a right.
  static String GetTerminal(const String& LoginTerminal);
  static String GetCompName();  // empty when the call fails
  static String GetUser();
  static String GetModuleName();  // this library's own file, not the host's
  static String TempPath();       // empty when the call fails
  static int32_t GetColorDepth();
  // 0.0.0.0 and empty texts for a file without version resource.
  static TVersionNumber GetFileVersion(const String& AFileName);
  // Stores the variable in the user's or the machine's environment and sets it in this process;
  // false when it could not be stored (and then the process is left unchanged).
  static bool SetEnvironmentVariable(const String& AName, const String& AValue, bool User);
  // Str with its %NAME% references expanded; Str unchanged when the expansion fails.
  static String ExpandEnvironmentVars(const String& Str);
  // Whether a file can be created in the folder of APath (the probe file is deleted again).
  static bool HasWriteAccess(const String& APath);
  // Raises the thread's last operating-system error as EQuorvelException of AClass.AProcedure.
  [[noreturn]] static void RaiseLastOSError(const String& AClass, const String& AProcedure,
                                            const String& ADescription, const String& AMethod,
                                            const String& ALib);
  static bool IsDebuggerAttached();
};
