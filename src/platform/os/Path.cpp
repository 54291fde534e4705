/*
 * Splits and joins Windows-style paths as text, treating "\" and "/" alike as delimiters and ":"
 * as the end of a drive, and creates chains of folders through the current Env.
 */
#include "platform/os/Path.h"

#include "platform/os/Env.h"
#include "platform/rtl/Exception.h"

namespace os {
namespace {
bool IsDelimiter(rtl::Char c) { return c == u'\\' || c == u'/'; }

// Scans from the end and returns the index of the last delimiter, or npos; every caller here also
// counts ":".
size_t LastDelimiter(const String& path, bool withColon) {
  for (size_t i = path.size(); i > 0; --i) {
    rtl::Char c = path[i - 1];
    if (IsDelimiter(c) || (withColon && c == u':')) return i - 1;
  }
  return String::npos;
}
}  // namespace

String IncludeTrailingPathDelimiter(const String& path) {
  if (!path.empty() && IsDelimiter(path.back())) return path;
  // An empty path becomes the lone delimiter "\".
  return path + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& path) {
  if (!path.empty() && IsDelimiter(path.back())) return path.substr(0, path.size() - 1);
  return path;
}

String ExtractFileName(const String& path) {
  size_t p = LastDelimiter(path, true);
  return p == String::npos ? path : path.substr(p + 1);
}

String ExtractFilePath(const String& path) {
  size_t p = LastDelimiter(path, true);
  // "C:\a\b.txt" gives "C:\a\"; a bare name gives the empty string.
  return p == String::npos ? String() : path.substr(0, p + 1);
}

String ExtractFileDir(const String& path) {
  size_t p = LastDelimiter(path, true);
  if (p == String::npos) return String();
  // A root ("\" or "C:\") keeps its delimiter.
  if (p > 0 && IsDelimiter(path[p]) && !IsDelimiter(path[p - 1]) && path[p - 1] != u':') return path.substr(0, p);
  // "\b.txt" gives "\"; below, "C:\b.txt" gives "C:\" and "C:b" gives "C:".
  if (p == 0) return path.substr(0, 1);
  return path.substr(0, p + 1);
}

String ExtractFileExt(const String& path) {
  String name = ExtractFileName(path);
  size_t p = name.rfind(u'.');
  // Only the name is searched, so "a.b\c" gives the empty string, and ".cfg" gives the whole name.
  return p == String::npos ? String() : name.substr(p);
}

String ChangeFileExt(const String& path, const String& ext) {
  String name = ExtractFileName(path);
  size_t p = name.rfind(u'.');
  // base cuts the path at the name's last dot: "C:\d\a.txt" with ".log" gives "C:\d\a.log";
  // without a dot ext is appended.
  String base = p == String::npos ? path : path.substr(0, path.size() - name.size() + p);
  return base + ext;
}

bool ForceDirectories(const String& path) {
  if (path.empty()) throw rtl::EInOutError(rtl::ioerr::PathNotFound, u"Unable to create directory");
  String dir = ExcludeTrailingPathDelimiter(path);
  Env& env = CurrentEnv();
  // A bare root, where dir is empty, or a drive such as "C:" counts as existing and is never
  // created.
  if (dir.empty() || (dir.size() == 2 && dir[1] == u':') || env.DirectoryExists(dir)) return true;
  // "C:\a\b" first forces "C:\a\", whose parent "C:" ends the recursion, creates "C:\a", then
  // creates "C:\a\b".
  String parent = ExtractFilePath(dir);
  // These checks stop the recursion where the parent is the folder itself, as at a root.
  if (!parent.empty() && parent != dir && ExcludeTrailingPathDelimiter(parent) != dir) {
    String p = ExcludeTrailingPathDelimiter(parent);
    if (!p.empty() && !(p.size() == 2 && p[1] == u':') && !ForceDirectories(parent)) return false;
  }
  // A folder that exists after a failed create still counts as success.
  return env.CreateDirectory(dir) || env.DirectoryExists(dir);
}

}  // namespace os
