// TField: one column of a dataset's current record, read and written as any of the value kinds
// (a NULL reads as empty text, 0, False or 0.0; IsNull tells it apart), and TFields, a dataset's
// list of them.
//
// A field is a component: created with the dataset as owner and joined to it with SetDataSet
// (while the dataset is closed), it is persistent and lives until freed; the fields a dataset
// makes for itself at open (when it has none) go again at close. Its kind says where its value
// lives: fkData in the dataset's rows, fkInternalCalc in the rows as well but only on this side
// (never written back to a database), fkCalculated set by OnCalcFields, fkLookup read from
// another dataset through the key fields. Writes need the dataset in edit or insert state.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/data/FieldType.h"
#include "platform/data/SQLTimeStamp.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Variant.h"

namespace data {

class TDataSet;

enum class TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };

// How a provider treats the column: written in inserts and updates, used in the WHERE of
// updates and deletes, part of the key, not sent to the client.
enum TProviderFlag : uint8_t { pfInUpdate = 1, pfInWhere = 2, pfInKey = 4, pfHidden = 8 };
using TProviderFlags = uint8_t;

class TField : public rtl::TComponent {
 public:
  TField(rtl::TComponent* owner, TFieldType dataType);
  ~TField() override;
  // "TStringField", "TIntegerField", ... after the data type.
  String ClassName() const override;

  TDataSet* DataSet() const { return FDataSet; }
  // Joins the dataset's fields (nullptr leaves them). The dataset must be closed.
  void SetDataSet(TDataSet* dataSet);
  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& name);
  const String& FullName() const { return FFieldName; }
  TFieldType DataType() const { return FDataType; }
  int Size() const { return FSize; }
  void SetSize(int size) { FSize = size; }
  int Precision() const { return FPrecision; }
  void SetPrecision(int precision) { FPrecision = precision; }
  bool Required() const { return FRequired; }
  void SetRequired(bool value) { FRequired = value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  // Display as currency (the floating and BCD types); stored only.
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool value) { FCurrency = value; }
  TFieldKind FieldKind() const { return FFieldKind; }
  void SetFieldKind(TFieldKind kind) { FFieldKind = kind; }
  TProviderFlags ProviderFlags() const { return FProviderFlags; }
  void SetProviderFlags(TProviderFlags flags) { FProviderFlags = flags; }
  // Position in the dataset's field list, -1 when not in one.
  int Index() const;

  // A lookup field: the value of LookupResultField in the LookupDataSet row whose
  // LookupKeyFields equal this dataset's KeyFields (";"-separated lists, paired by position).
  const String& KeyFields() const { return FKeyFields; }
  void SetKeyFields(const String& v) { FKeyFields = v; }
  TDataSet* LookupDataSet() const { return FLookupDataSet; }
  void SetLookupDataSet(TDataSet* dataSet);
  const String& LookupKeyFields() const { return FLookupKeyFields; }
  void SetLookupKeyFields(const String& v) { FLookupKeyFields = v; }
  const String& LookupResultField() const { return FLookupResultField; }
  void SetLookupResultField(const String& v) { FLookupResultField = v; }

  // Whether the user may change the value: not read-only and of kind data or internal calc.
  virtual bool CanModify() const;

  // The value of the current record (Null for NULL). Reading from a closed dataset raises.
  rtl::Variant Value() const;
  // Stores the value converted to the field's type: Null and Unassigned store NULL; text is
  // cut to Size for the sized text types; a small integer type checks its range.
  void SetValue(const rtl::Variant& value);
  bool IsNull() const { return Value().IsNull(); }
  void Clear() { SetValue(rtl::Variant::Null()); }

  String AsString() const;  // dates with the format settings' short date / long time
  // "" stores NULL for every type but text; numbers and dates are read with the format settings.
  void SetAsString(const String& value);
  int32_t AsInteger() const;
  void SetAsInteger(int32_t value) { SetValue(value); }
  int64_t AsLargeInt() const;
  void SetAsLargeInt(int64_t value) { SetValue(value); }
  double AsFloat() const;
  void SetAsFloat(double value) { SetValue(value); }
  rtl::Currency AsCurrency() const;
  void SetAsCurrency(rtl::Currency value) { SetValue(value); }
  // Text fields: True when the text starts with T, t, Y or y.
  bool AsBoolean() const;
  void SetAsBoolean(bool value) { SetValue(value); }
  rtl::TDateTime AsDateTime() const;
  void SetAsDateTime(rtl::TDateTime value) { SetValue(rtl::Variant::FromDate(value)); }
  TSQLTimeStamp AsSQLTimeStamp() const { return DateTimeToSQLTimeStamp(AsDateTime()); }
  void SetAsSQLTimeStamp(const TSQLTimeStamp& v) { SetAsDateTime(SQLTimeStampToDateTime(v)); }
  rtl::Bytes AsBytes() const;
  void SetAsBytes(const rtl::Bytes& value) { SetValue(value); }

  // The value converted to this field's type as SetValue stores it.
  rtl::Variant ConvertValue(const rtl::Variant& value) const;

 protected:
  void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

 private:
  friend class TDataSet;
  TDataSet* FDataSet = nullptr;
  String FFieldName;
  TFieldType FDataType;
  int FSize = 0;
  int FPrecision = 0;
  bool FRequired = false;
  bool FVisible = true;
  bool FReadOnly = false;
  bool FCurrency = false;
  TFieldKind FFieldKind = TFieldKind::fkData;
  TProviderFlags FProviderFlags = pfInUpdate | pfInWhere;
  String FKeyFields, FLookupKeyFields, FLookupResultField;
  TDataSet* FLookupDataSet = nullptr;
  int FSlot = -1;  // the value's place in a record, set while the dataset is open
};

class TFields {
 public:
  int Count() const { return static_cast<int>(FList.size()); }
  TField* operator[](int index) const { return FList.at(static_cast<size_t>(index)); }
  TField* FindField(const String& name) const;    // ASCII case ignored
  TField& FieldByName(const String& name) const;  // raises "Field 'X' not found"
  int IndexOf(const TField* field) const;
  // Frees every field in the list.
  void Clear();

 private:
  friend class TDataSet;
  friend class TField;
  explicit TFields(TDataSet& dataSet) : FDataSet(dataSet) {}
  TDataSet& FDataSet;
  std::vector<TField*> FList;
};

// Splits a ";"-separated list of names, each trimmed.
std::vector<String> SplitFieldNames(const String& names);

}  // namespace data
