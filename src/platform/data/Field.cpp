/*
 * Implements a field's reads, writes and type conversions, how it joins a dataset's field list,
 * and the name lookups of TFields. Every typed getter starts from Value, which asks the dataset
 * for the current record's value or, for a lookup field, asks another dataset. Every write goes
 * through SetValue, which runs ConvertValue before handing the value over, so range checks and
 * text cutting sit in one place. A field's destructor takes it off its dataset's list, which
 * TFields::Clear counts on.
 */
#include "platform/data/Field.h"

#include <algorithm>

#include "platform/data/DataSet.h"
#include "platform/rtl/Convert.h"

namespace data {

TField::TField(rtl::TComponent* owner, TFieldType dataType) : TComponent(owner), FDataType(dataType) {}

// Without this the dataset would keep a pointer to a freed field.
TField::~TField() {
  if (FDataSet) FDataSet->RemoveField(this);
}

String TField::ClassName() const {
  switch (FDataType) {
    case ftString:
      return u"TStringField";
    case ftSmallint:
      return u"TSmallintField";
    case ftInteger:
      return u"TIntegerField";
    case ftWord:
      return u"TWordField";
    case ftBoolean:
      return u"TBooleanField";
    case ftFloat:
      return u"TFloatField";
    case ftCurrency:
      return u"TCurrencyField";
    case ftBCD:
      return u"TBCDField";
    case ftDate:
      return u"TDateField";
    case ftTime:
      return u"TTimeField";
    case ftDateTime:
      return u"TDateTimeField";
    case ftBytes:
      return u"TBytesField";
    case ftVarBytes:
      return u"TVarBytesField";
    case ftAutoInc:
      return u"TAutoIncField";
    case ftBlob:
      return u"TBlobField";
    case ftMemo:
      return u"TMemoField";
    case ftGraphic:
      return u"TGraphicField";
    case ftWideString:
      return u"TWideStringField";
    case ftLargeint:
      return u"TLargeintField";
    case ftGuid:
      return u"TGuidField";
    case ftTimeStamp:
      return u"TSQLTimeStampField";
    case ftFMTBcd:
      return u"TFMTBCDField";
    case ftByte:
      return u"TByteField";
    case ftVariant:
      return u"TVariantField";
    default:
      return u"TField";
  }
}

void TField::SetDataSet(TDataSet* dataSet) {
  if (dataSet == FDataSet) return;
  // Both the dataset being left and the one being joined must be closed; the error names the new
  // one when it is given.
  if ((FDataSet && FDataSet->Active()) || (dataSet && dataSet->Active()))
    DatabaseError(u"Cannot perform this operation on an open dataset", dataSet ? dataSet : FDataSet);
  // Leaving first keeps the field out of two lists at once.
  if (FDataSet) FDataSet->RemoveField(this);
  if (dataSet) dataSet->AddField(this);
}

void TField::SetFieldName(const String& name) {
  // FindField ignores ASCII case, so renaming to 'id' beside another field 'ID' raises, while
  // recasing this field's own name passes; without a dataset any name is taken.
  if (FDataSet) {
    TField* other = FDataSet->FindField(name);
    if (other && other != this) DatabaseError(u"Duplicate field name '" + name + u"'", FDataSet);
  }
  FFieldName = name;
}

int TField::Index() const {
  return FDataSet ? FDataSet->Fields().IndexOf(this) : -1;
}

void TField::SetLookupDataSet(TDataSet* dataSet) {
  // The free notification lets Notification drop the pointer when the lookup dataset goes; the old
  // one is unregistered first.
  if (FLookupDataSet) RemoveFreeNotification(FLookupDataSet);
  FLookupDataSet = dataSet;
  if (dataSet) FreeNotification(dataSet);
}

void TField::Notification(rtl::TComponent* component, rtl::TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == rtl::TOperation::opRemove && component == FLookupDataSet) FLookupDataSet = nullptr;
}

bool TField::CanModify() const {
  // Calculated and lookup kinds are never modifiable; a field with no dataset is judged on its own
  // flags.
  return !FReadOnly && (FFieldKind == TFieldKind::fkData || FFieldKind == TFieldKind::fkInternalCalc) &&
         (!FDataSet || FDataSet->CanModify());
}

rtl::Variant TField::Value() const {
  if (!FDataSet) DatabaseError(u"Field '" + FFieldName + u"' has no dataset");
  FDataSet->CheckActive();
  // With KeyFields 'CustNo', LookupKeyFields 'ID' and LookupResultField 'Name', the current
  // record's CustNo is looked up in ID and that row's Name is returned, or Null when no row
  // matches; a missing or closed lookup dataset also gives Null.
  if (FFieldKind == TFieldKind::fkLookup) {
    if (!FLookupDataSet || !FLookupDataSet->Active()) return rtl::Variant::Null();
    std::vector<rtl::Variant> keys;
    for (const String& k : SplitFieldNames(FKeyFields)) keys.push_back(FDataSet->FieldByName(k).Value());
    return FLookupDataSet->Lookup(FLookupKeyFields, keys, FLookupResultField);
  }
  return FDataSet->FieldValue(*this);
}

void TField::SetValue(const rtl::Variant& value) {
  if (!FDataSet) DatabaseError(u"Field '" + FFieldName + u"' has no dataset");
  // Converting first means a range error raises before the dataset sees the value.
  FDataSet->SetFieldValue(*this, ConvertValue(value));
}

rtl::Variant TField::ConvertValue(const rtl::Variant& value) const {
  if (value.IsClear()) return rtl::Variant::Null();
  const rtl::VarType kind = FieldValueKind(FDataType);
  // Empty-kind types, such as ftVariant, keep the value as given.
  if (kind == rtl::VarType::Empty) return value;
  rtl::Variant v = rtl::VarAsType(value, kind);
  // Integer kinds start from the 32-bit range and the small types narrow it: ftSmallint set to
  // 40000 raises with the allowed range -32768 to 32767.
  if (kind == rtl::VarType::Integer) {
    int64_t lo = INT32_MIN, hi = INT32_MAX;
    if (FDataType == ftSmallint) lo = -32768, hi = 32767;
    if (FDataType == ftWord) lo = 0, hi = 65535;
    if (FDataType == ftByte) lo = 0, hi = 255;
    if (FDataType == ftShortint) lo = -128, hi = 127;
    int32_t i = v.AsInteger();
    if (i < lo || i > hi)
      DatabaseError(rtl::IntToStr(i) + u" is not a valid value for field '" + FFieldName +
                    u"'. The allowed range is " + rtl::IntToStr(lo) + u" to " + rtl::IntToStr(hi));
  }
  // Only these four types are cut, and only with a positive Size: Size 5 turns 'abcdefg' into
  // 'abcde'; memos keep their full text.
  const bool sized = FDataType == ftString || FDataType == ftWideString || FDataType == ftFixedChar ||
                     FDataType == ftFixedWideChar;
  if (sized && FSize > 0) {
    String s = v.AsString();
    if (s.size() > static_cast<size_t>(FSize)) return rtl::Variant(s.substr(0, static_cast<size_t>(FSize)));
  }
  return v;
}

String TField::AsString() const {
  rtl::Variant v = Value();
  if (v.IsClear()) return String();
  // ftDate and ftTime use the date and time formatters; ftDateTime and the rest take the variant's
  // own text.
  switch (FDataType) {
    case ftDate:
      return rtl::DateToStr(v.AsDateTime());
    case ftTime:
      return rtl::TimeToStr(v.AsDateTime());
    default:
      break;
  }
  if (v.Type() == rtl::VarType::Bytes) {
    rtl::Bytes b = v.AsBytes();
    return rtl::FromAnsi(std::string(b.begin(), b.end()));
  }
  return v.AsString();
}

void TField::SetAsString(const String& value) {
  const rtl::VarType kind = FieldValueKind(FDataType);
  // Text and Empty-kind types get the text as is, ahead of the empty check that clears every other
  // kind.
  if (kind == rtl::VarType::String || kind == rtl::VarType::Empty) return SetValue(value);
  if (value.empty()) return Clear();
  switch (kind) {
    case rtl::VarType::Integer:
      return SetValue(rtl::StrToInt(value));
    case rtl::VarType::Int64:
      return SetValue(rtl::StrToInt64(value));
    case rtl::VarType::Double:
      return SetValue(rtl::StrToFloat(value));
    case rtl::VarType::Currency:
      return SetValue(rtl::StrToCurr(value));
    case rtl::VarType::Date:
      return SetValue(rtl::Variant::FromDate(rtl::StrToDateTime(value)));
    case rtl::VarType::Boolean: {
      // Any case-insensitive prefix of True or False is accepted: 't' and 'TR' store true, 'f'
      // stores false, 'yes' raises; '' was already cleared above.
      auto prefixOf = [&](const char16_t* word) {
        String w(word);
        return value.size() <= w.size() && rtl::SameText(value, w.substr(0, value.size()));
      };
      if (prefixOf(u"True")) return SetValue(true);
      if (prefixOf(u"False")) return SetValue(false);
      DatabaseError(u"'" + value + u"' is not a valid boolean value for field '" + FFieldName + u"'");
    }
    case rtl::VarType::Bytes: {
      std::string a = rtl::ToAnsi(value);
      return SetValue(rtl::Bytes(a.begin(), a.end()));
    }
    default:
      return SetValue(value);
  }
}

// Each typed getter maps NULL to its type's zero: 0, 0.0, a default Currency, False, date 0 or no
// bytes.
int32_t TField::AsInteger() const {
  rtl::Variant v = Value();
  return v.IsClear() ? 0 : v.AsInteger();
}

int64_t TField::AsLargeInt() const {
  rtl::Variant v = Value();
  return v.IsClear() ? 0 : v.AsInt64();
}

double TField::AsFloat() const {
  rtl::Variant v = Value();
  return v.IsClear() ? 0 : v.AsDouble();
}

rtl::Currency TField::AsCurrency() const {
  rtl::Variant v = Value();
  return v.IsClear() ? rtl::Currency() : v.AsCurrency();
}

bool TField::AsBoolean() const {
  rtl::Variant v = Value();
  if (v.IsClear()) return false;
  // Text is judged by its first character, so 'yes' is True and 'no' is False.
  if (v.Type() == rtl::VarType::String) {
    String s = v.AsString();
    return !s.empty() && (s[0] == u'T' || s[0] == u't' || s[0] == u'Y' || s[0] == u'y');
  }
  return v.AsBoolean();
}

rtl::TDateTime TField::AsDateTime() const {
  rtl::Variant v = Value();
  return v.IsClear() ? 0 : v.AsDateTime();
}

rtl::Bytes TField::AsBytes() const {
  rtl::Variant v = Value();
  if (v.IsClear()) return rtl::Bytes();
  if (v.Type() == rtl::VarType::String) {
    std::string a = rtl::ToAnsi(v.AsString());
    return rtl::Bytes(a.begin(), a.end());
  }
  return v.AsBytes();
}

TField* TFields::FindField(const String& name) const {
  for (TField* f : FList)
    if (rtl::SameText(f->FieldName(), name)) return f;
  return nullptr;
}

TField& TFields::FieldByName(const String& name) const {
  TField* f = FindField(name);
  // The dataset is passed so the message carries its name as a prefix.
  if (!f) DatabaseError(u"Field '" + name + u"' not found", &FDataSet);
  return *f;
}

int TFields::IndexOf(const TField* field) const {
  auto it = std::find(FList.begin(), FList.end(), field);
  return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

void TFields::Clear() {
  while (!FList.empty()) delete FList.back();  // each field leaves the list as it goes
}

std::vector<String> SplitFieldNames(const String& names) {
  // Empty parts are dropped: 'A; B;;C ' gives A, B and C, and '' or ';' gives none; the <= lets
  // the part after a final ';' be read even when it is empty.
  std::vector<String> out;
  size_t start = 0;
  while (start <= names.size()) {
    size_t semi = names.find(u';', start);
    String part = rtl::Trim(names.substr(start, semi == String::npos ? String::npos : semi - start));
    if (!part.empty()) out.push_back(part);
    if (semi == String::npos) break;
    start = semi + 1;
  }
  return out;
}

}  // namespace data
