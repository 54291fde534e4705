/*
 * Keeps a text file's state inside a byte area of TextFileAreaSize bytes that the caller owns: a
 * marker, the handle, a check value, a fill count and a write buffer. Every operation validates
 * the area with OpenHandle first, so a closed area, or one whose header does not match its address
 * and handle, reads as not open. Writes collect in the buffer and reach the file through the
 * current Env when it fills, on Flush or on Close; Open and Close reset the header.
 */
#include "platform/os/TextFile.h"

#include <cstdint>
#include <cstring>

#include "platform/os/Env.h"
#include "platform/rtl/Exception.h"

namespace os {
namespace {

// Layout of the area (no alignment is assumed; every field is copied with memcpy).
constexpr size_t kMarkerOffset = 0;    // 8 bytes
constexpr size_t kHandleOffset = 8;    // 8 bytes
constexpr size_t kCheckOffset = 16;    // 8 bytes: ties marker, handle and area address together
constexpr size_t kUsedOffset = 24;     // 4 bytes: bytes waiting in the buffer
constexpr size_t kBufferOffset = 28;
// The buffer takes the rest of the area after the 28 header bytes.
constexpr size_t kBufferSize = TextFileAreaSize - kBufferOffset;
constexpr uint64_t kMarker = 0x3154584554525651ull;  // "QVRTEXT1"

// Mixes the marker, the area's address and the handle into one value, so the check matches only
// for this handle at this address; a copied area fails it.
uint64_t Check(const void* area, FileHandle h) {
  uint64_t x = kMarker ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(area)) ^
               (static_cast<uint64_t>(h) * 0x9E3779B97F4A7C15ull);
  x ^= x >> 29;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 32;
  return x;
}

// Field access through memcpy is valid at any offset, whatever the area's alignment.
template <typename T>
T Get(const void* area, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const unsigned char*>(area) + offset, sizeof v);
  return v;
}

template <typename T>
void Put(void* area, size_t offset, T v) {
  std::memcpy(static_cast<unsigned char*>(area) + offset, &v, sizeof v);
}

// Marker, handle, check and a fill count within the buffer must all hold; any mismatch reads as
// closed, never as an error.
FileHandle OpenHandle(const void* area) {
  if (Get<uint64_t>(area, kMarkerOffset) != kMarker) return InvalidFileHandle;
  FileHandle h = Get<FileHandle>(area, kHandleOffset);
  if (h == InvalidFileHandle || Get<uint64_t>(area, kCheckOffset) != Check(area, h)) return InvalidFileHandle;
  if (Get<uint32_t>(area, kUsedOffset) > kBufferSize) return InvalidFileHandle;
  return h;
}

// Raises FileNotOpen for any area that fails OpenHandle.
FileHandle RequireOpen(const void* area) {
  FileHandle h = OpenHandle(area);
  if (h == InvalidFileHandle) throw rtl::EInOutError(rtl::ioerr::FileNotOpen);
  return h;
}

// Zeroes the header only; the buffer's bytes remain but count as empty.
void MarkClosed(void* area) {
  Put<uint64_t>(area, kMarkerOffset, 0);
  Put<FileHandle>(area, kHandleOffset, InvalidFileHandle);
  Put<uint64_t>(area, kCheckOffset, 0);
  Put<uint32_t>(area, kUsedOffset, 0);
}

void Open(void* area, const String& path, OpenMode mode) {
  // A file still open in this area is closed first, as the run-time does on a second open.
  if (OpenHandle(area) != InvalidFileHandle) {
    try {
      TextFileClose(area);
    } catch (const rtl::EInOutError&) {
    }
  }
  // Marked closed before anything can throw, so a failed open leaves the area closed.
  MarkClosed(area);
  // Names longer than MaxFileNameLength fail with error 206 before the file system is asked.
  if (path.size() > MaxFileNameLength) throw rtl::EInOutError(206);
  int error = 0;
  FileHandle h = CurrentEnv().OpenFile(path, mode, error);
  // Env's error code is raised when it gives one, else PathNotFound.
  if (h == InvalidFileHandle) throw rtl::EInOutError(error ? error : rtl::ioerr::PathNotFound);
  Put<uint64_t>(area, kMarkerOffset, kMarker);
  Put<FileHandle>(area, kHandleOffset, h);
  Put<uint64_t>(area, kCheckOffset, Check(area, h));
  Put<uint32_t>(area, kUsedOffset, 0);
}

}  // namespace

// Rewrite and Append differ only in the open mode passed to Env.
void TextFileRewrite(void* area, const String& path) { Open(area, path, OpenMode::CreateTruncate); }

void TextFileAppend(void* area, const String& path) { Open(area, path, OpenMode::Append); }

// Checks without throwing.
bool TextFileIsOpen(const void* area) { return OpenHandle(area) != InvalidFileHandle; }

void TextFileFlush(void* area) {
  FileHandle h = RequireOpen(area);
  uint32_t used = Get<uint32_t>(area, kUsedOffset);
  if (used == 0) return;
  // The buffer is emptied whatever happens, so a failed write is not repeated by the next one.
  Put<uint32_t>(area, kUsedOffset, 0);
  int error = 0;
  // Env's error code is raised when it gives one, else DiskWriteError.
  if (!CurrentEnv().WriteFile(h, static_cast<unsigned char*>(area) + kBufferOffset, used, error))
    throw rtl::EInOutError(error ? error : rtl::ioerr::DiskWriteError);
}

void TextFileWrite(void* area, std::string_view bytes) {
  RequireOpen(area);
  while (!bytes.empty()) {
    uint32_t used = Get<uint32_t>(area, kUsedOffset);
    // Each pass copies what fits in the free space: with 10 bytes free and 25 to write, 10 are
    // copied and flushed, then 15 wait in the buffer.
    size_t n = std::min(bytes.size(), kBufferSize - used);
    std::memcpy(static_cast<unsigned char*>(area) + kBufferOffset + used, bytes.data(), n);
    Put<uint32_t>(area, kUsedOffset, static_cast<uint32_t>(used + n));
    bytes.remove_prefix(n);
    // A partly filled buffer is not flushed, so data waits for Flush or Close; if this flush
    // throws, the bytes not yet copied are not written.
    if (used + n == kBufferSize) TextFileFlush(area);
  }
}

// Text goes out in the ANSI code page.
void TextFileWriteText(void* area, const String& text) { TextFileWrite(area, rtl::ToAnsi(text)); }

void TextFileClose(void* area) {
  FileHandle h = RequireOpen(area);
  // A flush error is held back so the area is marked closed and the handle closed before anything
  // is raised.
  int flushError = 0;
  try {
    TextFileFlush(area);
  } catch (const rtl::EInOutError& e) {
    flushError = e.ErrorCode();
  }
  MarkClosed(area);
  int error = 0;
  bool closed = CurrentEnv().CloseFile(h, error);
  // The flush error wins over a close error when both occur.
  if (flushError) throw rtl::EInOutError(flushError);
  if (!closed) throw rtl::EInOutError(error ? error : rtl::ioerr::DiskWriteError);
}

}  // namespace os
