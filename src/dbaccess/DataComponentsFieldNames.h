// A list of field names written as one ";"-separated text, parsed into items.
#pragma once

#include "platform/rtl/Collection.h"
#include "platform/rtl/Text.h"

class TFieldNames;

class TFieldName : public rtl::TCollectionItem {
 public:
  explicit TFieldName(TFieldNames& ACollection);
  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& value) { FFieldName = value; }

 private:
  String FFieldName;
};

class TFieldNames : public rtl::TCollection {
 public:
  TFieldNames() = default;
  explicit TFieldNames(const String& FieldNames) { SetNames(FieldNames); }

  // The items' names in order, joined by ";".
  String Names() const;
  void SetNames(const String& FieldNames) { Parse(FieldNames); }
  // Clears the list, then adds every item up to the next ";" or the end, trimmed of blanks and
  // control characters; empty items count, a final ";" adds none.
  void Parse(const String& FieldNames);

  TFieldName& Add(const String& AFieldName);
  int IndexOf(const String& FieldName) const;  // ASCII case ignored; -1 when absent
  TFieldName& Items(int index) const { return static_cast<TFieldName&>(rtl::TCollection::Items(index)); }
  void SetItems(int index, const TFieldName& value) { Items(index).SetFieldName(value.FieldName()); }
};
