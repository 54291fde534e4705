/*
 * Keeps an ordered list of text lines, each with an object slot, plus the settings that read and
 * write it as one text. Every change ends in Changed, which calls OnChange unless BeginUpdate has
 * raised the update count; EndUpdate fires it once when the count returns to zero. Text,
 * DelimitedText and CommaText join the lines, and SetText and ParseDelimited rebuild them; Names,
 * Values and IndexOfName read each line as a name, the separator and a value. FCapacity is a count
 * that only Grow raises, by its own steps.
 */
#include "platform/rtl/StringList.h"

namespace rtl {

// Copies the items and every setting; OnChange and the update count are not copied.
TStringList::TStringList(const TStringList& other)
    : FItems(other.FItems),
      FCaseSensitive(other.FCaseSensitive),
      FNameValueSeparator(other.FNameValueSeparator),
      FDelimiter(other.FDelimiter),
      FQuoteChar(other.FQuoteChar),
      FStrictDelimiter(other.FStrictDelimiter),
      FCapacity(other.FCapacity) {}

TStringList& TStringList::operator=(const TStringList& other) {
  if (&other == this) return *this;
  FCaseSensitive = other.FCaseSensitive;
  FNameValueSeparator = other.FNameValueSeparator;
  FDelimiter = other.FDelimiter;
  FQuoteChar = other.FQuoteChar;
  FStrictDelimiter = other.FStrictDelimiter;
  FCapacity = other.FCapacity;
  FItems = other.FItems;
  // Fires this list's own OnChange, not the source's.
  Changed();
  return *this;
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw ERangeError(u"List index out of bounds (" + IntToStr(index) + u")");
}

void TStringList::Grow(size_t count) {
  // Steps of 4 up to 8, of 16 up to 64, then a quarter: 0, 4, 8, 12, 28, 44, 60, 76, 95.
  while (static_cast<size_t>(FCapacity) < count)
    FCapacity += FCapacity > 64 ? FCapacity / 4 : (FCapacity > 8 ? 16 : 4);
}

const String& TStringList::Strings(int index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)].Text;
}

void TStringList::SetStrings(int index, const String& s) {
  CheckIndex(index);
  FItems[static_cast<size_t>(index)].Text = s;
  Changed();
}

ObjectSlot TStringList::Objects(int index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)].Object;
}

void TStringList::SetObjects(int index, ObjectSlot object) {
  CheckIndex(index);
  FItems[static_cast<size_t>(index)].Object = object;
  Changed();
}

int TStringList::AddObject(const String& s, ObjectSlot object) {
  Grow(FItems.size() + 1);
  FItems.push_back(Item{s, object});
  Changed();
  return Count() - 1;
}

void TStringList::InsertObject(int index, const String& s, ObjectSlot object) {
  // Count itself is allowed and appends at the end.
  if (index < 0 || index > Count()) throw ERangeError(u"List index out of bounds (" + IntToStr(index) + u")");
  Grow(FItems.size() + 1);
  FItems.insert(FItems.begin() + index, Item{s, object});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  FItems.erase(FItems.begin() + index);
  Changed();
}

void TStringList::Clear() {
  // Capacity resets even on an empty list, but OnChange fires only when items were removed.
  FCapacity = 0;
  if (FItems.empty()) return;
  FItems.clear();
  Changed();
}

void TStringList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  // The item is copied before the erase; inserting into the shortened list leaves it at newIndex:
  // [a,b,c] with Move(0,2) gives [b,c,a].
  Item item = FItems[static_cast<size_t>(curIndex)];
  FItems.erase(FItems.begin() + curIndex);
  FItems.insert(FItems.begin() + newIndex, item);
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(FItems[static_cast<size_t>(index1)], FItems[static_cast<size_t>(index2)]);
  Changed();
}

void TStringList::Assign(const TStringList& source) {
  if (&source == this) return;
  // Only the items are taken; this list keeps its own separator, delimiter, quote and case
  // settings.
  FItems = source.FItems;
  Grow(FItems.size());
  Changed();
}

void TStringList::AddStrings(const TStringList& source) {
  // Copied first so that adding a list to itself reads a stable range while FItems grows.
  std::vector<Item> copy = source.FItems;
  Grow(FItems.size() + copy.size());
  FItems.insert(FItems.end(), copy.begin(), copy.end());
  Changed();
}

bool TStringList::Equals(const TStringList& other) const {
  // Texts only, compared case-sensitively; objects are ignored.
  if (other.Count() != Count()) return false;
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].Text != other.FItems[i].Text) return false;
  return true;
}

int TStringList::IndexOf(std::u16string_view s) const {
  for (int i = 0; i < Count(); ++i) {
    const String& t = FItems[static_cast<size_t>(i)].Text;
    if (FCaseSensitive ? t == s : SameText(t, s)) return i;
  }
  return -1;
}

int TStringList::IndexOfObject(ObjectSlot object) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)].Object == object) return i;
  return -1;
}

String TStringList::Names(int index) const {
  const String& s = Strings(index);
  // With no separator the whole line is the name, and ValueFromIndex gives an empty value.
  return s.substr(0, s.find(FNameValueSeparator));
}

String TStringList::ValueFromIndex(int index) const {
  const String& s = Strings(index);
  size_t p = s.find(FNameValueSeparator);
  return p == String::npos ? String() : s.substr(p + 1);
}

int TStringList::IndexOfName(std::u16string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const String& s = FItems[static_cast<size_t>(i)].Text;
    size_t p = s.find(FNameValueSeparator);
    // Lines without a separator never match a name.
    if (p == String::npos) continue;
    std::u16string_view n(s.data(), p);
    if (FCaseSensitive ? n == name : SameText(n, name)) return i;
  }
  return -1;
}

String TStringList::Values(std::u16string_view name) const {
  int i = IndexOfName(name);
  return i < 0 ? String() : ValueFromIndex(i);
}

void TStringList::SetValues(std::u16string_view name, const String& value) {
  int i = IndexOfName(name);
  // An empty value deletes the name's line instead of storing the name and a bare separator.
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  String line = String(name) + FNameValueSeparator + value;
  if (i >= 0)
    SetStrings(i, line);
  else
    Add(line);
}

String TStringList::Text() const {
  String out;
  // Every line, the last included, ends with CR LF, so an empty list gives empty text.
  for (const Item& item : FItems) out += item.Text + u"\r\n";
  return out;
}

void TStringList::SetText(std::u16string_view text) {
  // The update bracket holds back OnChange so the whole load fires it once, from EndUpdate.
  BeginUpdate();
  FItems.clear();
  FCapacity = 0;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] != u'\r' && text[j] != u'\n') ++j;
    Grow(FItems.size() + 1);
    FItems.push_back(Item{String(text.substr(i, j - i)), 0});
    // CR, LF or CR LF each end one line, and a final break adds no empty line: "a\r\nb\r\n" gives
    // two items.
    if (j < text.size() && text[j] == u'\r') ++j;
    if (j < text.size() && text[j] == u'\n') ++j;
    i = j;
  }
  Changed();
  EndUpdate();
}

String TStringList::QuotedItem(const String& s, Char delimiter, Char quote, bool strict) const {
  bool needs = false;
  for (Char c : s)
    if (c == delimiter || c == quote || (!strict && c <= u' ')) needs = true;
  if (!needs) return s;
  String out(1, quote);
  for (Char c : s) {
    out += c;
    // Quote characters are doubled: say "hi" becomes "say ""hi""" in quotes.
    if (c == quote) out += c;
  }
  out += quote;
  return out;
}

String TStringList::JoinDelimited(Char delimiter, Char quote, bool strict) const {
  // A single empty item is written as two quotes, since empty text would read back as no items.
  if (Count() == 1 && FItems[0].Text.empty()) return String(2, quote);
  String out;
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (i) out += delimiter;
    out += QuotedItem(FItems[i].Text, delimiter, quote, strict);
  }
  return out;
}

String TStringList::DelimitedText() const {
  return JoinDelimited(FDelimiter, FQuoteChar, FStrictDelimiter);
}

void TStringList::ParseDelimited(const String& text, Char delimiter, Char quote, bool strict) {
  BeginUpdate();
  FItems.clear();
  FCapacity = 0;
  size_t p = 0;
  const size_t n = text.size();
  auto skipBlanks = [&] {
    if (!strict)
      while (p < n && text[p] >= 1 && text[p] <= u' ') ++p;
  };
  skipBlanks();
  while (p < n) {
    String item;
    if (text[p] == quote) {
      ++p;
      while (p < n) {
        // Inside quotes a doubled quote stands for one; an unclosed quote takes the rest of the
        // text.
        if (text[p] == quote) {
          if (p + 1 < n && text[p + 1] == quote) {
            item += quote;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      size_t start = p;
      while (p < n && text[p] != delimiter && (strict || text[p] > u' ')) ++p;
      item = text.substr(start, p - start);
    }
    Grow(FItems.size() + 1);
    FItems.push_back(Item{item, 0});
    skipBlanks();
    if (p < n && text[p] == delimiter) {
      // A delimiter as the very last character adds an empty final item: "a," gives "a" and "".
      if (p + 1 == n) Grow(FItems.size() + 1), FItems.push_back(Item{String(), 0});
      ++p;
      skipBlanks();
    }
  }
  Changed();
  EndUpdate();
}

void TStringList::SetDelimitedText(const String& text) {
  ParseDelimited(text, FDelimiter, FQuoteChar, FStrictDelimiter);
}

String TStringList::CommaText() const {
  return JoinDelimited(u',', u'"', false);
}

void TStringList::SetCommaText(const String& text) {
  ParseDelimited(text, u',', u'"', false);
}

void TStringList::BeginUpdate() {
  ++FUpdateCount;
}

void TStringList::EndUpdate() {
  // An unmatched EndUpdate is ignored; the call that brings the count to zero fires one OnChange.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) Changed();
}

void TStringList::Changed() {
  if (FUpdateCount == 0 && OnChange) OnChange(*this);
}

}  // namespace rtl
