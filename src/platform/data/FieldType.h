// The one enumeration of column and field types, in the platform's order (the ordinals and the
// names appear in messages), with the kind of value each type holds.
#pragma once

#include <cstdint>

#include "platform/rtl/Text.h"
#include "platform/rtl/Variant.h"

namespace data {

enum TFieldType : uint8_t {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftParadoxOle,
  ftDBaseOle,
  ftTypedBinary,
  ftCursor,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftADT,
  ftArray,
  ftReference,
  ftDataSet,
  ftOraBlob,
  ftOraClob,
  ftVariant,
  ftInterface,
  ftIDispatch,
  ftGuid,
  ftTimeStamp,
  ftFMTBcd,
  ftFixedWideChar,
  ftWideMemo,
  ftOraTimeStamp,
  ftOraInterval,
  ftLongWord,
  ftShortint,
  ftByte,
  ftExtended,
  ftConnection,
  ftParams,
  ftStream,
  ftTimeStampOffset,
  ftObject,
  ftSingle
};

// The enumeration name: "ftString", "ftInteger", ...
String FieldTypeName(TFieldType t);

// The Variant kind a value of the type is kept as: text (String), integers up to 32 bits
// (Integer), ftLargeint and ftLongWord (Int64), ftBoolean, the floating types and ftCurrency
// (Double), ftBCD and ftFMTBcd (Currency, four decimals), dates and times (Date), the binary
// types (Bytes). ftVariant and the structured types keep any kind (Empty is returned).
rtl::VarType FieldValueKind(TFieldType t);

}  // namespace data
