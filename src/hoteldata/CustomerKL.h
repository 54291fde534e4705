// Constants of the customer area.
#pragma once

#include <string_view>

// The format of a customer's name for TString::FormatFullName: last name, a comma, first name.
inline constexpr std::u16string_view CustomerNameFormat = u"L, F";
