/*
 * Parses a ';'-separated text into name items, joins them back with ';' and finds a name's
 * position; each parse clears the list first, so it holds only the last text given.
 */
#include "dbaccess/DataComponentsFieldNames.h"

TFieldName::TFieldName(TFieldNames& ACollection) : rtl::TCollectionItem(ACollection) {}

String TFieldNames::Names() const {
  String names;
  for (int i = 0; i < Count(); ++i) {
    if (i > 0) names += u';';
    names += Items(i).FieldName();
  }
  return names;
}

void TFieldNames::Parse(const String& FieldNames) {
  Clear();
  size_t start = 0;
  while (start < FieldNames.size()) {
    size_t end = FieldNames.find(u';', start);
    if (end == String::npos) end = FieldNames.size();
    Add(rtl::Trim(std::u16string_view(FieldNames).substr(start, end - start)));
    start = end + 1;
  }
}

TFieldName& TFieldNames::Add(const String& AFieldName) {
  TFieldName& item = rtl::TCollectionItem::Create<TFieldName>(*this);
  item.SetFieldName(AFieldName);
  return item;
}

int TFieldNames::IndexOf(const String& FieldName) const {
  for (int i = 0; i < Count(); ++i)
    if (rtl::SameText(Items(i).FieldName(), FieldName)) return i;
  return -1;
}
