// Field definitions: the columns a dataset holds (name, type, size, precision, required),
// found by name without regard to ASCII case.
#pragma once

#include <vector>

#include "platform/data/FieldType.h"

namespace data {

struct TFieldDef {
  String Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  int Precision = 0;
  bool Required = false;
};

class TFieldDefs {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  const TFieldDef& operator[](int index) const { return FItems.at(static_cast<size_t>(index)); }
  TFieldDef& operator[](int index) { return FItems.at(static_cast<size_t>(index)); }
  // Appends a definition; raises EDatabaseError "Duplicate field name 'X'" for a name already there.
  TFieldDef& Add(const String& name, TFieldType dataType, int size = 0, bool required = false);
  int IndexOf(const String& name) const;  // -1 when absent
  const TFieldDef* Find(const String& name) const;
  void Clear() { FItems.clear(); }
  void Assign(const TFieldDefs& source) { FItems = source.FItems; }

 private:
  std::vector<TFieldDef> FItems;
};

}  // namespace data
