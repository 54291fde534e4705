/*
 * Implements Env with the wide Win32 calls. Strings are passed as wchar_t, failures report
 * GetLastError codes directly, and the terminal-services lookup is loaded at run time. SystemEnv
 * hands out one Win32Env that is never destroyed.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// Our own members share names with these macros.
#undef CreateDirectory
#undef DeleteFile
#undef MessageBox
#undef GetCurrentDir

#include "platform/os/Env.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Immortal.h"

namespace os {
namespace {

// Relies on wchar_t being 16 bits on Windows, the same width as the String's char16_t.
const wchar_t* W(const String& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

class Win32Env final : public Env {
 public:
  // Any failure to read the attributes, a missing path included, gives false.
  bool FileExists(const String& path) override {
    DWORD a = GetFileAttributesW(W(path));
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
  }
  bool DirectoryExists(const String& path) override {
    DWORD a = GetFileAttributesW(W(path));
    // The attributes describe the link itself. Opening it follows the link, so a link whose target
    // is gone fails the open and does not count.
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) && (a & FILE_ATTRIBUTE_DIRECTORY)) {
      // A link counts when its target is a folder.
      HANDLE h = CreateFileW(W(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
      if (h == INVALID_HANDLE_VALUE) return false;
      CloseHandle(h);
      return true;
    }
    // A plain folder needs no open.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
  }
  bool CreateDirectory(const String& path) override { return ::CreateDirectoryW(W(path), nullptr) != 0; }
  bool DeleteFile(const String& path) override { return ::DeleteFileW(W(path)) != 0; }
  String GetCurrentDir() override {
    wchar_t buf[MAX_PATH * 4];
    // Returns the length copied, or 0 on failure, which gives an empty string.
    DWORD n = GetCurrentDirectoryW(MAX_PATH * 4, buf);
    return String(reinterpret_cast<const char16_t*>(buf), n);
  }
  FileHandle OpenFile(const String& path, OpenMode mode, int& error) override {
    // CREATE_ALWAYS creates or truncates, while OPEN_EXISTING makes Append fail on a missing file,
    // as on posix. Other processes may read the file while it is open, but not write it.
    HANDLE h = CreateFileW(W(path), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           mode == OpenMode::CreateTruncate ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      error = static_cast<int>(GetLastError());
      return InvalidFileHandle;
    }
    // INVALID_SET_FILE_POINTER can also be a valid low part of the position, so only a nonzero
    // GetLastError counts as failure.
    if (mode == OpenMode::Append && SetFilePointer(h, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR) {
      error = static_cast<int>(GetLastError());
      // The handle is closed so that a failed append open does not leak it.
      CloseHandle(h);
      return InvalidFileHandle;
    }
    // The HANDLE travels as its integer value in FileHandle and is cast back in WriteFile and
    // CloseFile.
    return static_cast<FileHandle>(reinterpret_cast<intptr_t>(h));
  }
  bool WriteFile(FileHandle h, const void* data, size_t size, int& error) override {
    DWORD written = 0;
    // One call, with size cast to DWORD; a written count short of size is reported as a disk write
    // error.
    if (!::WriteFile(reinterpret_cast<HANDLE>(static_cast<intptr_t>(h)), data, static_cast<DWORD>(size), &written,
                     nullptr)) {
      error = static_cast<int>(GetLastError());
      return false;
    }
    if (written != size) {
      error = rtl::ioerr::DiskWriteError;
      return false;
    }
    return true;
  }
  bool CloseFile(FileHandle h, int& error) override {
    if (!CloseHandle(reinterpret_cast<HANDLE>(static_cast<intptr_t>(h)))) {
      error = static_cast<int>(GetLastError());
      return false;
    }
    return true;
  }
  rtl::TDateTime Now() override { return rtl::SystemNow(); }
  // MB_TASKMODAL with no owner window disables the thread's top-level windows until the user
  // answers.
  void MessageBox(const String& text, const String& caption) override {
    ::MessageBoxW(nullptr, W(text), W(caption), MB_OK | MB_TASKMODAL);
  }
  String ComputerName() override {
    wchar_t buf[256];
    // On input, the buffer size in chars; on success, the name's length without the terminating
    // zero.
    DWORD n = 256;
    if (!::GetComputerNameW(buf, &n)) return String();
    return String(reinterpret_cast<const char16_t*>(buf), n);
  }
  String RemoteSessionClientName() override {
    DWORD session = 0;
    // Sessions 0 and 1 count as local, so only higher session ids are asked.
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session) || session <= 1) return String();
    // The terminal services are loaded at run time: a system without them still runs the library.
    HMODULE lib = LoadLibraryW(L"wtsapi32.dll");
    if (!lib) return String();
    using QueryFn = BOOL(WINAPI*)(HANDLE, DWORD, int, LPWSTR*, DWORD*);
    using FreeFn = void(WINAPI*)(PVOID);
    // Both entry points are looked up by name; if either is missing, the name stays empty.
    auto query = reinterpret_cast<QueryFn>(reinterpret_cast<void*>(GetProcAddress(lib, "WTSQuerySessionInformationW")));
    auto release = reinterpret_cast<FreeFn>(reinterpret_cast<void*>(GetProcAddress(lib, "WTSFreeMemory")));
    String name;
    if (query && release) {
      constexpr DWORD kCurrentSession = static_cast<DWORD>(-1);
      constexpr int kClientName = 10;
      LPWSTR buf = nullptr;
      DWORD bytes = 0;
      // Asks about the current session for kClientName. The service allocates buf, which must be
      // freed with the library's own release call.
      if (query(nullptr, kCurrentSession, kClientName, &buf, &bytes) && buf) {
        // bytes includes the terminator. The scan stops at the first zero or at the reported size,
        // whichever comes first, so reading stays inside the buffer.
        size_t len = 0;
        while (len < bytes / sizeof(wchar_t) && buf[len]) ++len;
        name.assign(reinterpret_cast<const char16_t*>(buf), len);
      }
      // Freed whenever it is set, even if the query reported failure.
      if (buf) release(buf);
    }
    // Released only after the buffer, since release points into this library.
    FreeLibrary(lib);
    return name;
  }
  int ColorDepth() override {
    DEVMODEW mode{};
    // dmSize must be set before the call. A null device name asks for the display device the
    // calling thread runs on.
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return 0;
    return static_cast<int>(mode.dmBitsPerPel);
  }
};

}  // namespace

Env& SystemEnv() {
  // Never destroyed: the library's shutdown may still log after static destructors ran.
  static rtl::Immortal<Win32Env> env;
  return env.Get();
}

}  // namespace os
