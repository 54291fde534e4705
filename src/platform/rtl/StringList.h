// The run-time's string list: lines in order, read as name=value pairs where needed, and as one
// text with CR LF after every line.
#pragma once

#include <string_view>
#include <vector>

#include "platform/rtl/Text.h"

namespace rtl {

class TStringList {
 public:
  int Count() const { return static_cast<int>(FLines.size()); }
  // The capacity of the line list, grown as the run-time grows it (4, 8, 12, 28, 44, 60, 76, 95, ...).
  int Capacity() const { return FCapacity; }
  const String& operator[](int index) const;  // raises ERangeError outside 0..Count-1
  void Put(int index, String line);

  int Add(String line);
  void Delete(int index);
  void Clear();

  // Look-ups ignore ASCII case, as the run-time's unsorted list does; -1 when absent.
  int IndexOf(std::u16string_view line) const;
  int IndexOfName(std::u16string_view name) const;

  // The text before the first "=" (the whole line when there is none) and the text after it.
  String Names(int index) const;
  String ValueFromIndex(int index) const;
  String Values(std::u16string_view name) const;  // empty when the name is absent
  // Sets the value of the first line with that name, appending a line when there is none; an
  // empty value removes the line.
  void SetValues(std::u16string_view name, const String& value);

  String Text() const;
  // Splits at CR LF, CR or LF; a break at the very end ends the last line, it adds no empty one.
  void SetText(std::u16string_view text);

  // Same number of lines and each line equal, case-sensitive, in the same order.
  bool Equals(const TStringList& other) const { return FLines == other.FLines; }

 private:
  void Grow();
  std::vector<String> FLines;
  int FCapacity = 0;
};

}  // namespace rtl
