// Tables described in memory: a table definition is an owning list of attributes, one per column,
// lookup column or master/detail relation; a database definition is an owning list of table
// definitions. The extended query copies one definition and keeps its query-by-example values
// (value, value list, NULL rule, comparison operators) in the copy's attributes.
//
// Every look-up by name scans from the first item and folds only the ASCII letters a-z when it
// compares; the first match wins.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/FieldType.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/ObjectList.h"
#include "platform/rtl/Set.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/Variant.h"

// How a column's NULL test joins its WHERE condition; niwNone: the column has no NULL rule.
enum TNullInWhere : uint8_t { niwNone, niwOR, niwNAND, niwAND, niwNOR };

// The comparison of a column's WHERE condition. [oiwGreaterThan, oiwEquals] is "greater or
// equal", [oiwLessThan, oiwEquals] "less or equal".
enum TOperatorInWhere : uint8_t {
  oiwEquals,
  oiwNotEquals,
  oiwGreaterThan,
  oiwLessThan,
  oiwLIKE,
  oiwIN,
  oiwNotIN
};
using TOperatorInWhereSet = rtl::Set<TOperatorInWhere, oiwNotIN + 1>;

class TAttribute {
 public:
  // Everything empty, zero, False or nil; Precision -1; FieldValue unassigned (not Null).
  TAttribute() = default;
  virtual ~TAttribute() = default;
  TAttribute(const TAttribute&) = delete;
  TAttribute& operator=(const TAttribute&) = delete;

  // Copies the description (not the values): Original, FieldName, DataType, FieldSize, Required,
  // Visible, KeyField, SortNumber, GroupNumber, KeyNames, FKeyNames, FTableName, ResultField,
  // IsSpecial, IsCurrency and Precision. FieldValue becomes Null, FieldNull niwNone,
  // FieldOperator [oiwEquals] and BasicTab nil; FieldValues, FieldNamePrefix and Syncronized stay.
  void Assign(const TAttribute& AAttribute);
  // FieldValue Null, FieldNull niwNone, FieldOperator [oiwEquals]; AFullClear also zeroes
  // SortNumber. FieldValues is left alone.
  void Clear(bool AFullClear);

  bool Original = false;  // a column of the definition's own table
  String FieldName;
  data::TFieldType DataType = data::ftUnknown;
  int32_t FieldSize = 0;
  bool Required = false;
  bool Visible = false;
  bool KeyField = false;
  int32_t SortNumber = 0;   // 0: not sorted; |n| orders the automatic ORDER BY, negative is DESC
  int32_t GroupNumber = 0;  // position in the automatic GROUP BY
  rtl::Variant FieldValue;  // the query-by-example value; Null: none
  // A value list; the Integers in the items' object slots are what the WHERE list is made of.
  std::unique_ptr<rtl::TStringList> FieldValues;
  TNullInWhere FieldNull = niwNone;
  TOperatorInWhereSet FieldOperator;
  String FieldNamePrefix;               // WHERE writes prefix.column when set
  String KeyNames;                      // the local key column(s) of a lookup or relation, ";"-separated
  String FKeyNames;                     // the other table's matching column(s), paired by position
  String FTableName;                    // the other table; "virtuel" for lookups made by AddLookup
  String ResultField;                   // the other table's column a lookup shows
  rtl::TComponent* BasicTab = nullptr;  // the dataset on the other side; not owned
  bool IsSpecial = false;               // IsCurrency and Precision apply to the created field
  bool IsCurrency = false;
  int32_t Precision = -1;  // negative: the field's own default
  bool Syncronized = false;
};

class TTableDef : public rtl::TObjectList<TAttribute> {
 public:
  TTableDef() = default;

  const String& TableName() const { return FTableName; }
  void SetTableName(const String& value) { FTableName = value; }

  // The five forms of Add return the attribute's index. A name that is already present never gets
  // a second attribute: forms 1, 2 and 5 update the existing one's data type and key lists.
  int Add(const String& AFieldName, data::TFieldType ADataType, int32_t ASize, bool ARequired, bool AVisible,
          bool AKeyField, int32_t ASortNumber, int32_t AGroupNumber, const String& AKeyNames,
          const String& AFKeyNames, const String& AFTableName, const String& AResultField);
  // Form 1, then the attribute (new or existing) becomes special with these settings.
  int Add(const String& AFieldName, bool AIsCurrency, int32_t APrecision, data::TFieldType ADataType,
          int32_t ASize, bool ARequired, bool AVisible, bool AKeyField, int32_t ASortNumber,
          int32_t AGroupNumber, const String& AKeyNames, const String& AFKeyNames, const String& AFTableName,
          const String& AResultField);
  // A synchronised attribute with a value; an existing one only gets the value.
  int Add(const String& AFieldName, const rtl::Variant& AValue);
  // A synchronised attribute with a copy of a value list (strings and objects); an existing one
  // gets its list replaced by the copy.
  int Add(const String& AFieldName, const rtl::TStringList& AValues);
  // A copy of AAttribute (through Assign, not Original), named NewFieldName when given; an
  // existing one takes over AAttribute's data type and key lists and stops being special.
  int Add(const TAttribute& AAttribute, const String& NewFieldName);

  // A lookup column shown from LookupDataSet's field ALookupResultFieldName, whose type and size
  // it takes (the dataset raises when that field is missing); its BasicTab is LookupDataSet.
  TAttribute& AddLookup(const String& AFieldName, data::TDataSet& LookupDataSet, const String& AKeyFieldNames,
                        const String& ALookupKeyFieldNames, const String& ALookupResultFieldName);

  int Exist(const String& AFieldName) const;      // -1 when absent
  int DeleteAttribute(const String& AFieldName);  // the former index, -1 when absent
  // Raises Exception "TTableDef.GetItem: TableDef '<table>' does not contain an item named '<name>'!".
  TAttribute& GetItem(const String& FieldName) const;

  rtl::Variant GetValues(const String& FieldName) const { return GetItem(FieldName).FieldValue; }
  void SetValues(const String& FieldName, const rtl::Variant& Value) {
    GetItem(FieldName).FieldValue = Value;
  }
  rtl::Variant GetValuesIdx(int AIndex) const { return Items(AIndex).FieldValue; }
  void SetValuesIdx(int AIndex, const rtl::Variant& Value) { Items(AIndex).FieldValue = Value; }
  TNullInWhere GetNullExt(const String& FieldName) const { return GetItem(FieldName).FieldNull; }
  void SetNullExt(const String& FieldName, TNullInWhere Value) { GetItem(FieldName).FieldNull = Value; }
  TOperatorInWhereSet GetOperatorExt(const String& FieldName) const {
    return GetItem(FieldName).FieldOperator;
  }
  void SetOperatorExt(const String& FieldName, TOperatorInWhereSet Value) {
    GetItem(FieldName).FieldOperator = Value;
  }

  // The key columns in list order, joined by ";".
  String GetKeyFieldNames() const;
  // Clear on every attribute, then every value list emptied.
  void ClearValues(bool AFullClear);
  void ClearPrefixes();
  void PrefixAllAttr(const String& APrefix);
  static void Convert(TAttribute& AAttribute, data::TFieldType AFieldType, int32_t AFieldSize);
  // "<table> params: " and one line "name=value;" (or "name=<comma text>;" for a value list) per
  // valued attribute, each ending with CR LF.
  String GetAssignedFieldValues() const;

 protected:
  String FTableName;

 private:
  TAttribute& SyncronizedAttribute(const String& AFieldName, int& AIndex);
};

class TDatabaseDef : public rtl::TObjectList<TTableDef> {
 public:
  const String& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const String& value) { FDatabaseName = value; }
  // The first definition whose table name matches; nullptr when none does.
  TTableDef* GetTableByName(const String& ATableName) const;

 private:
  String FDatabaseName;
};

// A calculated text column that the user may still edit while CanEdit is set.
class TEditStringField : public data::TField {
 public:
  explicit TEditStringField(rtl::TComponent* AOwner);
  bool CanEdit() const { return FCanEdit; }
  void SetCanEdit(bool Value) { FCanEdit = Value; }
  bool CanModify() const override { return FCanEdit || data::TField::CanModify(); }

 private:
  bool FCanEdit = true;
};

// Name matching of the model: the same string, or equal with the ASCII letters folded.
bool SameAttributeName(const String& a, const String& b);
