// TParam and TParams: the named parameters of a statement or stored procedure. Setting a value
// through an As... writer also sets the parameter's data type (AsInteger: ftInteger, AsBCD:
// ftBCD, ...); Value takes the value's own kind while the type is still ftUnknown.
#pragma once

#include <memory>
#include <vector>

#include "platform/data/FieldType.h"
#include "platform/data/SQLTimeStamp.h"
#include "platform/dbx/Connection.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Variant.h"

namespace data {

enum class TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

class TParam {
 public:
  TParam(const String& name, TFieldType dataType, TParamType paramType)
      : FName(name), FDataType(dataType), FParamType(paramType) {}

  const String& Name() const { return FName; }
  void SetName(const String& name) { FName = name; }
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType t) { FDataType = t; }
  TParamType ParamType() const { return FParamType; }
  void SetParamType(TParamType t) { FParamType = t; }
  int Size() const { return FSize; }
  void SetSize(int size) { FSize = size; }

  // Unassigned until a value is set (an unbound input raises when the statement runs).
  const rtl::Variant& Value() const { return FValue; }
  void SetValue(const rtl::Variant& value);
  bool IsNull() const { return FValue.IsClear(); }
  bool Bound() const { return FBound; }
  void Clear();  // Null, the type kept

  String AsString() const { return rtl::VarToStr(FValue); }
  int32_t AsInteger() const { return FValue.IsClear() ? 0 : FValue.AsInteger(); }
  int64_t AsLargeInt() const { return FValue.IsClear() ? 0 : FValue.AsInt64(); }
  double AsFloat() const { return FValue.IsClear() ? 0 : FValue.AsDouble(); }
  rtl::Currency AsCurrency() const { return FValue.IsClear() ? rtl::Currency() : FValue.AsCurrency(); }
  bool AsBoolean() const { return !FValue.IsClear() && FValue.AsBoolean(); }
  rtl::TDateTime AsDateTime() const { return FValue.IsClear() ? 0 : FValue.AsDateTime(); }

  void SetAsString(const String& v) { Set(ftString, v); }
  void SetAsMemo(const String& v) { Set(ftMemo, v); }
  void SetAsInteger(int32_t v) { Set(ftInteger, v); }
  void SetAsSmallInt(int32_t v) { Set(ftSmallint, v); }
  void SetAsWord(int32_t v) { Set(ftWord, v); }
  void SetAsByte(int32_t v) { Set(ftByte, v); }
  void SetAsLargeInt(int64_t v) { Set(ftLargeint, v); }
  void SetAsBoolean(bool v) { Set(ftBoolean, v); }
  void SetAsFloat(double v) { Set(ftFloat, v); }
  void SetAsCurrency(rtl::Currency v) { Set(ftCurrency, v); }
  void SetAsBCD(rtl::Currency v) { Set(ftBCD, v); }
  void SetAsFMTBCD(rtl::Currency v) { Set(ftFMTBcd, v); }
  void SetAsDate(rtl::TDateTime v) { Set(ftDate, rtl::Variant::FromDate(v)); }
  void SetAsTime(rtl::TDateTime v) { Set(ftTime, rtl::Variant::FromDate(v)); }
  void SetAsDateTime(rtl::TDateTime v) { Set(ftDateTime, rtl::Variant::FromDate(v)); }
  void SetAsSQLTimeStamp(const TSQLTimeStamp& v) {
    Set(ftTimeStamp, rtl::Variant::FromDate(SQLTimeStampToDateTime(v)));
  }
  void SetAsBytes(const rtl::Bytes& v) { Set(ftVarBytes, v); }
  void SetAsBlob(const rtl::Bytes& v) { Set(ftBlob, v); }

 private:
  void Set(TFieldType t, rtl::Variant v) {
    FDataType = t;
    FValue = std::move(v);
    FBound = true;
  }
  String FName;
  TFieldType FDataType;
  TParamType FParamType;
  int FSize = 0;
  rtl::Variant FValue;
  bool FBound = false;
};

class TParams {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TParam& operator[](int index) const { return *FItems.at(static_cast<size_t>(index)); }
  TParam* FindParam(const String& name) const;    // ASCII case ignored
  TParam& ParamByName(const String& name) const;  // raises EDatabaseError "Parameter 'X' not found"
  TParam& CreateParam(TFieldType dataType, const String& name, TParamType paramType);
  void Clear() { FItems.clear(); }
  // Copies every parameter (name, types, value).
  void Assign(const TParams& source);
  // Takes the values of source's parameters of the same names.
  void AssignValues(const TParams& source);
  // Makes the list the parameters named in the statement (each name once, in order of first
  // occurrence, input parameters), keeping the values of the names it had.
  void ParseSQL(const String& sql);
  // The values to bind; raises EDatabaseError "No value for parameter 'X'" for an input
  // parameter that was never given one.
  dbx::TParamValues BindValues() const;

 private:
  std::vector<std::unique_ptr<TParam>> FItems;
};

}  // namespace data
