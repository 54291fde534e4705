/*
 * Adds field definitions with a duplicate-name check and finds them by name without regard to
 * ASCII case, so 'ID' and 'id' collide.
 */
#include "platform/data/FieldDefs.h"

#include "platform/data/DatabaseError.h"

namespace data {

TFieldDef& TFieldDefs::Add(const String& name, TFieldType dataType, int size, bool required) {
  if (IndexOf(name) >= 0) DatabaseError(u"Duplicate field name '" + name + u"'");
  // The returned reference stays valid only until the next Add, which may move the items.
  FItems.push_back(TFieldDef{name, dataType, size, 0, required});
  return FItems.back();
}

int TFieldDefs::IndexOf(const String& name) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (rtl::SameText(FItems[i].Name, name)) return static_cast<int>(i);
  return -1;
}

const TFieldDef* TFieldDefs::Find(const String& name) const {
  int i = IndexOf(name);
  return i < 0 ? nullptr : &FItems[static_cast<size_t>(i)];
}

}  // namespace data
