// Variant: one value of any of the run-time's simple kinds, with Unassigned and Null kept apart,
// and the run-time's conversions between them.
//
//   Variant v;                        // Unassigned (VarIsEmpty)
//   Variant n = Variant::Null();      // Null (VarIsNull)
//   Variant i = 12, s = u"12", c = Currency::FromUnits(5), d = Variant::FromDate(EncodeDate(...));
//   i.AsString() == u"12"; s.AsInteger() == 12; VarToStr(n) == u""; n.AsInteger() raises.
//
// Conversions follow the run-time with strict Null handling: converting Null to anything raises
// EVariantTypeCastError ("Could not convert variant of type (Null) into type (Integer)");
// Unassigned converts to 0, False, "" and empty bytes. Text is read with the process's format
// settings (decimal separator, date order). Doubles round to integers to the nearest, ties to
// even; a value outside the target's range raises EVariantOverflowError.
// Integers are 32-bit (int32_t) or Int64 (int64_t): other integer types are cast first.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Text.h"

namespace rtl {

using Bytes = std::vector<uint8_t>;

enum class VarType : uint8_t { Empty, Null, Boolean, Integer, Int64, Double, Currency, Date, String, Bytes };

class EVariantError : public Exception {
 public:
  using Exception::Exception;
};
class EVariantTypeCastError : public EVariantError {
 public:
  using EVariantError::EVariantError;
};
class EVariantOverflowError : public EVariantError {
 public:
  using EVariantError::EVariantError;
};

class Variant {
 public:
  Variant() = default;  // Unassigned
  static Variant Null();
  Variant(bool v) : FValue(v) {}
  Variant(int32_t v) : FValue(v) {}
  Variant(int64_t v) : FValue(v) {}
  Variant(double v) : FValue(v) {}
  Variant(Currency v) : FValue(v) {}
  Variant(String v) : FValue(std::move(v)) {}
  Variant(const Char* v) : FValue(String(v)) {}
  Variant(Bytes v) : FValue(std::move(v)) {}
  Variant(const char*) = delete;  // text is UTF-16: u"..."
  // TDateTime is a double; a date needs saying so.
  static Variant FromDate(TDateTime v);

  VarType Type() const;
  bool IsNull() const { return Type() == VarType::Null; }
  bool IsEmpty() const { return Type() == VarType::Empty; }
  // Null or Unassigned: the value carries nothing.
  bool IsClear() const { return IsNull() || IsEmpty(); }
  bool IsNumeric() const;  // Boolean, Integer, Int64, Double, Currency, Date

  bool AsBoolean() const;
  int32_t AsInteger() const;
  int64_t AsInt64() const;
  double AsDouble() const;
  Currency AsCurrency() const;
  TDateTime AsDateTime() const;
  String AsString() const;
  Bytes AsBytes() const;

  // The same kind and value (Unassigned equals Unassigned, Null equals Null; strings exactly).
  bool operator==(const Variant& other) const { return FValue == other.FValue; }

 private:
  struct NullTag {
    bool operator==(const NullTag&) const { return true; }
  };
  struct DateTag {
    TDateTime Value;
    bool operator==(const DateTag&) const = default;
  };
  std::variant<std::monostate, NullTag, bool, int32_t, int64_t, double, Currency, DateTag, String, Bytes>
      FValue;
};

// The value as text; Null and Unassigned give "" (the run-time's VarToStr).
String VarToStr(const Variant& v);
inline bool VarIsNull(const Variant& v) {
  return v.IsNull();
}
inline bool VarIsEmpty(const Variant& v) {
  return v.IsEmpty();
}
// The kind's name as the run-time prints it in its messages: "Empty", "Null", "Boolean",
// "Integer", "Int64", "Double", "Currency", "Date", "UnicodeString", "Array Byte".
String VarTypeAsText(VarType t);
// The value converted to the kind (Null and Unassigned stay what they are when t is Null/Empty).
Variant VarAsType(const Variant& v, VarType t);

// How two values relate. Numbers compare by value across their kinds (Currency exactly), text
// ordinally or, with caseInsensitive, with AnsiCompareText; text and a number compare as numbers
// when the text reads as one. Null/Unassigned equal only each other; other mixes are NotEqual.
enum class VarRelationship { Equal, LessThan, GreaterThan, NotEqual };
VarRelationship VarCompareValue(const Variant& a, const Variant& b, bool caseInsensitive = false);
inline bool VarSameValue(const Variant& a, const Variant& b) {
  return VarCompareValue(a, b) == VarRelationship::Equal;
}

}  // namespace rtl
