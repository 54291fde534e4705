/*
 * Implements the in-memory table model: copying and clearing attributes, the Add forms that either
 * create an attribute or update the one already carrying that name, name look-ups, key and value
 * listings, and a database definition's table look-up. Query-by-example values live in the
 * attributes themselves, so Clear and ClearValues are what reset a definition between queries.
 */
#include "dbaccess/DataClasses.h"

#include "platform/rtl/Exception.h"

bool SameAttributeName(const String& a, const String& b) {
  // The plain comparison runs first, so an exact match skips the case-folding call.
  return a == b || rtl::SameText(a, b);
}

void TAttribute::Assign(const TAttribute& AAttribute) {
  Original = AAttribute.Original;
  FieldName = AAttribute.FieldName;
  DataType = AAttribute.DataType;
  FieldSize = AAttribute.FieldSize;
  Required = AAttribute.Required;
  Visible = AAttribute.Visible;
  KeyField = AAttribute.KeyField;
  SortNumber = AAttribute.SortNumber;
  GroupNumber = AAttribute.GroupNumber;
  KeyNames = AAttribute.KeyNames;
  FKeyNames = AAttribute.FKeyNames;
  FTableName = AAttribute.FTableName;
  ResultField = AAttribute.ResultField;
  IsSpecial = AAttribute.IsSpecial;
  IsCurrency = AAttribute.IsCurrency;
  Precision = AAttribute.Precision;
  // Values are reset rather than copied, so a copied definition starts without query-by-example
  // conditions.
  FieldValue = rtl::Variant::Null();
  FieldNull = niwNone;
  FieldOperator = {oiwEquals};
  BasicTab = nullptr;
}

void TAttribute::Clear(bool AFullClear) {
  FieldValue = rtl::Variant::Null();
  FieldNull = niwNone;
  FieldOperator = {oiwEquals};
  // SortNumber is part of the description, so only a full clear drops the sort order.
  if (AFullClear) SortNumber = 0;
}

int TTableDef::Add(const String& AFieldName, data::TFieldType ADataType, int32_t ASize, bool ARequired,
                   bool AVisible, bool AKeyField, int32_t ASortNumber, int32_t AGroupNumber,
                   const String& AKeyNames, const String& AFKeyNames, const String& AFTableName,
                   const String& AResultField) {
  // A repeated name keeps its size, flags, sort and group numbers, table and result field; only
  // this call's type and key lists are taken.
  int index = Exist(AFieldName);
  if (index >= 0) {
    TAttribute& a = Items(index);
    a.DataType = ADataType;
    a.KeyNames = AKeyNames;
    a.FKeyNames = AFKeyNames;
    return index;
  }
  auto a = std::make_unique<TAttribute>();
  a->Original = true;
  a->FieldName = AFieldName;
  a->DataType = ADataType;
  a->FieldSize = ASize;
  a->Required = ARequired;
  a->Visible = AVisible;
  a->KeyField = AKeyField;
  a->SortNumber = ASortNumber;
  a->GroupNumber = AGroupNumber;
  a->KeyNames = AKeyNames;
  a->FKeyNames = AFKeyNames;
  a->FTableName = AFTableName;
  a->ResultField = AResultField;
  a->FieldValue = rtl::Variant::Null();
  a->FieldNull = niwNone;
  a->FieldOperator = {oiwEquals};
  // A new attribute gets Precision 0 here, not the -1 of a default-constructed one.
  a->Precision = 0;
  return rtl::TObjectList<TAttribute>::Add(std::move(a));
}

int TTableDef::Add(const String& AFieldName, bool AIsCurrency, int32_t APrecision, data::TFieldType ADataType,
                   int32_t ASize, bool ARequired, bool AVisible, bool AKeyField, int32_t ASortNumber,
                   int32_t AGroupNumber, const String& AKeyNames, const String& AFKeyNames,
                   const String& AFTableName, const String& AResultField) {
  // The attribute is marked special even when form 1 only updated an existing one, so its earlier
  // currency and precision settings are overwritten.
  int index = Add(AFieldName, ADataType, ASize, ARequired, AVisible, AKeyField, ASortNumber, AGroupNumber,
                  AKeyNames, AFKeyNames, AFTableName, AResultField);
  TAttribute& a = Items(index);
  a.IsSpecial = true;
  a.IsCurrency = AIsCurrency;
  a.Precision = APrecision;
  return index;
}

// The attribute of a synchronised value: the existing one of that name, or a new one appended.
TAttribute& TTableDef::SyncronizedAttribute(const String& AFieldName, int& AIndex) {
  // An existing attribute comes back unchanged, its Syncronized flag as it was; only a new one is
  // flagged and marked Original.
  AIndex = Exist(AFieldName);
  if (AIndex >= 0) return Items(AIndex);
  auto a = std::make_unique<TAttribute>();
  a->Original = true;
  a->FieldName = AFieldName;
  a->Syncronized = true;
  AIndex = rtl::TObjectList<TAttribute>::Add(std::move(a));
  return Items(AIndex);
}

int TTableDef::Add(const String& AFieldName, const rtl::Variant& AValue) {
  int index;
  SyncronizedAttribute(AFieldName, index).FieldValue = AValue;
  return index;
}

int TTableDef::Add(const String& AFieldName, const rtl::TStringList& AValues) {
  int index;
  TAttribute& a = SyncronizedAttribute(AFieldName, index);
  // The list is created on first use; later calls assign into the same list.
  if (!a.FieldValues) a.FieldValues = std::make_unique<rtl::TStringList>();
  a.FieldValues->Assign(AValues);
  return index;
}

int TTableDef::Add(const TAttribute& AAttribute, const String& NewFieldName) {
  // An empty NewFieldName means AAttribute's own name is both the duplicate check and the copy's
  // name.
  const String& name = NewFieldName.empty() ? AAttribute.FieldName : NewFieldName;
  int index = Exist(name);
  if (index >= 0) {
    TAttribute& a = Items(index);
    a.DataType = AAttribute.DataType;
    a.KeyNames = AAttribute.KeyNames;
    a.FKeyNames = AAttribute.FKeyNames;
    a.IsSpecial = false;
    return index;
  }
  auto a = std::make_unique<TAttribute>();
  a->Assign(AAttribute);
  // Assign copied Original from the source; forcing it off keeps the query's SetFieldProviderFlags
  // from treating the copy as a column of this table.
  a->Original = false;
  if (!NewFieldName.empty()) a->FieldName = NewFieldName;
  return rtl::TObjectList<TAttribute>::Add(std::move(a));
}

TAttribute& TTableDef::AddLookup(const String& AFieldName, data::TDataSet& LookupDataSet,
                                 const String& AKeyFieldNames, const String& ALookupKeyFieldNames,
                                 const String& ALookupResultFieldName) {
  const data::TField& result = LookupDataSet.FieldByName(ALookupResultFieldName);
  // Required False, Visible True, KeyField False, no sort or group; AKeyFieldNames become KeyNames
  // and ALookupKeyFieldNames FKeyNames.
  int index = Add(AFieldName, result.DataType(), result.Size(), false, true, false, 0, 0, AKeyFieldNames,
                  ALookupKeyFieldNames, u"virtuel", ALookupResultFieldName);
  TAttribute& a = Items(index);
  // These also apply when the name already existed, turning that attribute into a non-original
  // lookup on LookupDataSet.
  a.BasicTab = &LookupDataSet;
  a.Original = false;
  return a;
}

int TTableDef::Exist(const String& AFieldName) const {
  for (int i = 0; i < Count(); ++i)
    if (SameAttributeName(Items(i).FieldName, AFieldName)) return i;
  return -1;
}

int TTableDef::DeleteAttribute(const String& AFieldName) {
  int index = Exist(AFieldName);
  // The owning list frees the attribute, so references obtained earlier through GetItem or Items
  // must not be used afterwards.
  if (index >= 0) Delete(index);
  return index;
}

TAttribute& TTableDef::GetItem(const String& FieldName) const {
  int index = Exist(FieldName);
  // Every value and operator accessor of the definition goes through here, so an unknown name
  // raises instead of giving a default.
  if (index < 0)
    throw rtl::Exception(u"TTableDef.GetItem: TableDef '" + FTableName +
                         u"' does not contain an item named '" + FieldName + u"'!");
  return Items(index);
}

String TTableDef::GetKeyFieldNames() const {
  String names;
  for (int i = 0; i < Count(); ++i) {
    if (!Items(i).KeyField) continue;
    // Example: key columns Id and Pos give "Id;Pos"; a definition without key columns gives an
    // empty string.
    if (!names.empty()) names += u';';
    names += Items(i).FieldName;
  }
  return names;
}

void TTableDef::ClearValues(bool AFullClear) {
  for (int i = 0; i < Count(); ++i) Items(i).Clear(AFullClear);
  // Clear leaves FieldValues alone, so this second pass empties the value lists; they stay
  // allocated.
  for (int i = 0; i < Count(); ++i)
    if (Items(i).FieldValues) Items(i).FieldValues->Clear();
}

void TTableDef::ClearPrefixes() {
  PrefixAllAttr(String());
}

void TTableDef::PrefixAllAttr(const String& APrefix) {
  // The empty prefix passed by ClearPrefixes makes WHERE use the bare column name.
  for (int i = 0; i < Count(); ++i) Items(i).FieldNamePrefix = APrefix;
}

void TTableDef::Convert(TAttribute& AAttribute, data::TFieldType AFieldType, int32_t AFieldSize) {
  AAttribute.DataType = AFieldType;
  AAttribute.FieldSize = AFieldSize;
}

String TTableDef::GetAssignedFieldValues() const {
  String text = FTableName + u" params: ";
  for (int i = 0; i < Count(); ++i) {
    const TAttribute& a = Items(i);
    // A set FieldValue wins over a value list; a definition with no values yields only the
    // heading, e.g. "Orders params: ".
    if (!a.FieldValue.IsNull())
      text += a.FieldName + u"=" + rtl::VarToStr(a.FieldValue) + u";\r\n";
    else if (a.FieldValues && a.FieldValues->Count() > 0)
      text += a.FieldName + u"=" + a.FieldValues->CommaText() + u";\r\n";
  }
  return text;
}

TTableDef* TDatabaseDef::GetTableByName(const String& ATableName) const {
  for (int i = 0; i < Count(); ++i)
    if (SameAttributeName(Items(i).TableName(), ATableName)) return &Items(i);
  return nullptr;
}

TEditStringField::TEditStringField(rtl::TComponent* AOwner) : data::TField(AOwner, data::ftString) {
  SetFieldKind(data::TFieldKind::fkInternalCalc);
}
