/*
 * Sets parameter values and manages the parameter list: lookup by name, copying, rebuilding from
 * SQL text and gathering the values to bind. ParseSQL builds a fresh list from the statement's
 * names and carries old values over through AssignValues. BindValues is the last step before a
 * statement runs.
 */
#include "platform/data/Params.h"

#include "platform/data/DatabaseError.h"
#include "platform/dbx/SqlParams.h"

namespace data {

void TParam::SetValue(const rtl::Variant& value) {
  // Only a parameter still typed ftUnknown takes its type from the value's kind, so an Int64 value
  // gives ftLargeint. Other kinds, such as Null, leave it ftUnknown, and an already typed
  // parameter keeps its type.
  if (FDataType == ftUnknown) {
    switch (value.Type()) {
      case rtl::VarType::Boolean:
        FDataType = ftBoolean;
        break;
      case rtl::VarType::Integer:
        FDataType = ftInteger;
        break;
      case rtl::VarType::Int64:
        FDataType = ftLargeint;
        break;
      case rtl::VarType::Double:
        FDataType = ftFloat;
        break;
      case rtl::VarType::Currency:
        FDataType = ftBCD;
        break;
      case rtl::VarType::Date:
        FDataType = ftDateTime;
        break;
      case rtl::VarType::String:
        FDataType = ftString;
        break;
      case rtl::VarType::Bytes:
        FDataType = ftVarBytes;
        break;
      default:
        break;
    }
  }
  FValue = value;
  FBound = true;
}

void TParam::Clear() {
  FValue = rtl::Variant::Null();
  // A cleared parameter counts as bound, so BindValues sends a null instead of raising.
  FBound = true;
}

TParam* TParams::FindParam(const String& name) const {
  // This is a linear search; when names repeat, the first match wins.
  for (const auto& p : FItems)
    if (rtl::SameText(p->Name(), name)) return p.get();
  return nullptr;
}

TParam& TParams::ParamByName(const String& name) const {
  TParam* p = FindParam(name);
  if (!p) DatabaseError(u"Parameter '" + name + u"' not found");
  return *p;
}

TParam& TParams::CreateParam(TFieldType dataType, const String& name, TParamType paramType) {
  FItems.push_back(std::make_unique<TParam>(name, dataType, paramType));
  return *FItems.back();
}

void TParams::Assign(const TParams& source) {
  // Without this guard, clearing FItems would destroy the source before it is copied.
  if (&source == this) return;
  FItems.clear();
  for (const auto& p : source.FItems) FItems.push_back(std::make_unique<TParam>(*p));
}

void TParams::AssignValues(const TParams& source) {
  for (auto& p : FItems)
    if (TParam* s = source.FindParam(p->Name())) {
      const String name = p->Name();
      *p = *s;
      p->SetName(name);
    }
}

void TParams::ParseSQL(const String& sql) {
  TParams parsed;
  for (const String& name : dbx::DistinctParamNames(dbx::ParseSqlParams(sql)))
    parsed.CreateParam(ftUnknown, name, TParamType::ptInput);
  // The new ftUnknown input parameters take old values and types by name. Names no longer in the
  // SQL lose theirs.
  parsed.AssignValues(*this);
  FItems = std::move(parsed.FItems);
}

dbx::TParamValues TParams::BindValues() const {
  dbx::TParamValues values;
  for (const auto& p : FItems) {
    // Output and result parameters get no value; any other parameter that is unbound raises.
    if (p->ParamType() == TParamType::ptOutput || p->ParamType() == TParamType::ptResult) continue;
    if (!p->Bound()) DatabaseError(u"No value for parameter '" + p->Name() + u"'");
    values.push_back(dbx::TParamValue{p->Name(), p->DataType(), p->Value()});
  }
  return values;
}

}  // namespace data
