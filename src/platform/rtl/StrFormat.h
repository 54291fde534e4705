// The run-time's Format: "%" [index ":"] ["-"] [width] ["." precision] type, with the types
// d, u, x, e, f, g, n, m, p and s; "*" takes a width, precision or index from the arguments.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/rtl/Currency.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Text.h"

namespace rtl {

// One argument of Format: an integer (32- or 64-bit), a float, a Currency, a text or a pointer.
class TVarRec {
 public:
  enum class Kind { Integer, Int64, Extended, Currency, String, Pointer };

  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char16_t> && !std::same_as<T, char>) TVarRec(T v)
      : FKind(sizeof(T) > 4 ? Kind::Int64 : Kind::Integer), FInt(static_cast<int64_t>(v)) {}
  TVarRec(double v) : FKind(Kind::Extended), FFloat(v) {}
  TVarRec(long double v) : FKind(Kind::Extended), FFloat(v) {}
  TVarRec(Currency v) : FKind(Kind::Currency), FCurr(v) {}
  TVarRec(std::u16string_view v) : FKind(Kind::String), FText(v) {}
  TVarRec(const String& v) : FKind(Kind::String), FText(v) {}
  TVarRec(const char16_t* v) : FKind(Kind::String), FText(v) {}
  TVarRec(char16_t v) : FKind(Kind::String), FText(1, v) {}
  TVarRec(const void* v) : FKind(Kind::Pointer), FInt(static_cast<int64_t>(reinterpret_cast<uintptr_t>(v))) {}

  Kind VType() const { return FKind; }
  int64_t AsInteger() const { return FInt; }
  long double AsExtended() const { return FFloat; }
  Currency AsCurrency() const { return FCurr; }
  const String& AsString() const { return FText; }

 private:
  Kind FKind;
  int64_t FInt = 0;
  long double FFloat = 0;
  Currency FCurr;
  String FText;
};

// Raises EConvertError "Format '...' invalid or incompatible with argument" for a bad specifier or
// an argument of the wrong kind, and "No argument for format '...'" when the arguments run out.
String Format(std::u16string_view format, std::initializer_list<TVarRec> args,
              const TFormatSettings& fs = FormatSettings());

}  // namespace rtl
