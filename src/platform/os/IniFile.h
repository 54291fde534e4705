// The run-time's ini file reader: sections in brackets, name=value lines. The file is read each
// time it is asked, so a change on disk is seen at the next call. Section and key names are
// compared without regard to ASCII case, names and values are trimmed, and a value enclosed in
// a pair of double or single quotes loses them, as the operating system's profile functions do.
// A file that cannot be read reads as empty.
#pragma once

#include "platform/rtl/StringList.h"
#include "platform/rtl/Text.h"

namespace os {

class TIniFile {
 public:
  explicit TIniFile(String AFileName) : FFileName(std::move(AFileName)) {}
  virtual ~TIniFile() = default;
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const String& FileName() const { return FFileName; }

  // The value of the first line of that name in the first section of that name; Default when
  // there is none (a line with an empty value gives the empty value).
  String ReadString(const String& Section, const String& Ident, const String& Default) const;
  bool SectionExists(const String& Section) const;
  bool ValueExists(const String& Section, const String& Ident) const;
  // The names of the sections, in file order.
  void ReadSections(rtl::TStringList& Strings) const;

 private:
  String FFileName;
};

}  // namespace os
