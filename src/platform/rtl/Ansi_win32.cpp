// The ANSI code page on Windows: the process's code page.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/rtl/Text.h"

namespace rtl {

std::string ToAnsi(std::u16string_view s) {
  if (s.empty()) return {};
  auto* w = reinterpret_cast<const wchar_t*>(s.data());
  // The first call, given no buffer, returns the byte count needed. Characters the code page lacks
  // become "?".
  int n = WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(s.size()), nullptr, 0, "?", nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  // The second call fills a string of exactly that size.
  WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(s.size()), out.data(), n, "?", nullptr);
  return out;
}

String FromAnsi(std::string_view s) {
  if (s.empty()) return {};
  // The same two passes as ToAnsi: size the result first, then convert into it.
  int n = MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  String out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), reinterpret_cast<wchar_t*>(out.data()), n);
  return out;
}

}  // namespace rtl
