/*
 * Reads a whole file on posix with C stdio, in 4096-byte chunks, after mapping the path to the
 * host's form.
 */
#include <cstdio>

#include "platform/os/FileRead.h"
#include "platform/os/Path.h"

namespace os {

bool ReadFileBytes(const String& path, std::string& bytes) {
  bytes.clear();
  FILE* f = std::fopen(NativePath(path).c_str(), "rb");
  if (!f) return false;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  // A read error after some chunks discards them, so bytes is empty whenever false is returned.
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace os
