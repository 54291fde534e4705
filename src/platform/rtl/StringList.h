// TStringList: the run-time's list of strings, each with an object slot, name=value access, the
// line, comma and delimited texts, a begin/end-update depth and a change hook.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Text.h"

namespace rtl {

class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

// The object slot of an item: an integer or a pointer the caller casts (never owned by the list).
using ObjectSlot = intptr_t;

class TStringList {
 public:
  TStringList() = default;
  virtual ~TStringList() = default;
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // The capacity of the line list, grown as the run-time grows it (4, 8, 12, 28, 44, 60, 76, 95,
  // ...); emptying the list gives it back.
  int Capacity() const { return FCapacity; }
  // Index errors raise EStringListError "List index out of bounds (n)".
  const String& Strings(int index) const;
  const String& operator[](int index) const { return Strings(index); }
  void SetStrings(int index, const String& s);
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

  // Searches compare without regard to case (AnsiSameText) unless CaseSensitive is set.
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool value) { FCaseSensitive = value; }
  int IndexOf(const String& s) const;
  int IndexOfObject(ObjectSlot object) const;

  // Name=value lines. Values(name) is "" for a missing name; SetValues with "" removes the line,
  // with another value replaces the line's value or appends "name=value".
  Char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(Char c) { FNameValueSeparator = c; }
  String Names(int index) const;
  String ValueFromIndex(int index) const;
  int IndexOfName(const String& name) const;
  String Values(const String& name) const;
  void SetValues(const String& name, const String& value);

  // Text: every line followed by CR LF. SetText splits at CR LF, CR or LF.
  String Text() const;
  void SetText(const String& text);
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

  // Same number of lines and each line equal, case-sensitive, in the same order.
  bool Equals(const TStringList& other) const;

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
  void Grow();
  void Append(Item item);
  void RemoveAll();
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
