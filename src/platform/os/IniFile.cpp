/*
 * Reads ini files by walking every line of a freshly read and decoded file, calling back for
 * section headers and for name=value lines. Each public query is one walk with its own callbacks,
 * which end it as soon as they have their answer.
 */
#include "platform/os/IniFile.h"

#include <functional>
#include <string>

#include "platform/os/FileRead.h"

namespace os {
namespace {

// Strips one matching pair only: 'x' gives x, while a lone quote or a mixed pair such as "x' stays
// as it is.
String Unquoted(String value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// Walks the file's lines: OnSection for every "[name]", OnValue (section, name, value) for every
// name=value line inside a section. A callback answering True ends the walk.
void Walk(const String& fileName, const std::function<bool(const String&)>& onSection,
          const std::function<bool(const String&, const String&, const String&)>& onValue) {
  std::string bytes;
  // A file that cannot be read produces no callbacks, so every query sees an empty file.
  if (!ReadFileBytes(fileName, bytes)) return;
  rtl::TStringList lines;
  lines.SetText(DecodeFileText(bytes));
  String section;
  // Lines before the first header are ignored even when they hold an equals sign.
  bool inSection = false;
  for (int i = 0; i < lines.Count(); ++i) {
    String line = rtl::Trim(lines[i]);
    if (line.empty()) continue;
    if (line.front() == u'[') {
      size_t close = line.find(u']');
      // The name runs to the first "]", or to the line's end when there is none, and is trimmed:
      // "[ Main ] x" gives Main.
      section = rtl::Trim(line.substr(1, close == String::npos ? String::npos : close - 1));
      inSection = true;
      if (onSection && onSection(section)) return;
      continue;
    }
    size_t eq = line.find(u'=');
    // Lines without "=" are skipped; the line is already trimmed, so trimming the name's right
    // side suffices: " Key = 'a b' " gives Key and a b.
    if (!inSection || eq == String::npos) continue;
    if (onValue &&
        onValue(section, rtl::TrimRight(line.substr(0, eq)), Unquoted(rtl::Trim(line.substr(eq + 1)))))
      return;
  }
}

// The first section of that name: values of a later section of the same name are not read.
bool FindValue(const String& fileName, const String& sectionName, const String& ident, String& value) {
  bool found = false;
  int sectionsSeen = 0;
  // The counter grows only for sections of the wanted name, so the walk ends when the second such
  // section begins.
  Walk(
      fileName,
      [&](const String& section) { return rtl::SameText(section, sectionName) && ++sectionsSeen > 1; },
      [&](const String& section, const String& name, const String& v) {
        // Lines of other sections answer false and the walk goes on; the first matching name ends
        // it.
        if (!rtl::SameText(section, sectionName) || !rtl::SameText(name, ident)) return false;
        value = v;
        found = true;
        return true;
      });
  return found;
}

}  // namespace

String TIniFile::ReadString(const String& Section, const String& Ident, const String& Default) const {
  String value;
  return FindValue(FFileName, Section, Ident, value) ? value : Default;
}

bool TIniFile::SectionExists(const String& Section) const {
  bool found = false;
  // The assignment both records and returns the match, ending the walk at the first section of
  // that name.
  Walk(
      FFileName, [&](const String& section) { return found = rtl::SameText(section, Section); }, nullptr);
  return found;
}

bool TIniFile::ValueExists(const String& Section, const String& Ident) const {
  String value;
  return FindValue(FFileName, Section, Ident, value);
}

void TIniFile::ReadSections(rtl::TStringList& Strings) const {
  // Cleared first; every header is added, so a name that appears twice in the file is listed
  // twice.
  Strings.Clear();
  Walk(
      FFileName,
      [&](const String& section) {
        Strings.Add(section);
        return false;
      },
      nullptr);
}

}  // namespace os
