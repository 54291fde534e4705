/*
 * Implements Variant's conversions and comparison. Each As* method switches on Type(), which maps
 * the std::variant's active index to a VarType, and either reads the stored value, derives it from
 * another As* call (AsInteger through AsInt64, Double and Date paths through AsDouble) or parses
 * text. Failures go through two helpers that raise EVariantTypeCastError or EVariantOverflowError
 * naming both kinds. Rounding to integers runs on the x87 unit for ties-to-even, Currency through
 * integer division. VarCompareValue settles clear, text and byte values itself and passes every
 * other pair, a text side first converted to Double, to CompareNumbers.
 */
#include "platform/rtl/Variant.h"

#include <cmath>

#include "platform/rtl/Convert.h"
#include "platform/rtl/X87.h"

namespace rtl {
namespace {

// These helpers never return, which lets switch branches in the As* methods end with a call and no
// return.
[[noreturn]] void CastError(VarType from, VarType to) {
  throw EVariantTypeCastError(u"Could not convert variant of type (" + VarTypeAsText(from) +
                              u") into type (" + VarTypeAsText(to) + u")");
}

[[noreturn]] void OverflowError(VarType from, VarType to) {
  throw EVariantOverflowError(u"Overflow while converting variant of type (" + VarTypeAsText(from) +
                              u") into type (" + VarTypeAsText(to) + u")");
}

// Round to nearest, ties to even, as the FPU does for the run-time's Round.
bool RoundToInt64(long double v, int64_t& out) {
  // NaN has no integer and fails before the FPU sees it. Inside the scope FRNDINT rounds ties to
  // even, e.g. 2.5 to 2 and 3.5 to 4; a result at 2^63 or above, or below -2^63, fails and callers
  // raise an overflow.
  if (std::isnan(v)) return false;
  X87ExtendedScope scope;
  long double r = X87RoundToInteger(v);
  if (r >= 9223372036854775808.0L || r < -9223372036854775808.0L) return false;
  out = static_cast<int64_t>(r);
  return true;
}

// Currency to an integer: the raw count / 10000 to the nearest, ties to even, exactly.
int64_t RoundCurrency(Currency c) {
  // Raw counts ten-thousandths; C++ division truncates toward zero, so r has the sign of raw and
  // each sign gets its own test. Raw 25000 gives q 2, r 5000, q even, so 2; raw 35000 gives 4; raw
  // -35000 gives q -3, r -5000, q odd, so -4.
  int64_t raw = c.Raw();
  int64_t q = raw / 10000, r = raw % 10000;
  if (r > 5000 || (r == 5000 && (q & 1))) ++q;
  if (r < -5000 || (r == -5000 && (q & 1))) --q;
  return q;
}

}  // namespace

Variant Variant::Null() {
  Variant v;
  v.FValue = NullTag{};
  return v;
}

Variant Variant::FromDate(TDateTime d) {
  Variant v;
  v.FValue = DateTag{d};
  return v;
}

VarType Variant::Type() const {
  // The array follows the order of FValue's alternatives, so index() maps straight to the kind;
  // the two lists must change together.
  static constexpr VarType kinds[] = {VarType::Empty,  VarType::Null,   VarType::Boolean,  VarType::Integer,
                                      VarType::Int64,  VarType::Double, VarType::Currency, VarType::Date,
                                      VarType::String, VarType::Bytes};
  return kinds[FValue.index()];
}

bool Variant::IsNumeric() const {
  VarType t = Type();
  return t != VarType::Empty && t != VarType::Null && t != VarType::String && t != VarType::Bytes;
}

int64_t Variant::AsInt64() const {
  switch (Type()) {
    case VarType::Empty:
      return 0;
    case VarType::Boolean:
      // True converts to -1, as it does in AsDouble, AsCurrency and the boolean-text paths.
      return std::get<bool>(FValue) ? -1 : 0;
    case VarType::Integer:
      return std::get<int32_t>(FValue);
    case VarType::Int64:
      return std::get<int64_t>(FValue);
    case VarType::Currency:
      return RoundCurrency(std::get<Currency>(FValue));
    case VarType::Double:
    case VarType::Date: {
      int64_t r;
      if (!RoundToInt64(AsDouble(), r)) OverflowError(Type(), VarType::Int64);
      return r;
    }
    case VarType::String: {
      // Text is tried as an integer, then as a float rounded ties-to-even, then as boolean text,
      // so "12" gives 12 and "2.5" gives 2 when '.' is the decimal separator.
      const String& s = std::get<String>(FValue);
      int64_t i;
      if (TryStrToInt64(s, i)) return i;
      double d;
      if (TryStrToFloat(s, d)) {
        if (!RoundToInt64(d, i)) OverflowError(Type(), VarType::Int64);
        return i;
      }
      bool b;
      if (TryStrToBool(s, b)) return b ? -1 : 0;
      CastError(Type(), VarType::Int64);
    }
    default:
      CastError(Type(), VarType::Int64);
  }
}

int32_t Variant::AsInteger() const {
  // Null and Bytes are rejected up front so the message names Integer rather than Int64.
  if (Type() == VarType::Null || Type() == VarType::Bytes) CastError(Type(), VarType::Integer);
  int64_t v;
  // Errors from AsInt64 name Int64 as the target and are re-raised naming Integer; the range check
  // below catches values that fit 64 bits but not 32, e.g. 3000000000.
  try {
    v = AsInt64();
  } catch (const EVariantTypeCastError&) {
    CastError(Type(), VarType::Integer);
  } catch (const EVariantOverflowError&) {
    OverflowError(Type(), VarType::Integer);
  }
  if (v < INT32_MIN || v > INT32_MAX) OverflowError(Type(), VarType::Integer);
  return static_cast<int32_t>(v);
}

double Variant::AsDouble() const {
  switch (Type()) {
    case VarType::Empty:
      return 0;
    case VarType::Boolean:
      return std::get<bool>(FValue) ? -1 : 0;
    case VarType::Integer:
      return std::get<int32_t>(FValue);
    case VarType::Int64:
      // Int64 values beyond 2^53 in magnitude can lose low bits in this conversion.
      return static_cast<double>(std::get<int64_t>(FValue));
    case VarType::Double:
      return std::get<double>(FValue);
    case VarType::Currency:
      return std::get<Currency>(FValue).ToDouble();
    case VarType::Date:
      return std::get<DateTag>(FValue).Value;
    case VarType::String: {
      const String& s = std::get<String>(FValue);
      double d;
      // Text is read as a float, then as boolean text giving -1 or 0.
      if (TryStrToFloat(s, d)) return d;
      bool b;
      if (TryStrToBool(s, b)) return b ? -1 : 0;
      CastError(Type(), VarType::Double);
    }
    default:
      CastError(Type(), VarType::Double);
  }
}

Currency Variant::AsCurrency() const {
  Currency c;
  switch (Type()) {
    case VarType::Empty:
      return Currency();
    case VarType::Currency:
      return std::get<Currency>(FValue);
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Int64: {
      // Integral kinds become whole currency units; the bound keeps units times 10000 inside 64
      // bits.
      int64_t i = AsInt64();
      if (i > INT64_MAX / 10000 || i < INT64_MIN / 10000) OverflowError(Type(), VarType::Currency);
      return Currency::FromUnits(i);
    }
    case VarType::Double:
    case VarType::Date:
      // A double that TryFloatToCurr cannot take is reported as an overflow, not a cast error.
      if (!TryFloatToCurr(AsDouble(), c)) OverflowError(Type(), VarType::Currency);
      return c;
    case VarType::String: {
      const String& s = std::get<String>(FValue);
      if (TryStrToCurr(s, c)) return c;
      bool b;
      if (TryStrToBool(s, b)) return Currency::FromUnits(b ? -1 : 0);
      CastError(Type(), VarType::Currency);
    }
    default:
      CastError(Type(), VarType::Currency);
  }
}

TDateTime Variant::AsDateTime() const {
  switch (Type()) {
    case VarType::String: {
      const String& s = std::get<String>(FValue);
      TDateTime d;
      // Text that TryLenientStrToDateTime rejects raises; it is not tried as a number.
      if (TryLenientStrToDateTime(s, d)) return d;
      CastError(Type(), VarType::Date);
    }
    case VarType::Null:
    case VarType::Bytes:
      CastError(Type(), VarType::Date);
    default:
      // Every other kind uses its numeric value as the date serial, so Empty gives 0 and True
      // gives -1.
      return AsDouble();
  }
}

bool Variant::AsBoolean() const {
  switch (Type()) {
    case VarType::Empty:
      return false;
    case VarType::Boolean:
      return std::get<bool>(FValue);
    case VarType::Integer:
      return std::get<int32_t>(FValue) != 0;
    case VarType::Int64:
      return std::get<int64_t>(FValue) != 0;
    case VarType::Currency:
      // The raw count is tested, so any nonzero amount, even 0.0001, reads as true.
      return std::get<Currency>(FValue).Raw() != 0;
    case VarType::Double:
    case VarType::Date:
      return AsDouble() != 0;
    case VarType::String: {
      bool b;
      if (TryStrToBool(std::get<String>(FValue), b)) return b;
      CastError(Type(), VarType::Boolean);
    }
    default:
      CastError(Type(), VarType::Boolean);
  }
}

String Variant::AsString() const {
  switch (Type()) {
    case VarType::Empty:
      return String();
    case VarType::Boolean:
      return BoolToStr(std::get<bool>(FValue), true);
    case VarType::Integer:
      return IntToStr(std::get<int32_t>(FValue));
    case VarType::Int64:
      return IntToStr(std::get<int64_t>(FValue));
    case VarType::Double:
      return FloatToStr(std::get<double>(FValue));
    case VarType::Currency:
      return CurrToStr(std::get<Currency>(FValue));
    case VarType::Date:
      return DateTimeToStr(std::get<DateTag>(FValue).Value);
    case VarType::String:
      return std::get<String>(FValue);
    // Null and Bytes have no text form and raise; VarToStr is the route that turns Null into "".
    default:
      CastError(Type(), VarType::String);
  }
}

Bytes Variant::AsBytes() const {
  switch (Type()) {
    case VarType::Empty:
      return Bytes();
    case VarType::Bytes:
      return std::get<Bytes>(FValue);
    default:
      CastError(Type(), VarType::Bytes);
  }
}

String VarToStr(const Variant& v) {
  return v.IsNull() ? String() : v.AsString();
}

String VarTypeAsText(VarType t) {
  switch (t) {
    case VarType::Empty:
      return u"Empty";
    case VarType::Null:
      return u"Null";
    case VarType::Boolean:
      return u"Boolean";
    case VarType::Integer:
      return u"Integer";
    case VarType::Int64:
      return u"Int64";
    case VarType::Double:
      return u"Double";
    case VarType::Currency:
      return u"Currency";
    case VarType::Date:
      return u"Date";
    case VarType::String:
      return u"UnicodeString";
    case VarType::Bytes:
      return u"Array Byte";
  }
  return u"Unknown";
}

Variant VarAsType(const Variant& v, VarType t) {
  // Null and Empty targets ignore the source, so a Null value can be made Empty without raising.
  if (t == VarType::Null) return Variant::Null();
  if (t == VarType::Empty) return Variant();
  // For every other target Null raises here, before any As* method runs.
  if (v.IsNull()) CastError(VarType::Null, t);
  switch (t) {
    case VarType::Boolean:
      return v.AsBoolean();
    case VarType::Integer:
      return v.AsInteger();
    case VarType::Int64:
      return v.AsInt64();
    case VarType::Double:
      return v.AsDouble();
    case VarType::Currency:
      return v.AsCurrency();
    case VarType::Date:
      return Variant::FromDate(v.AsDateTime());
    case VarType::String:
      return v.AsString();
    case VarType::Bytes:
      return v.AsBytes();
    default:
      return v;
  }
}

namespace {

template <typename T>
VarRelationship Relate(T a, T b) {
  // Only operator< is used, so the same template orders numbers and, for Bytes, vectors
  // lexicographically by byte.
  return a < b ? VarRelationship::LessThan : b < a ? VarRelationship::GreaterThan : VarRelationship::Equal;
}

bool IsIntegral(VarType t) {
  return t == VarType::Boolean || t == VarType::Integer || t == VarType::Int64;
}

VarRelationship CompareNumbers(const Variant& a, const Variant& b) {
  VarType ta = a.Type(), tb = b.Type();
  // Two integral kinds compare exactly as Int64, True being -1.
  if (IsIntegral(ta) && IsIntegral(tb)) return Relate(a.AsInt64(), b.AsInt64());
  // With Currency and no floating kind, both sides are brought to raw ten-thousandths as long
  // double, so Currency 5 (raw 50000) equals Integer 5 (5 × 10000).
  bool exact = (ta == VarType::Currency || IsIntegral(ta)) && (tb == VarType::Currency || IsIntegral(tb));
  if (exact) {
    auto raw = [](const Variant& v) -> long double {
      return v.Type() == VarType::Currency ? static_cast<long double>(v.AsCurrency().Raw())
                                           : static_cast<long double>(v.AsInt64()) * 10000.0L;
    };
    return Relate(raw(a), raw(b));
  }
  // Any Double or Date side makes both compare as double.
  return Relate(a.AsDouble(), b.AsDouble());
}

}  // namespace

VarRelationship VarCompareValue(const Variant& a, const Variant& b, bool caseInsensitive) {
  // Null and Unassigned equal each other and themselves, and are never less or greater than
  // anything.
  if (a.IsClear() || b.IsClear())
    return a.IsClear() && b.IsClear() ? VarRelationship::Equal : VarRelationship::NotEqual;
  VarType ta = a.Type(), tb = b.Type();
  if (ta == VarType::String && tb == VarType::String) {
    const String sa = a.AsString(), sb = b.AsString();
    // The case-sensitive path compares UTF-16 code units.
    int c = caseInsensitive ? AnsiCompareText(sa, sb) : sa.compare(sb);
    return c < 0 ? VarRelationship::LessThan : c > 0 ? VarRelationship::GreaterThan : VarRelationship::Equal;
  }
  if (ta == VarType::Bytes || tb == VarType::Bytes) {
    // Bytes relate only to Bytes; between two byte values a shorter prefix sorts first.
    if (ta != tb) return VarRelationship::NotEqual;
    return Relate(a.AsBytes(), b.AsBytes());
  }
  // A text side becomes a Double first, so "12" against Integer 12 is Equal; text that reads
  // neither as a number nor as a boolean raises inside and yields NotEqual instead.
  try {
    if (ta == VarType::String) return CompareNumbers(VarAsType(a, VarType::Double), b);
    if (tb == VarType::String) return CompareNumbers(a, VarAsType(b, VarType::Double));
  } catch (const EVariantError&) {
    return VarRelationship::NotEqual;
  }
  return CompareNumbers(a, b);
}

}  // namespace rtl
