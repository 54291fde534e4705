// The host's two parameter records, read and written at the byte offsets the host fixes. The
// library and the host stand-in share this one description; no byte outside a listed field is
// read or written. Pointer fields (the string reference) are pointer-sized at the same offset,
// which is the host's real layout only in the 32-bit build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Text.h"

namespace hostrec {

template <typename T>
struct Scalar {
  size_t Offset;
};

// One length byte and Capacity bytes of text in the ANSI code page.
struct ShortString {
  size_t Offset;
  size_t Capacity;
};

// A reference to the host's UTF-16 string: nil for the empty string, otherwise the address of the
// first character, with the 32-bit length in characters in the 4 bytes before it.
struct WideStringRef {
  size_t Offset;
};

struct FileArea {
  size_t Offset;
};

constexpr size_t TextFileAreaBytes = 730;

// The bookkeeping record (at least 7138 bytes).
namespace bk {
constexpr size_t MinSize = 7138;
constexpr Scalar<char16_t> DecimalChar{12};
constexpr ShortString Separator{14, 255};
constexpr Scalar<uint8_t> DiffDepartmentMode{270};
constexpr ShortString ExportPath{3855, 255};
constexpr Scalar<bool> AddVatToAmount{4111};
constexpr Scalar<double> ExportDate{4488};
constexpr Scalar<bool> IncludeExtraText{4512};
constexpr Scalar<bool> IncludeExtraNumber1{4513};
constexpr Scalar<bool> IncludeExtraNumber2{4514};
constexpr Scalar<int32_t> ProjectCodeNumber{4792};
constexpr ShortString PostAccount{4796, 255};
constexpr ShortString ExportAccount{5052, 255};
constexpr ShortString PostText{5308, 255};
constexpr ShortString DepartmentCode{5564, 255};
constexpr ShortString ExportDepartment{5820, 255};
constexpr ShortString AccountCode{6080, 255};
constexpr Scalar<int64_t> Amount{6336};
constexpr Scalar<int64_t> VatAmount{6344};
constexpr Scalar<double> PostingDate{6360};
constexpr Scalar<int32_t> ExtraNumber1{6368};
constexpr ShortString ExtraText{6372, 7};
constexpr Scalar<int32_t> ExtraNumber2{6380};
constexpr FileArea ExportFile{6408};
}  // namespace bk

// The invoice record (at least 15678 bytes).
namespace inv {
constexpr size_t MinSize = 15678;
constexpr Scalar<char16_t> DecimalChar{12};
constexpr ShortString Separator{14, 255};
constexpr ShortString ExportPath{3855, 255};
constexpr Scalar<double> ExportDate{4488};
constexpr Scalar<uint8_t> VarsByte{4792};
constexpr Scalar<bool> UseColumn13Alt{4802};
constexpr Scalar<int32_t> Column3Number{4816};
constexpr Scalar<int64_t> InvoiceAmount{4824};
constexpr Scalar<int32_t> TermsMonths{6400};
constexpr Scalar<int32_t> TermsDays{6404};
constexpr Scalar<double> InvoiceDate{6432};
constexpr ShortString FirstName{7464, 255};
constexpr ShortString LastName{7720, 255};
constexpr ShortString Column8Text{7976, 255};
constexpr ShortString Column9Text{8232, 255};
constexpr ShortString Column10Text{8744, 255};
constexpr ShortString Column11Text{9000, 255};
constexpr ShortString Column13Text{9256, 255};
constexpr ShortString Column14Text{9512, 255};
constexpr ShortString Column2Text{9768, 255};
constexpr ShortString Column15Text{10024, 255};
constexpr ShortString Column12Text{10280, 255};
constexpr WideStringRef Column2WideText{12364};
constexpr ShortString Column13AltText{12628, 255};
constexpr FileArea ExportFile{14948};
}  // namespace inv

// ---- access ----

template <typename T>
T Get(const void* rec, Scalar<T> f) {
  if constexpr (std::is_same_v<T, bool>) {
    uint8_t b;
    std::memcpy(&b, static_cast<const unsigned char*>(rec) + f.Offset, 1);
    return b != 0;
  } else {
    T v;
    std::memcpy(&v, static_cast<const unsigned char*>(rec) + f.Offset, sizeof v);
    return v;
  }
}

template <typename T>
void Set(void* rec, Scalar<T> f, T v) {
  if constexpr (std::is_same_v<T, bool>) {
    uint8_t b = v ? 1 : 0;
    std::memcpy(static_cast<unsigned char*>(rec) + f.Offset, &b, 1);
  } else {
    std::memcpy(static_cast<unsigned char*>(rec) + f.Offset, &v, sizeof v);
  }
}

inline rtl::Currency GetCurrency(const void* rec, Scalar<int64_t> f) { return rtl::Currency::FromRaw(Get(rec, f)); }
inline void SetCurrency(void* rec, Scalar<int64_t> f, rtl::Currency v) { Set(rec, f, v.Raw()); }

// The stored bytes; a length byte above the capacity reads only up to the capacity.
inline std::string GetBytes(const void* rec, ShortString f) {
  const unsigned char* p = static_cast<const unsigned char*>(rec) + f.Offset;
  size_t len = p[0] > f.Capacity ? f.Capacity : p[0];
  return std::string(reinterpret_cast<const char*>(p + 1), len);
}

// Stores bytes, cut to the capacity; the bytes after the new length are left as they were.
inline void SetBytes(void* rec, ShortString f, std::string_view bytes) {
  unsigned char* p = static_cast<unsigned char*>(rec) + f.Offset;
  size_t len = bytes.size() > f.Capacity ? f.Capacity : bytes.size();
  p[0] = static_cast<unsigned char>(len);
  if (len) std::memcpy(p + 1, bytes.data(), len);
}

inline String GetText(const void* rec, ShortString f) { return rtl::FromAnsi(GetBytes(rec, f)); }
inline void SetText(void* rec, ShortString f, const String& text) { SetBytes(rec, f, rtl::ToAnsi(text)); }

inline String GetWide(const void* rec, WideStringRef f) {
  const char16_t* chars;
  std::memcpy(&chars, static_cast<const unsigned char*>(rec) + f.Offset, sizeof chars);
  if (!chars) return String();
  int32_t len;
  std::memcpy(&len, reinterpret_cast<const unsigned char*>(chars) - 4, 4);
  return len > 0 ? String(chars, static_cast<size_t>(len)) : String();
}

inline void SetWide(void* rec, WideStringRef f, const char16_t* chars) {
  std::memcpy(static_cast<unsigned char*>(rec) + f.Offset, &chars, sizeof chars);
}

inline void* Area(void* rec, FileArea f) { return static_cast<unsigned char*>(rec) + f.Offset; }

}  // namespace hostrec
