#include "classlib/Win32CL.h"

#include <vector>

#include "platform/os/Env.h"
#include "platform/os/FileVersion.h"
#include "platform/os/Path.h"
#include "platform/os/System.h"

namespace {

// The computer name as a call with a buffer of `capacity` characters (the terminating zero
// included) reads it: empty when the name does not fit.
String ComputerNameWithin(size_t capacity) {
  String name = os::CurrentEnv().ComputerName();
  // The check mirrors a fixed buffer: with capacity 16, a name of 15 characters is returned and
  // one of 16 gives an empty text.
  return name.size() < capacity ? name : String();
}

}  // namespace

String TWin32CL::GetTerminal(const String& LoginTerminal) {
  if (!LoginTerminal.empty()) return LoginTerminal;
  String client = rtl::UpperCase(rtl::Trim(os::CurrentEnv().RemoteSessionClientName()));
  if (!client.empty() && client != u"LOCALHOST") return client;
  // A computer name of 16 or more characters yields an empty text here and so falls through to
  // "DEFAULT".
  String computer = rtl::UpperCase(rtl::Trim(ComputerNameWithin(16)));
  return computer.empty() ? String(u"DEFAULT") : computer;
}

String TWin32CL::GetCompName() {
  return ComputerNameWithin(256);
}

String TWin32CL::GetUser() {
  return os::UserName();
}

String TWin32CL::GetModuleName() {
  return os::ModulePath();
}

String TWin32CL::TempPath() {
  return os::TempPath();
}

int32_t TWin32CL::GetColorDepth() {
  return os::CurrentEnv().ColorDepth();
}

TVersionNumber TWin32CL::GetFileVersion(const String& AFileName) {
  TVersionNumber version;
  std::vector<uint8_t> block;
  if (!os::GetFileVersionInfo(AFileName, block)) return version;
  uint32_t ms = 0, ls = 0;
  if (os::VerQueryFileVersion(block, ms, ls)) {
    // Each 32-bit half holds two 16-bit parts: ms 0x00050002 and ls 0x00030007 give 5.2.3.7.
    version.V1 = static_cast<uint16_t>(ms >> 16);
    version.V2 = static_cast<uint16_t>(ms & 0xFFFF);
    version.V3 = static_cast<uint16_t>(ls >> 16);
    version.V4 = static_cast<uint16_t>(ls & 0xFFFF);
  }
  uint16_t language = 0, codePage = 0;
  if (os::VerQueryTranslation(block, language, codePage)) {
    // The sub-block is named by language and code page, each as four lower-case hex digits; for
    // example, 0x0409 and 0x04B0 give "040904b0".
    const String table = u"\\StringFileInfo\\" + rtl::Format(u"%4.4x%4.4x", {language, codePage});
    String value;
    if (os::VerQueryString(block, table + u"\\Comments", value)) version.Comments = value;
    if (os::VerQueryString(block, table + u"\\SubVersion Revision", value))
      version.SubVersionRevision = value;
  }
  return version;
}

bool TWin32CL::SetEnvironmentVariable(const String& AName, const String& AValue, bool User) {
  if (!os::SetPersistentEnvironmentVariable(AName, AValue, User)) return false;
  os::SetEnvironmentVariable(AName, AValue);
  return true;
}

String TWin32CL::ExpandEnvironmentVars(const String& Str) {
  String expanded;
  return os::ExpandEnvironmentStrings(Str, expanded) ? expanded : Str;
}

bool TWin32CL::HasWriteAccess(const String& APath) {
  os::TGuid guid;
  // The GUID's first field gives the probe a name unlikely to match an existing file; without a
  // GUID the answer is false.
  if (!os::CreateGuid(guid)) return false;
  try {
    const String probe =
        os::IncludeTrailingPathDelimiter(os::ExtractFileDir(APath)) + rtl::IntToStr(guid.D1) + u".tmp";
    os::Env& env = os::CurrentEnv();
    int error = 0;
    os::FileHandle h = env.OpenFile(probe, os::OpenMode::CreateTruncate, error);
    if (h == os::InvalidFileHandle) return false;
    // The answer is the close's outcome; the probe is deleted either way, and the delete's result
    // is not consulted.
    const bool closed = env.CloseFile(h, error);
    env.DeleteFile(probe);
    return closed;
  } catch (...) {
    return false;
  }
}

void TWin32CL::RaiseLastOSError(const String& AClass, const String& AProcedure, const String& ADescription,
                                const String& AMethod, const String& ALib) {
  // The error is read first, before building the message can overwrite the thread's last error.
  const String text = os::SysErrorMessage(os::GetLastOSError());
  // Giving either name adds a second line that names both; a missing one then prints as empty.
  if (!AMethod.empty() || !ALib.empty())
    throw EQuorvelException(AClass, AProcedure, u"%s: %s\rmethod %s in %s library.",
                            {ADescription, text, AMethod, ALib});
  throw EQuorvelException(AClass, AProcedure, u"%s: %s", {ADescription, text});
}

bool TWin32CL::IsDebuggerAttached() {
  return os::IsDebuggerPresent();
}
