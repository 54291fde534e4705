// Number formats.
#pragma once

#include <string_view>

// The currency pattern of TString::FormatPrice.
inline constexpr std::u16string_view PriceFormat = u"#,##0";
inline constexpr std::u16string_view AmountFormat = u"#,##0.00";
extern const std::u16string_view DataAreaNames[3];
