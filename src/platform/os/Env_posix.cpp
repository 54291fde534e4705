/*
 * Implements Env on posix calls. Paths go through NativePath, failures become the run-time's
 * Windows-style I/O error numbers via IoError, and SystemEnv hands out one PosixEnv that is never
 * destroyed.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/os/Env.h"
#include "platform/os/Path.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Immortal.h"

namespace os {
namespace {

// errno as the run-time's I/O error numbers (the Windows error codes).
int IoError(int e) {
  // Any errno not listed below, EIO included, is reported as a disk write error.
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return rtl::ioerr::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EBUSY:
      return rtl::ioerr::AccessDenied;
    case ENAMETOOLONG:
      return 206;
    case ENOSPC:
      return 112;
    default:
      return rtl::ioerr::DiskWriteError;
  }
}

class PosixEnv final : public Env {
 public:
  bool FileExists(const String& path) override {
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts as a folder here, not as a file.
    return ::stat(NativePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  }
  bool DirectoryExists(const String& path) override {
    struct stat st;
    return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  // Mode 0777 is reduced by the process umask; only the last level is created.
  bool CreateDirectory(const String& path) override { return ::mkdir(NativePath(path).c_str(), 0777) == 0; }
  bool DeleteFile(const String& path) override { return ::unlink(NativePath(path).c_str()) == 0; }
  String GetCurrentDir() override {
    std::string buf(4096, '\0');
    if (!::getcwd(buf.data(), buf.size())) return String();
    // Cuts the buffer at the zero that getcwd wrote. When the path does not fit in 4096 bytes,
    // getcwd fails and the result is empty.
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return FromNativePath(buf);
  }
  FileHandle OpenFile(const String& path, OpenMode mode, int& error) override {
    // O_CLOEXEC keeps the descriptor out of child processes, and without O_CREAT, Append never
    // creates the file.
    int flags = O_WRONLY | O_CLOEXEC | (mode == OpenMode::CreateTruncate ? O_CREAT | O_TRUNC : O_APPEND);
    int fd = ::open(NativePath(path).c_str(), flags, 0666);
    if (fd < 0) {
      // In Append mode the file must already exist, so ENOENT means a missing file; on create it
      // means a missing folder.
      error = mode == OpenMode::Append && errno == ENOENT ? rtl::ioerr::FileNotFound : IoError(errno);
      return InvalidFileHandle;
    }
    return fd;
  }
  bool WriteFile(FileHandle h, const void* data, size_t size, int& error) override {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
      ssize_t n = ::write(static_cast<int>(h), p, size);
      // A write interrupted by a signal is retried, and a partial write continues from where it
      // stopped.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A write of 0 bytes is reported as a disk write error so the loop cannot spin.
        error = n < 0 ? IoError(errno) : rtl::ioerr::DiskWriteError;
        return false;
      }
      p += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }
  bool CloseFile(FileHandle h, int& error) override {
    if (::close(static_cast<int>(h)) != 0) {
      error = IoError(errno);
      return false;
    }
    return true;
  }
  rtl::TDateTime Now() override { return rtl::SystemNow(); }
  void MessageBox(const String& text, const String& caption) override {
    std::fprintf(stderr, "[%s] %s\n", rtl::ToUtf8(caption).c_str(), rtl::ToUtf8(text).c_str());
  }
  String ComputerName() override {
    char buf[256] = {};
    // Passing size - 1 into a zeroed buffer leaves a terminating zero even when the name is cut.
    if (::gethostname(buf, sizeof buf - 1) != 0) return String();
    std::string name(buf);
    // "host.lan" becomes "host"; a name without a dot stays whole.
    return rtl::FromUtf8(name.substr(0, name.find('.')));
  }
  String RemoteSessionClientName() override { return String(); }
  int ColorDepth() override { return 0; }
};

}  // namespace

Env& SystemEnv() {
  // Never destroyed: the library's shutdown may still log after static destructors ran.
  static rtl::Immortal<PosixEnv> env;
  return env.Get();
}

}  // namespace os
