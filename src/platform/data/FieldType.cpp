/*
 * Maps each field type to its enum name for display and to the variant kind its values are stored
 * as. ConvertValue and SetAsString rely on that kind to choose a conversion, with Empty meaning
 * none.
 */
#include "platform/data/FieldType.h"

namespace data {

String FieldTypeName(TFieldType t) {
  static const char16_t* const names[] = {
      u"ftUnknown",      u"ftString",      u"ftSmallint", u"ftInteger",       u"ftWord",
      u"ftBoolean",      u"ftFloat",       u"ftCurrency", u"ftBCD",           u"ftDate",
      u"ftTime",         u"ftDateTime",    u"ftBytes",    u"ftVarBytes",      u"ftAutoInc",
      u"ftBlob",         u"ftMemo",        u"ftGraphic",  u"ftFmtMemo",       u"ftParadoxOle",
      u"ftDBaseOle",     u"ftTypedBinary", u"ftCursor",   u"ftFixedChar",     u"ftWideString",
      u"ftLargeint",     u"ftADT",         u"ftArray",    u"ftReference",     u"ftDataSet",
      u"ftOraBlob",      u"ftOraClob",     u"ftVariant",  u"ftInterface",     u"ftIDispatch",
      u"ftGuid",         u"ftTimeStamp",   u"ftFMTBcd",   u"ftFixedWideChar", u"ftWideMemo",
      u"ftOraTimeStamp", u"ftOraInterval", u"ftLongWord", u"ftShortint",      u"ftByte",
      u"ftExtended",     u"ftConnection",  u"ftParams",   u"ftStream",        u"ftTimeStampOffset",
      u"ftObject",       u"ftSingle"};
  // The names are read by the type's numeric value, so they stay in the enum's declared order; a
  // value past the end gives 'ftUnknown'.
  return t < std::size(names) ? String(names[t]) : u"ftUnknown";
}

rtl::VarType FieldValueKind(TFieldType t) {
  // Types left out, such as ftVariant, ftADT or ftCursor, give Empty, and ConvertValue then stores
  // the value unconverted; ftCurrency maps to Double while ftBCD and ftFMTBcd map to Currency, and
  // ftLongWord is widened to Int64.
  switch (t) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
    case ftGuid:
    case ftOraClob:
      return rtl::VarType::String;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftShortint:
    case ftByte:
      return rtl::VarType::Integer;
    case ftLargeint:
    case ftLongWord:
      return rtl::VarType::Int64;
    case ftBoolean:
      return rtl::VarType::Boolean;
    case ftFloat:
    case ftCurrency:
    case ftExtended:
    case ftSingle:
      return rtl::VarType::Double;
    case ftBCD:
    case ftFMTBcd:
      return rtl::VarType::Currency;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftOraTimeStamp:
      return rtl::VarType::Date;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary:
    case ftOraBlob:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftStream:
      return rtl::VarType::Bytes;
    default:
      return rtl::VarType::Empty;
  }
}

}  // namespace data
