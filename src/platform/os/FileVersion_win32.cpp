/*
 * Reads a file's version resource through the system's version API: GetFileVersionInfo copies the
 * whole block into a vector, and each query looks a path up in that vector through Query.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// Our own functions share names with these macros.
#undef GetFileVersionInfo

#include "platform/os/FileVersion.h"

namespace os {
namespace {

const wchar_t* W(const String& s) {
  return reinterpret_cast<const wchar_t*>(s.c_str());
}

// An empty block fails at once, so a vector GetFileVersionInfo never filled is never handed to the
// system; data points into the block and lives only as long as the vector.
bool Query(const std::vector<uint8_t>& block, const String& path, void*& data, UINT& size) {
  if (block.empty()) return false;
  return VerQueryValueW(block.data(), W(path), &data, &size) != 0 && data != nullptr;
}

}  // namespace

bool GetFileVersionInfo(const String& path, std::vector<uint8_t>& block) {
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeW(W(path), &handle);
  // Size 0 means the file has no version resource or cannot be read.
  if (size == 0) return false;
  block.assign(size, 0);
  // On failure the block is cleared, so any later query on it fails at once.
  if (!GetFileVersionInfoW(W(path), 0, size, block.data())) {
    block.clear();
    return false;
  }
  return true;
}

bool VerQueryFileVersion(const std::vector<uint8_t>& block, uint32_t& ms, uint32_t& ls) {
  void* data = nullptr;
  UINT size = 0;
  // The root path "\" yields the fixed block; a result smaller than that structure is treated as
  // absent.
  if (!Query(block, u"\\", data, size) || size < sizeof(VS_FIXEDFILEINFO)) return false;
  auto* info = static_cast<const VS_FIXEDFILEINFO*>(data);
  ms = info->dwFileVersionMS;
  ls = info->dwFileVersionLS;
  return true;
}

bool VerQueryTranslation(const std::vector<uint8_t>& block, uint16_t& language, uint16_t& codePage) {
  void* data = nullptr;
  UINT size = 0;
  // The value is an array of language and code-page word pairs; only the first 4 bytes, the first
  // pair, are read.
  if (!Query(block, u"\\VarFileInfo\\Translation", data, size) || size < 4) return false;
  auto* words = static_cast<const WORD*>(data);
  language = words[0];
  codePage = words[1];
  return true;
}

bool VerQueryString(const std::vector<uint8_t>& block, const String& path, String& value) {
  void* data = nullptr;
  UINT size = 0;
  if (!Query(block, path, data, size)) return false;
  // size counts characters, the terminating zero included where there is one.
  auto* text = static_cast<const char16_t*>(data);
  // Stops at the first zero or at size, whichever comes first, so a value with no terminating zero
  // is still bounded.
  size_t len = 0;
  while (len < size && text[len]) ++len;
  value.assign(text, len);
  return true;
}

}  // namespace os
