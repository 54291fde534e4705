#include "platform/rtl/StringList.h"

#include "platform/rtl/Exception.h"

namespace rtl {
namespace {

constexpr Char kNameValueSeparator = u'=';

void CheckIndex(int index, int count) {
  if (index < 0 || index >= count) throw ERangeError(u"List index out of bounds (" + IntToStr(index) + u")");
}

}  // namespace

const String& TStringList::operator[](int index) const {
  CheckIndex(index, Count());
  return FLines[static_cast<size_t>(index)];
}

void TStringList::Put(int index, String line) {
  CheckIndex(index, Count());
  FLines[static_cast<size_t>(index)] = std::move(line);
}

void TStringList::Grow() {
  int delta = FCapacity > 64 ? FCapacity / 4 : (FCapacity > 8 ? 16 : 4);
  FCapacity += delta;
}

int TStringList::Add(String line) {
  if (Count() == FCapacity) Grow();
  FLines.push_back(std::move(line));
  return Count() - 1;
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  FLines.erase(FLines.begin() + index);
}

void TStringList::Clear() {
  FLines.clear();
  FCapacity = 0;
}

int TStringList::IndexOf(std::u16string_view line) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(FLines[static_cast<size_t>(i)], line)) return i;
  return -1;
}

int TStringList::IndexOfName(std::u16string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const String& s = FLines[static_cast<size_t>(i)];
    size_t p = s.find(kNameValueSeparator);
    if (p != String::npos && SameText(std::u16string_view(s).substr(0, p), name)) return i;
  }
  return -1;
}

String TStringList::Names(int index) const {
  const String& s = (*this)[index];
  return s.substr(0, s.find(kNameValueSeparator));
}

String TStringList::ValueFromIndex(int index) const {
  const String& s = (*this)[index];
  size_t p = s.find(kNameValueSeparator);
  return p == String::npos ? String() : s.substr(p + 1);
}

String TStringList::Values(std::u16string_view name) const {
  int i = IndexOfName(name);
  return i < 0 ? String() : ValueFromIndex(i);
}

void TStringList::SetValues(std::u16string_view name, const String& value) {
  int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  String line = String(name) + kNameValueSeparator + value;
  if (i < 0)
    Add(std::move(line));
  else
    Put(i, std::move(line));
}

String TStringList::Text() const {
  String r;
  for (const String& s : FLines) r += s + u"\r\n";
  return r;
}

void TStringList::SetText(std::u16string_view text) {
  Clear();
  size_t i = 0;
  while (i < text.size()) {
    size_t e = i;
    while (e < text.size() && text[e] != u'\r' && text[e] != u'\n') ++e;
    Add(String(text.substr(i, e - i)));
    if (e < text.size() && text[e] == u'\r') ++e;
    if (e < text.size() && text[e] == u'\n') ++e;
    i = e;
  }
}

}  // namespace rtl
