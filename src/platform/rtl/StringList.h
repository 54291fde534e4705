// TStringList: the run-time's list of strings, each with an object slot, name=value access, the
// line, comma and delimited texts, a begin/end-update depth and a change hook. Index errors
// raise ERangeError "List index out of bounds (n)".
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Text.h"

namespace rtl {

// The object slot of an item: an integer or a pointer the caller casts (never owned by the list).
using ObjectSlot = intptr_t;

class TStringList {
 public:
  TStringList() = default;
  virtual ~TStringList() = default;
  // Copies take the lines, their objects and the text settings; not OnChange nor an update in
  // progress. Assigning counts as a change of the target.
  TStringList(const TStringList& other);
  TStringList& operator=(const TStringList& other);

  int Count() const { return static_cast<int>(FItems.size()); }
  // The capacity of the list, grown as the run-time grows it (4, 8, 12, 28, 44, 60, 76, 95, ...).
  int Capacity() const { return FCapacity; }
  const String& Strings(int index) const;
  const String& operator[](int index) const { return Strings(index); }
  void SetStrings(int index, const String& s);
  void Put(int index, const String& s) { SetStrings(index, s); }
  ObjectSlot Objects(int index) const;
  void SetObjects(int index, ObjectSlot object);

  int Add(const String& s) { return AddObject(s, 0); }
  int AddObject(const String& s, ObjectSlot object);
  void Insert(int index, const String& s) { InsertObject(index, s, 0); }
  void InsertObject(int index, const String& s, ObjectSlot object);
  void Delete(int index);
  void Clear();
  void Move(int curIndex, int newIndex);
  void Exchange(int index1, int index2);
  // Strings and objects of source replace this list's (one change notification).
  void Assign(const TStringList& source);
  void AddStrings(const TStringList& source);

  // Same number of lines and each line equal, case-sensitive, in the same order.
  bool Equals(const TStringList& other) const;

  // Searches ignore ASCII case, as the run-time's unsorted list does, unless CaseSensitive is set.
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool value) { FCaseSensitive = value; }
  int IndexOf(std::u16string_view s) const;
  int IndexOfObject(ObjectSlot object) const;

  // Name=value lines. Names is the text before the first separator (the whole line when there is
  // none), ValueFromIndex the text after it. Values(name) is "" for a missing name; SetValues
  // with "" removes the line, with another value rewrites the first line of that name as
  // name=value or appends one.
  Char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(Char c) { FNameValueSeparator = c; }
  String Names(int index) const;
  String ValueFromIndex(int index) const;
  int IndexOfName(std::u16string_view name) const;
  String Values(std::u16string_view name) const;
  void SetValues(std::u16string_view name, const String& value);

  // Text: every line followed by CR LF. SetText splits at CR LF, CR or LF; a break at the very
  // end ends the last line, it adds no empty one.
  String Text() const;
  void SetText(std::u16string_view text);
  // Delimited text: items joined by Delimiter; an item holding the delimiter, the quote
  // character or (unless StrictDelimiter) a blank or control character is quoted, inner quotes
  // doubled. Reading splits at the delimiter and (unless StrictDelimiter) at blanks outside quotes.
  Char Delimiter() const { return FDelimiter; }
  void SetDelimiter(Char c) { FDelimiter = c; }
  Char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(Char c) { FQuoteChar = c; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool value) { FStrictDelimiter = value; }
  String DelimitedText() const;
  void SetDelimitedText(const String& text);
  // The delimited text with "," and '"', never strict.
  String CommaText() const;
  void SetCommaText(const String& text);

  // BeginUpdate/EndUpdate nest; OnChange fires once at the outermost EndUpdate, never inside.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  std::function<void(TStringList&)> OnChange;

 protected:
  // Runs after every change of the content, also inside a BeginUpdate/EndUpdate bracket; this
  // base fires OnChange when no update is running. Descendants extend it.
  virtual void Changed();

 private:
  struct Item {
    String Text;
    ObjectSlot Object = 0;
  };
  void CheckIndex(int index) const;
  void Grow(size_t count);
  String QuotedItem(const String& s, Char delimiter, Char quote, bool strict) const;
  String JoinDelimited(Char delimiter, Char quote, bool strict) const;
  void ParseDelimited(const String& text, Char delimiter, Char quote, bool strict);

  std::vector<Item> FItems;
  bool FCaseSensitive = false;
  Char FNameValueSeparator = u'=';
  Char FDelimiter = u',';
  Char FQuoteChar = u'"';
  bool FStrictDelimiter = false;
  int FUpdateCount = 0;
  int FCapacity = 0;
};

using TStrings = TStringList;

}  // namespace rtl
